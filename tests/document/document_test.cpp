// The art tree: placements, disposal, duplication and selection.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "art_content.h"
#include "document.h"

namespace {

using mkh::Art;
using mkh::Document;

// layer: a (path), g (group: c1, c2), b (path); every art named.
class Tree : public ::testing::Test {
 protected:
  // Append adds at the end of the parent's children, and a null parent means the layer, so the
  // order of these calls is the front to back order. The tests rely on All() then listing "a g c1
  // c2 b", each group before its children.
  void SetUp() override {
    a = Named(doc.Append(nullptr, mkh::kPath), "a");
    g = Named(doc.Append(nullptr, mkh::kGroup), "g");
    c1 = Named(doc.Append(g, mkh::kPath), "c1");
    c2 = Named(doc.Append(g, mkh::kPath), "c2");
    b = Named(doc.Append(nullptr, mkh::kPath), "b");
  }
  static Art* Named(Art* art, const char* name) {
    art->name = name;
    return art;
  }
  // The names of a child list, "*" for unnamed art.
  template <class List>
  static std::string Names(const List& list) {
    std::string s;
    for (const Art* art : list) s += (s.empty() ? "" : " ") + (art->name.empty() ? std::string("*") : art->name);
    return s;
  }
  // Returns the first match in the order of All(), or null. A duplicate keeps its source's name,
  // so a lookup by name is unambiguous only once the copy has been disposed of, or while the
  // original comes first.
  Art* ByName(const std::string& name) {
    for (Art* art : doc.All())
      if (art->name == name) return art;
    return nullptr;
  }

