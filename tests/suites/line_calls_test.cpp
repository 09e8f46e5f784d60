// Grid line calls in a row: gathered by the host and applied in one pass,
// with the codes and the mesh of one call at a time, and applied before
// anything else reaches the document.
#include <functional>
#include <string>
#include <vector>

#include "art_content.h"
#include "model/fixtures.h"
#include "suites/fixture.h"
#include "handles.h"
#include "suites/module.h"

namespace {

using mkh::Art;

Art* Model(MkArtHandle m) { return reinterpret_cast<Art*>(m); }

// A bent 3 x 2 mesh: on row 0 piece 1 a knot, a selected vertex and a knot
// (at 1/4, 1/2, 3/4), on column 2 piece 0 two knots.
mkh::Mesh Bent(mkh::VertexId* vertex) {
  mkh::Mesh m = mktest::BentGrid(3, 2);
  mktest::PaintNodes(&m);
  mkh::SegRef row{m.rows[0][1].segments[0], false}, column{m.columns[2][0].segments[0], false};
  EXPECT_EQ(m.InsertKnots(row, 0, 3), kMkNoErr);
  EXPECT_EQ(m.KnotToVertex(row, 1), kMkNoErr);
  *vertex = m.SegEnd(row);
  m.Select(*vertex, true);
  EXPECT_EQ(m.InsertKnots(column, 0, 2), kMkNoErr);
  return m;
}

enum class Call { kInsertI, kInsertJ, kDelete };
struct LineCall {
  Call call;
  MkReal u, v;  // the position, or the point of MeshDeleteLineAt
  MkErr code;
};

class LineCallsTest : public mktest::SuitesTest {
 protected:
  MkErr Run(MkArtHandle m, const LineCall& c) {
    switch (c.call) {
      case Call::kInsertI: return mesh->MeshInsertLineI(m, c.u);
      case Call::kInsertJ: return mesh->MeshInsertLineJ(m, c.u);
      case Call::kDelete: break;
    }
    return mesh->MeshDeleteLineAt(m, c.u, c.v);
  }
  // A new mesh above all art holding `content`.
  MkArtHandle MeshOf(const mkh::Mesh& content) {
    MkArtHandle m = NewMesh(1, 1);
    Model(m)->mesh = content;
    return m;
  }
};

// The calls of a brush grid and more: cuts from the last cell down (one
// through the vertex), one in a cell already split, one more down, one in
// the cell just split, cuts from the first cell up, removals from the
// highest line down and one above the last removed; refused calls in
// between. Once with a size query after every call (each call applied on
// its own), once in a row: the same codes, the same mesh, and the vertex a
// cut meets is the node under the handle that held it all along.
TEST_F(LineCallsTest, InARowTheyGiveTheMeshOfOneCallAtATime) {
  const LineCall calls[] = {
      {Call::kInsertI, 2.5f, 0, kMkNoErr},  {Call::kInsertI, 1.5f, 0, kMkNoErr},
      {Call::kInsertI, 4.5f, 0, kMkNoErr},  {Call::kInsertI, 0.5f, 0, kMkNoErr},
      {Call::kInsertI, 0.25f, 0, kMkNoErr}, {Call::kInsertI, 8.5f, 0, kMkBadArgumentErr},
      {Call::kInsertJ, 0.5f, 0, kMkNoErr},  {Call::kInsertJ, 2.5f, 0, kMkNoErr},
      {Call::kInsertJ, 3.0f, 0, kMkBadArgumentErr},
      {Call::kDelete, 7, 0.5f, kMkNoErr},   {Call::kDelete, 5, 0.5f, kMkNoErr},
      {Call::kDelete, 3, 0.5f, kMkNoErr},   {Call::kDelete, 4, 0.5f, kMkNoErr},
      {Call::kDelete, 4, 0.5f, kMkBadArgumentErr},
      {Call::kDelete, 0.5f, 2, kMkNoErr},   {Call::kDelete, 0.5f, 1, kMkNoErr},
      {Call::kDelete, 0.5f, 2, kMkBadArgumentErr},
  };
  mkh::VertexId vertex = mkh::kNoVertex;
  const mkh::Mesh content = Bent(&vertex);
  const MkArtHandle meshes[2] = {MeshOf(content), MeshOf(content)};
  MkMeshVertex held[2] = {};
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run == 0 ? "one at a time" : "in a row");
    const MkArtHandle m = meshes[run];
    // The vertex: the end of the second segment of the walk.
    MkMeshSegment s = nullptr;
    ASSERT_EQ(mesh->MeshFirstSegment(m, &s), kMkNoErr);
    ASSERT_EQ(seg->SegmentNext(s), kMkNoErr);
    ASSERT_EQ(seg->SegmentGetEndVertex(s, &held[run]), kMkNoErr);
    ASSERT_EQ(seg->SegmentRelease(s), kMkNoErr);
    ASSERT_FALSE(vx->VertexIsNode(held[run]));
    for (const LineCall& c : calls) {
      EXPECT_EQ(Run(m, c), c.code) << c.u << ", " << c.v;
      int32_t i = 0, j = 0;
      if (run == 0) {
        ASSERT_EQ(mesh->MeshGetSize(m, &i, &j), kMkNoErr);
      }
    }
    int32_t i = 0, j = 0;
    ASSERT_EQ(mesh->MeshGetSize(m, &i, &j), kMkNoErr);
    EXPECT_EQ(i, 4);
    EXPECT_EQ(j, 2);
    MkMeshVertex node = nullptr;
    ASSERT_EQ(mesh->MeshGetNode(m, 3, 0, &node), kMkNoErr);
    EXPECT_TRUE(vx->VertexIsSame(node, held[run]));
    EXPECT_TRUE(vx->VertexIsNode(held[run]));
    vx->VertexRelease(node);
  }
  MkRealPoint at[2] = {};
  for (int run = 0; run < 2; ++run) ASSERT_EQ(vx->VertexGetPoint(held[run], &at[run]), kMkNoErr);
  EXPECT_TRUE(at[0].h == at[1].h && at[0].v == at[1].v);
  for (MkMeshVertex h : held) vx->VertexRelease(h);
  EXPECT_EQ(host.LiveHandleCount(), 0);

  mkh::Mesh& one = Model(meshes[0])->mesh;
  mkh::Mesh& row = Model(meshes[1])->mesh;
  EXPECT_EQ(one.Validate(), "");
  EXPECT_EQ(row.Validate(), "");
  one.Reclaim();
  row.Reclaim();
  EXPECT_TRUE(mkh::SameMesh(one, row));
}

