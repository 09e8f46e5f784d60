// The workbench's model snapshots: sharing unchanged art, restoring into the
// same records, freeing what dies, and the history's bounds.
#include <gtest/gtest.h>

#include "art_content.h"
#include "document.h"
#include "handles.h"
#include "workbench_history.h"

namespace mkh {
namespace {

Art* AddMesh(Document* doc, int a, int b) {
  Art* art = nullptr;
  EXPECT_EQ(doc->Create(kMesh, kMkPlaceAboveAll, nullptr, &art), kMkNoErr);
  EXPECT_EQ(art->mesh->InitGrid(a, b), kMkNoErr);
  return art;
}

TEST(WorkbenchSnapshot, SharesWhatDidNotChangeAndRestoresIntoTheSameRecords) {
  Document doc;
  Art* kept = AddMesh(&doc, 2, 2);
  Art* moved = AddMesh(&doc, 3, 1);
  const Snapshot first = TakeSnapshot(doc, nullptr);
  moved->mesh->SetPoint(moved->mesh->Node(1, 1), Pt{5, 15});
  const Snapshot second = TakeSnapshot(doc, &first);
  ASSERT_EQ(second.entries.size(), 2u);
  // Stacking order: the later mesh is in front.
  EXPECT_EQ(second.entries[0].origin, moved);
  EXPECT_NE(second.entries[0].body, first.entries[0].body);
  EXPECT_EQ(second.entries[1].body, first.entries[1].body);
  EXPECT_EQ(ChangedArt(first, second), std::vector<Art*>{moved});
  EXPECT_FALSE(SameSnapshot(first, second));

  // The moved mesh goes; restoring the first snapshot brings back the same
  // record with the content it had.
  ASSERT_EQ(doc.Dispose(moved), kMkNoErr);
  const size_t pool = doc.pool.size();
  RestoreSnapshot(first, &doc);
  EXPECT_EQ(doc.pool.size(), pool);
  ASSERT_EQ(doc.root.children.size(), 2u);
  EXPECT_EQ(doc.root.children[0], moved);
  EXPECT_TRUE(moved->alive);
  EXPECT_TRUE(SameContent(*moved, first.entries[0].body->art));
  EXPECT_EQ(moved->mesh->vertices[moved->mesh->Node(1, 1)].at, (Pt{10, 10}));
  EXPECT_EQ(moved->mesh->Validate(), "");
  EXPECT_TRUE(SameSnapshot(TakeSnapshot(doc, &first), first));
  EXPECT_EQ(kept->parent, nullptr);
}

TEST(WorkbenchSnapshot, ArtThatDiesAnswersGoneAndFreesItsModel) {
  Document doc;
  const Snapshot empty = TakeSnapshot(doc, nullptr);
  Art* mesh = AddMesh(&doc, 64, 64);
  Art* group = nullptr;
  ASSERT_EQ(doc.Create(kGroup, kMkPlaceAboveAll, nullptr, &group), kMkNoErr);
  Art* inner = nullptr;
  ASSERT_EQ(doc.Create(kPath, kMkPlaceInsideOnTop, group, &inner), kMkNoErr);
  inner->path.anchors.resize(100);
  ArtRegistry registry(&doc);
  Art* found = nullptr;
  ASSERT_EQ(registry.Find(ToHandle(mesh), &found), kMkNoErr);

  RestoreSnapshot(empty, &doc);
  EXPECT_TRUE(doc.root.children.empty());
  for (Art* art : {mesh, group, inner}) {
    EXPECT_FALSE(art->alive);
    EXPECT_EQ(registry.Find(ToHandle(art), &found), kMkGoneErr);
  }
  // The records stay, their heavy content does not.
  EXPECT_EQ(mesh->mesh->iSize, 0);
  EXPECT_LT(MeshBytes(mesh->mesh), MeshBytes(Mesh()) + 64);
  EXPECT_TRUE(inner->path.anchors.empty());
  EXPECT_TRUE(group->children.empty());
}

TEST(WorkbenchHistory, KeepsWithinItsStepsAndBytes) {
  Document doc;
  Art* mesh = AddMesh(&doc, 32, 32);
  const size_t body = ContentBytes(*mesh);
  const struct {
    size_t steps, bytes;
    size_t depth;  // undo steps left after eight changes
  } cases[] = {
      {50, size_t(1) << 40, 8},
      {3, size_t(1) << 40, 3},
      {50, body * 5 / 2, 2},  // two copies fit, a third does not
      {50, body / 2, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.steps) + " steps, " + std::to_string(c.bytes) + " bytes");
    History history(c.steps, c.bytes);
    Snapshot current = TakeSnapshot(doc, nullptr);
    for (int k = 0; k < 8; ++k) {
      Snapshot before = current;
      mesh->mesh->SetPoint(mesh->mesh->Node(0, 0), Pt{double(k + 1), 0});
      current = TakeSnapshot(doc, &before);
      history.Record(std::move(before));
      EXPECT_LE(history.Bytes(), c.bytes);
    }
    EXPECT_EQ(history.UndoDepth(), c.depth);
    // Undo then redo gives back the document as it was.
    if (c.depth > 0) {
      Snapshot back, forward;
      ASSERT_TRUE(history.Undo(current, &back));
      RestoreSnapshot(back, &doc);
      EXPECT_EQ(mesh->mesh->vertices[mesh->mesh->Node(0, 0)].at, (Pt{7, 0}));
      ASSERT_TRUE(history.Redo(TakeSnapshot(doc, &back), &forward));
      RestoreSnapshot(forward, &doc);
      EXPECT_EQ(mesh->mesh->vertices[mesh->mesh->Node(0, 0)].at, (Pt{8, 0}));
      EXPECT_LE(history.Bytes(), c.bytes);
    }
    history.Clear();
    EXPECT_EQ(history.Bytes(), 0u);
  }
}

}  // namespace
}  // namespace mkh