  Document doc;
  Art *a = nullptr, *g = nullptr, *c1 = nullptr, *c2 = nullptr, *b = nullptr;
};

// Each row makes one unnamed path, which shows up as "*" in the expected lists. Placement 5
// ignores where its reference lies: with c1, a child of g, the new art still lands at the top of
// the layer, just as with no reference.
TEST_F(Tree, EachPlacementPutsTheNewArtWhereItSays) {
  struct Case {
    int placement;
    const char* reference;  // null: none
    const char* layer;
    const char* group;
    const char* parent;  // null: the layer
  } cases[] = {
      {1, "a", "* a g b", "c1 c2", nullptr},
      {2, "a", "a * g b", "c1 c2", nullptr},
      {1, "c2", "a g b", "c1 * c2", "g"},
      {2, "c2", "a g b", "c1 c2 *", "g"},
      {3, "g", "a g b", "* c1 c2", "g"},
      {4, "g", "a g b", "c1 c2 *", "g"},
      {5, "c1", "* a g b", "c1 c2", nullptr},
      {5, nullptr, "* a g b", "c1 c2", nullptr},
  };
  for (const Case& c : cases) {
    Document& d = doc;
    Art* made = nullptr;
    ASSERT_EQ(d.Create(mkh::kPath, c.placement, c.reference ? ByName(c.reference) : nullptr, &made), kMkNoErr)
        << c.placement << " " << (c.reference ? c.reference : "-");
    EXPECT_EQ(Names(d.root.children), c.layer) << c.placement;
    EXPECT_EQ(Names(g->children), c.group) << c.placement;
    // Art directly in the layer has a null parent, although it is listed in root.children; root
    // itself is never reported as the parent.
    EXPECT_EQ(made->parent, c.parent ? ByName(c.parent) : nullptr) << c.placement;
    EXPECT_TRUE(made->alive);
    // Takes the new art out again, so that every row starts from "a g b" and "c1 c2".
    ASSERT_EQ(d.Dispose(made), kMkNoErr);
  }
}

TEST_F(Tree, ANewPathHasNoFillAndAThinBlackStroke) {
  Art* made = nullptr;
  ASSERT_EQ(doc.Create(mkh::kPath, kMkPlaceAboveAll, nullptr, &made), kMkNoErr);
  EXPECT_FALSE(made->style.fillPaint);
  EXPECT_TRUE(made->style.strokePaint);
  EXPECT_EQ(made->style.stroke.kind, kMkGrayColor);
  // Gray counts ink here: 1 is black.
  EXPECT_EQ(made->style.stroke.c[0], 1.0f);
  EXPECT_EQ(made->style.width, 1.0);
  EXPECT_EQ(made->style.cap, 0);
}

// Every refusal must give the right code, leave the out pointer null and leave the tree as it was.
// The row that places art inside a disposed path shows the order of the checks: a living path
// there gives a bad argument, but a disposed one gives "gone".
TEST_F(Tree, BadRequestsAreRefusedAndChangeNothing) {
  Art* compound = doc.Append(nullptr, mkh::kCompound);
  Art* gone = doc.Append(nullptr, mkh::kPath);
  ASSERT_EQ(doc.Dispose(gone), kMkNoErr);
  Document other;
  Art* foreign = other.Append(nullptr, mkh::kPath);
  struct Case {
    int type, placement;
    Art* reference;
    MkErr err;
  } cases[] = {
      {7, 1, a, kMkBadArgumentErr},                  // no such art type
      {mkh::kPath, 0, a, kMkBadArgumentErr},         // no such placement
      {mkh::kPath, 6, a, kMkBadArgumentErr},
      {mkh::kPath, 1, nullptr, kMkBadArgumentErr},   // above nothing
      {mkh::kPath, 3, a, kMkBadArgumentErr},         // inside a path
      {mkh::kMesh, 4, compound, kMkBadArgumentErr},  // a compound path holds paths only
      {mkh::kPath, 2, gone, kMkGoneErr},
      {mkh::kPath, 3, gone, kMkGoneErr},
      {mkh::kPath, 1, foreign, kMkBadArgumentErr},   // art of another document
  };
  // Taken after the compound and the disposed path were appended, so the comparison at the end
  // counts only what the refused calls might have left behind. The pool size would show an art
  // that was made but never placed, which the name lists can't.
  const size_t pool = doc.pool.size();
  const std::string layer = Names(doc.root.children), group = Names(g->children);
  for (const Case& c : cases) {
    Art* made = nullptr;
    EXPECT_EQ(doc.Create(c.type, c.placement, c.reference, &made), c.err) << c.type << " " << c.placement;
    EXPECT_EQ(made, nullptr);
    // Duplicate takes its type from the source, here the path b, so only the rows that ask for a
    // path mean the same request for it.
    if (c.type == mkh::kPath) {
      EXPECT_EQ(doc.Duplicate(b, c.placement, c.reference, &made), c.err) << c.placement;
    }
  }
  // The type, placement and reference are all valid here; the missing out pointer alone is enough
  // for a refusal.
  EXPECT_EQ(doc.Create(mkh::kPath, 1, a, nullptr), kMkBadArgumentErr);
  EXPECT_EQ(doc.pool.size(), pool);
  EXPECT_EQ(Names(doc.root.children), layer);
  EXPECT_EQ(Names(g->children), group);
}

TEST_F(Tree, DisposeRemovesTheArtAndEverythingInside) {
  ASSERT_EQ(doc.Dispose(g), kMkNoErr);
  EXPECT_EQ(Names(doc.root.children), "a b");
  // The pointers can still be read after the disposal because the document keeps the record of
  // removed art; alive is what tells it from art in the tree.
  for (Art* art : {g, c1, c2}) EXPECT_FALSE(art->alive) << art->name;
  EXPECT_EQ(Names(doc.All()), "a b");
  // Stale art answers "gone" everywhere, whatever the request.
  Art* made = nullptr;
  EXPECT_EQ(doc.Dispose(g), kMkGoneErr);
  EXPECT_EQ(doc.Dispose(c1), kMkGoneErr);
  EXPECT_EQ(doc.Create(mkh::kPath, 1, c2, &made), kMkGoneErr);
  // A disposed source is refused even where the placement needs no reference; the next line has a
  // living source and a disposed reference, with the same answer.
  EXPECT_EQ(doc.Duplicate(c1, 5, nullptr, &made), kMkGoneErr);
  EXPECT_EQ(doc.Duplicate(a, 4, g, &made), kMkGoneErr);
  // The root is no art that can be removed, so it counts as a bad argument, as null does, and not
  // as gone.
  EXPECT_EQ(doc.Dispose(&doc.root), kMkBadArgumentErr);
  EXPECT_EQ(doc.Dispose(nullptr), kMkBadArgumentErr);
  // Selecting disposed art does nothing: it has no error to return, and the art must still read as
  // unselected.
  doc.SetSelected(*c1, true);
  EXPECT_FALSE(doc.IsSelected(*c1));
}

// Removed art keeps only its record: a long session of clicks that make and
// remove meshes and paths does not keep their content.
TEST_F(Tree, DisposedArtLetsItsContentGo) {
  Art* mesh = Named(doc.Append(g, mkh::kMesh), "m");
  ASSERT_EQ(mesh->mesh->InitGrid(8, 8), kMkNoErr);
  c1->path.anchors.resize(40);
  ASSERT_EQ(doc.Dispose(g), kMkNoErr);
  EXPECT_FALSE(mesh->mesh.Made());
  EXPECT_TRUE(c1->path.anchors.empty());
  // An empty vector may still own its memory, so the capacity is checked too: clear() alone would
  // pass the line above and keep room for 40 anchors.
  EXPECT_EQ(c1->path.anchors.capacity(), 0u);
  EXPECT_EQ(c1->name, "c1");
}

// A handle may still hold ids of a disposed mesh: the mesh object stays,
// empty, until the handle lets go.
TEST_F(Tree, APinnedMeshKeepsItsPinsWhenDisposed) {
  Art* mesh = doc.Append(nullptr, mkh::kMesh);
  ASSERT_EQ(mesh->mesh->InitGrid(4, 4), kMkNoErr);
  mesh->mesh->Pin();
  ASSERT_EQ(doc.Dispose(mesh), kMkNoErr);
  ASSERT_TRUE(mesh->mesh.Made());
  // The disposal must not reset the count, or the handle's later Unpin would have no pin to match.
  // Only the content goes, down to the capacity of the vertices.
  EXPECT_EQ(mesh->mesh->Pins(), 1u);
  EXPECT_EQ(mesh->mesh->vertices.capacity(), 0u);
  // Balances the Pin above.
  mesh->mesh->Unpin();
}

// Only meshes and rasters carry a mesh or a raster: making, copying and
// comparing other art never makes one.
TEST_F(Tree, ArtWithoutAMeshOrRasterMakesNone) {
  Art* mesh = doc.Append(g, mkh::kMesh);
  ASSERT_EQ(mesh->mesh->InitGrid(2, 2), kMkNoErr);
  Art *path = nullptr, *copy = nullptr;
  ASSERT_EQ(doc.Create(mkh::kPath, kMkPlaceAboveAll, nullptr, &path), kMkNoErr);
  ASSERT_EQ(doc.Duplicate(g, kMkPlaceAboveAll, nullptr, &copy), kMkNoErr);
  const Art content = mkh::ContentCopy(*c1);
  EXPECT_TRUE(mkh::SameContent(content, *c1));
  mkh::CopyContent(*a, c2);
  // All() also reaches the children of the duplicated group, so this covers the copied mesh, which
  // must have a mesh, and the copied paths, which must not.
  for (const Art* art : doc.All()) {
    EXPECT_EQ(art->mesh.Made(), art->type == mkh::kMesh) << art->name;
    EXPECT_FALSE(art->raster.Made()) << art->name;
  }
  EXPECT_FALSE(content.mesh.Made());
}

TEST_F(Tree, DisposingAChildLeavesItsSiblings) {
  ASSERT_EQ(doc.Dispose(c1), kMkNoErr);
  EXPECT_EQ(Names(g->children), "c2");
  EXPECT_TRUE(g->alive);
  // The group stays in place with its remaining child, and c2 still follows g directly in the
  // walk.
  EXPECT_EQ(Names(doc.All()), "a g c2 b");
}

TEST_F(Tree, DuplicateCopiesDeeplyAndPlacesLikeCreate) {
  Art* mesh = Named(doc.Append(g, mkh::kMesh), "m");
  ASSERT_EQ(mesh->mesh->InitGrid(2, 1), kMkNoErr);
  // Gives the mesh a selected node, as the anchors and the extra entry below give c1 content, so
  // that a copy that dropped any of them would be noticed.
  mesh->mesh->Select(mesh->mesh->Node(1, 1), true);
  c1->path.anchors.resize(3);
  c1->extra["note"] = 7;

  Art* copy = nullptr;
  ASSERT_EQ(doc.Duplicate(g, kMkPlaceBelow, b, &copy), kMkNoErr);
  EXPECT_EQ(Names(doc.root.children), "a g b g");
  ASSERT_EQ(Names(copy->children), "c1 c2 m");
  for (Art* child : copy->children) {
    // The copied children must point to the new group; a plain copy of the fields would leave them
    // naming g.
    EXPECT_EQ(child->parent, copy);
    EXPECT_TRUE(child->alive);
  }
  Art* meshCopy = copy->children[2];
  EXPECT_NE(meshCopy, mesh);
  // The copy keeps the node ids of its source, so an id found in one mesh names the same node in
  // the other.
  EXPECT_EQ(meshCopy->mesh->Node(1, 1), mesh->mesh->Node(1, 1));
  EXPECT_EQ(meshCopy->mesh->selectedCount, 1u);
  EXPECT_EQ(meshCopy->mesh->Validate(), "");
  EXPECT_EQ(copy->children[0]->path.anchors.size(), 3u);
  EXPECT_EQ(copy->children[0]->extra["note"], 7);

  // The copy is independent of its source.
  meshCopy->mesh->SetPoint(meshCopy->mesh->Node(0, 0), mkh::Pt{-5, -5});
  // Moving the copy's corner to (-5, -5) must leave the source's corner at (0, 0); a shared mesh
  // would show the move in both.
  EXPECT_EQ(mesh->mesh->vertices[mesh->mesh->Node(0, 0)].at, (mkh::Pt{0, 0}));
  ASSERT_EQ(doc.Dispose(copy), kMkNoErr);
  EXPECT_TRUE(mesh->alive);
  EXPECT_EQ(Names(g->children), "c1 c2 m");
}

TEST_F(Tree, AClipGroupKeepsItsShapeFirst) {
  g->clip = true;
  ASSERT_EQ(mkh::ClipShape(*g), c1);
  // Whatever would go above the shape goes directly below it; other places
  // stay as they are.
  struct Case {
    int placement;
    const char* reference;
    bool duplicate;  // of c1, else a new path
    const char* group;
  } cases[] = {
      {kMkPlaceAbove, "c1", false, "c1 * c2"},
      {kMkPlaceInsideOnTop, "g", false, "c1 * c2"},
      {kMkPlaceAbove, "c1", true, "c1 c1 c2"},
      {kMkPlaceInsideOnTop, "g", true, "c1 c1 c2"},
      {kMkPlaceBelow, "c1", false, "c1 * c2"},
      {kMkPlaceAbove, "c2", false, "c1 * c2"},
      {kMkPlaceInsideOnBottom, "g", false, "c1 c2 *"},
  };
  for (const Case& c : cases) {
    Art* made = nullptr;
    const MkErr err = c.duplicate ? doc.Duplicate(c1, c.placement, ByName(c.reference), &made)
                                  : doc.Create(mkh::kPath, c.placement, ByName(c.reference), &made);
    ASSERT_EQ(err, kMkNoErr) << c.placement << " " << c.reference;
    EXPECT_EQ(Names(g->children), c.group) << c.placement << " " << c.reference;
    // Compares the pointer, since names can't decide it: after c1 is duplicated the group reads
    // "c1 c1 c2" whichever of the two comes first.
    EXPECT_EQ(mkh::ClipShape(*g), c1);
    // Also keeps ByName("c1") on the original in the next row, with no second c1 in the tree.
    ASSERT_EQ(doc.Dispose(made), kMkNoErr);
  }
}

// A group has a clip shape only if its clip flag is set, it is a plain group, and its first child
// is a living path or compound. Each row that expects none breaks one of these conditions; the
// compound with its flag set shows that the flag alone is not enough.
TEST(ClipShape, IsTheFirstChildOfAClipGroupWhenItIsAPathOrCompound) {
  struct Case {
    int group, first;  // types
    bool clip, firstAlive;
    bool clips;
  } cases[] = {
      {mkh::kGroup, mkh::kPath, true, true, true},      {mkh::kGroup, mkh::kCompound, true, true, true},
      {mkh::kGroup, mkh::kMesh, true, true, false},     {mkh::kGroup, mkh::kRaster, true, true, false},
      {mkh::kGroup, mkh::kGroup, true, true, false},    {mkh::kGroup, mkh::kPath, false, true, false},
      {mkh::kGroup, mkh::kPath, true, false, false},    {mkh::kCompound, mkh::kPath, true, true, false},
  };
  for (const Case& c : cases) {
    Document doc;
    Art* group = doc.Append(nullptr, c.group);
    group->clip = c.clip;
    Art* first = doc.Append(group, c.first);
    doc.Append(group, mkh::kMesh);
    // Set directly instead of through Dispose, which would take the child out of the list; this
    // way the group still has a first child, but one that is gone.
    first->alive = c.firstAlive;
    EXPECT_EQ(mkh::ClipShape(*group), c.clips ? first : nullptr)
        << mkh::ArtTypeName(c.group) << " of " << mkh::ArtTypeName(c.first) << (c.clip ? ", clip" : "")
        << (c.firstAlive ? "" : ", gone");
  }
  Document doc;
  Art* empty = doc.Append(nullptr, mkh::kGroup);
  empty->clip = true;
  EXPECT_EQ(mkh::ClipShape(*empty), nullptr) << "an empty clip group";
}

TEST_F(Tree, DuplicateIntoItself) {
  Art* copy = nullptr;
  ASSERT_EQ(doc.Duplicate(g, kMkPlaceInsideOnBottom, g, &copy), kMkNoErr);
  EXPECT_EQ(Names(g->children), "c1 c2 g");
  // The copy holds the children g had before the call. If the new group were placed in g before
  // the children were copied, it could end up containing itself.
  EXPECT_EQ(Names(copy->children), "c1 c2");
  EXPECT_EQ(copy->parent, g);
}

// Meshes and paths select per point; groups, compounds and rasters as a whole.
TEST_F(Tree, SelectionPerPointAndWhole) {
  Art* mesh = doc.Append(g, mkh::kMesh);
  ASSERT_EQ(mesh->mesh->InitGrid(2, 2), kMkNoErr);
  a->path.anchors.resize(3);
  c1->path.anchors.resize(2);
  Art* raster = doc.Append(nullptr, mkh::kRaster);

  EXPECT_FALSE(doc.IsSelected(*mesh));
  // One selected node of the grid is enough for the mesh to count as selected.
  mesh->mesh->Select(mesh->mesh->Node(2, 1), true);
  EXPECT_TRUE(doc.IsSelected(*mesh));
  EXPECT_FALSE(doc.IsSelected(*g));  // a group is selected only as a whole
  a->path.anchors[1].selected = true;
  EXPECT_TRUE(doc.IsSelected(*a));
  EXPECT_FALSE(doc.IsSelected(*raster));

  // Selecting a group reaches everything inside it: all nodes of the mesh and all anchors of c1,
  // as well as the group's own flag.
  doc.SetSelected(*g, true);
  EXPECT_TRUE(doc.IsSelected(*g));
  EXPECT_TRUE(mesh->mesh->HasAll());
  EXPECT_TRUE(c1->path.anchors[0].selected && c1->path.anchors[1].selected);
  EXPECT_TRUE(doc.IsSelected(*c2));  // no anchors: selected as a whole

  doc.SetSelected(*g, false);
  EXPECT_TRUE(mesh->mesh->HasNone());
  EXPECT_FALSE(doc.IsSelected(*c1) || doc.IsSelected(*c2) || doc.IsSelected(*g));
  EXPECT_TRUE(doc.IsSelected(*a));  // outside the group

  doc.SetSelected(*raster, true);
  EXPECT_TRUE(doc.IsSelected(*raster));
  // Clearing every point of a wholly selected mesh leaves it unselected.
  doc.SetSelected(*mesh, true);
  // Goes past the document and changes only the mesh's points, so IsSelected must answer from the
  // points and not from a flag left by SetSelected.
  mesh->mesh->SelectAll(false);
  EXPECT_FALSE(doc.IsSelected(*mesh));
}

TEST_F(Tree, FindSelectedSearchesGroupsFrontMostFirst) {
  // layer: m1, a, g (c1, c2, m2, inner (m3)), b, m4
  auto mesh = [&](Art* parent, const char* name) {
    Art* m = Named(doc.Append(parent, mkh::kMesh), name);
    EXPECT_EQ(m->mesh->InitGrid(1, 1), kMkNoErr);
    return m;
  };
  Art* m1 = nullptr;
  // Append could only put m1 last, and the search order needs a mesh in front of everything else.
  ASSERT_EQ(doc.Create(mkh::kMesh, kMkPlaceAboveAll, nullptr, &m1), kMkNoErr);
  Named(m1, "m1");
  ASSERT_EQ(m1->mesh->InitGrid(1, 1), kMkNoErr);
  mesh(g, "m2");
  Art* inner = Named(doc.Append(g, mkh::kGroup), "inner");
  Art* m3 = mesh(inner, "m3");
  Art* m4 = mesh(nullptr, "m4");

  // The meshes are selected from back to front, so the expected "m1 m3 m4" can only come from the
  // order of the tree. m3 lies two groups deep, and neither inner nor g is selected: the search
  // enters groups whatever their own state.
  m4->mesh->Select(m4->mesh->Node(0, 0), true);
  doc.SetSelected(*m3, true);
  m1->mesh->Select(m1->mesh->Node(1, 1), true);
  EXPECT_EQ(Names(doc.FindSelected(mkh::kMesh)), "m1 m3 m4");
  EXPECT_EQ(Names(doc.FindSelected(mkh::kGroup)), "");

  doc.SetSelected(*g, true);  // everything inside g, wholly
  EXPECT_EQ(Names(doc.FindSelected(mkh::kMesh)), "m1 m2 m3 m4");
  EXPECT_EQ(Names(doc.FindSelected(mkh::kGroup)), "g inner");
  EXPECT_EQ(Names(doc.FindSelected(mkh::kPath)), "c1 c2");

  ASSERT_EQ(doc.Dispose(inner), kMkNoErr);
  // m3 was selected but went with inner, so it is no longer found, while m2 keeps the selection it
  // got through g.
  EXPECT_EQ(Names(doc.FindSelected(mkh::kMesh)), "m1 m2 m4");
  EXPECT_EQ(Names(doc.All()), "m1 a g c1 c2 m2 b m4");
}

}  // namespace