// Plug-in code of the tests below: a line through the middle of cell 0
// along I of the target, and nothing else.
const MkMeshSuite* gMesh = nullptr;
MkArtHandle gTarget = nullptr;
MkErr InsertingMain(const char*, const char*, void*) { return gMesh->MeshInsertLineI(gTarget, 0.5f); }
void InsertingNotify(MkItemRef, MkNotifierRef) { gMesh->MeshInsertLineI(gTarget, 0.5f); }
const MkADMItemSuite* gItem = nullptr;
const MkADMDialogSuite* gDialog = nullptr;
MkErr InsertingInit(MkDialogRef dialog) {
  MkItemRef item = nullptr;
  if (MkErr err = gDialog->DialogGetItem(dialog, 1007, &item)) return err;
  return gItem->ItemSetNotifyProc(item, InsertingNotify);
}

// The gathered line is in the model as soon as anything other than a line
// call comes: another suite call (of any suite that reaches the document),
// or the host's own code after a message or a click's notify procedure.
TEST_F(LineCallsTest, TheyAreInTheModelBeforeAnythingElseReachesTheDocument) {
  gMesh = mesh;
  gItem = mktest::Bind<MkADMItemSuite>(host, kMkADMItemSuite, kMkADMItemSuiteVersion);
  gDialog = mktest::Bind<MkADMDialogSuite>(host, kMkADMDialogSuite, kMkADMDialogSuiteVersion);
  MkArtHandle other = nullptr;
  ASSERT_EQ(art->ArtCreate(kMkPathArt, kMkPlaceAboveAll, nullptr, &other), kMkNoErr);
  mkh::Module module;
  module.Attach(&InsertingMain);
  MkDialogRef dialog = nullptr;
  ASSERT_EQ(gDialog->DialogCreate(reinterpret_cast<MkPluginRef>(this), "MeshKneaderButtonsDialog", 16107, 3,
                                  InsertingInit, nullptr, 0, &dialog),
            kMkNoErr);
  // Each case makes the line call (itself or through plug-in code) and what
  // comes after it; a selection it holds is let go after the check.
  MkMeshSelection selection = nullptr;
  struct Case {
    const char* name;
    std::function<void()> run;
  };
  const Case cases[] = {
      {"an art call",
       [&] {
         ASSERT_EQ(mesh->MeshInsertLineI(gTarget, 1.5f), kMkNoErr);
         int16_t type = 0;
         EXPECT_EQ(art->ArtGetType(other, &type), kMkNoErr);
       }},
      {"a path call",
       [&] {
         ASSERT_EQ(mesh->MeshInsertLineI(gTarget, 1.5f), kMkNoErr);
         int32_t n = 0;
         EXPECT_EQ(path->PathGetAnchorCount(other, &n), kMkNoErr);
       }},
      {"a predicate",
       [&] {
         ASSERT_EQ(mesh->MeshGetSelection(gTarget, &selection), kMkNoErr);
         ASSERT_EQ(mesh->MeshInsertLineI(gTarget, 1.5f), kMkNoErr);
         EXPECT_TRUE(sel->SelectionHasNone(selection));
       }},
      {"a message", [&] { EXPECT_EQ(module.Send(host, kMkInterfaceCaller, kMkStartupSelector), kMkNoErr); }},
      {"a click", [&] { EXPECT_TRUE(host.Click("MeshKneaderButtonsDialog", 1007, 0)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gTarget = NewMesh(2, 2);
    c.run();
    const mkh::Mesh& m = Model(gTarget)->mesh;
    EXPECT_EQ(m.iSize, 3);
    EXPECT_EQ(m.Validate(), "");
    if (selection) {
      EXPECT_EQ(sel->SelectionRelease(selection), kMkNoErr);
      selection = nullptr;
    }
  }
  EXPECT_EQ(gDialog->DialogDestroy(dialog), kMkNoErr);
  EXPECT_EQ(host.LiveHandleCount(), 0);
}

// Lines a host gathered and never had to apply reach the document when the
// host ends.
TEST(LineCallsOfAHost, TheEndOfTheHostAppliesThem) {
  mkh::Document doc;
  Art* target = nullptr;
  ASSERT_EQ(doc.Create(mkh::kMesh, kMkPlaceAboveAll, nullptr, &target), kMkNoErr);
  ASSERT_EQ(target->mesh->InitGrid(2, 2), kMkNoErr);
  {
    mkh::Host host(&doc);
    const MkMeshSuite* mesh = mktest::Bind<MkMeshSuite>(host, kMkMeshSuite, kMkMeshSuiteVersion);
    ASSERT_EQ(mesh->MeshInsertLineJ(mkh::ToHandle(target), 1.5f), kMkNoErr);
    ASSERT_EQ(mesh->MeshInsertLineJ(mkh::ToHandle(target), 0.5f), kMkNoErr);
    EXPECT_EQ(host.LiveHandleCount(), 0);
  }
  EXPECT_EQ(target->mesh->jSize, 4);
  EXPECT_EQ(target->mesh->Validate(), "");
}

}  // namespace
