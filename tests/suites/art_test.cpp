// Matching art in stacking order, and the path suite's anchors and pieces.
#include <vector>

#include "suites/fixture.h"
#include "support/testing.h"

namespace {

using mktest::SuitesTest;

// Checks how the host orders, names and filters art, and how it edits and reads the anchors of a
// path. Create builds named art at a chosen place in the stack, and Match turns a query into a
// list of those names, so stacking order can be compared as plain strings. The path test works on
// one path throughout, and its later checks depend on the four anchors left by the earlier
// insertions.
class ArtTest : public SuitesTest {
 protected:
  // Uses EXPECT because gtest's ASSERT macros return without a value and so do not compile in a
  // function that returns a handle.
  MkArtHandle Create(int16_t type, int16_t placement, MkArtHandle reference, const char* name) {
    MkArtHandle h = nullptr;
    EXPECT_EQ(art->ArtCreate(type, placement, reference, &h), kMkNoErr);
    EXPECT_EQ(art->ArtSetName(h, name), kMkNoErr);
    return h;
  }

  // Returns the names in the order the host lists them. The art list must be the only counted
  // handle, since the live count has to be zero once it is disposed.
  std::vector<std::string> Match(std::vector<MkArtMatchSpec> rows) {
    MkArtList list = nullptr;
    int32_t found = -1;
    EXPECT_EQ(match->FindMatchingArt(rows.data(), int16_t(rows.size()), &list, &found), kMkNoErr);
    std::vector<std::string> names;
    // An empty result comes with a null list, and disposing that null below must still succeed.
    if (found == 0) {
      EXPECT_EQ(list, nullptr);
    }
    for (int32_t k = 0; k < found; ++k) {
      char name[16];
      EXPECT_EQ(art->ArtGetName((*list)[k], name, sizeof name), kMkNoErr);
      names.push_back(name);
    }
    EXPECT_EQ(memory->DisposeArtList(list), kMkNoErr);
    EXPECT_EQ(host.LiveHandleCount(), 0);
    return names;
  }
};

TEST_F(ArtTest, FindMatchingArtListsFrontMostFirstInsideGroups) {
  // Layer, front to back: m0, group g (m1, m2), m3; a path p in g below m2.
  MkArtHandle m3 = Create(kMkMeshArt, kMkPlaceAboveAll, nullptr, "m3");
  // Each piece placed above all goes in front of the earlier ones, so the top level is created
  // from back to front: m3, g, m0.
  MkArtHandle g = Create(kMkGroupArt, kMkPlaceAboveAll, nullptr, "g");
  MkArtHandle m0 = Create(kMkMeshArt, kMkPlaceAboveAll, nullptr, "m0");
  MkArtHandle m2 = Create(kMkMeshArt, kMkPlaceInsideOnTop, g, "m2");
  MkArtHandle m1 = Create(kMkMeshArt, kMkPlaceAbove, m2, "m1");
  MkArtHandle p = Create(kMkPathArt, kMkPlaceInsideOnBottom, g, "p");
  // m1 is left out so that the queries can tell selected from unselected art.
  for (MkArtHandle h : {m3, m2, m0, p}) ASSERT_EQ(art->ArtSetAttributes(h, kMkArtSelected, 1), kMkNoErr);
  (void)m1;

  const int32_t sel = kMkArtSelected;
  // A row gives the art type, the attributes to look at and the values they must have. With sel as
  // mask, a value of 0 therefore asks for unselected meshes.
  EXPECT_EQ(Match({{kMkMeshArt, sel, sel}}), (std::vector<std::string>{"m0", "m2", "m3"}));
  EXPECT_EQ(Match({{kMkMeshArt, sel, 0}}), (std::vector<std::string>{"m1"}));
  // Art matching either row is listed, in stacking order and not row by row: p comes before m3
  // although the path row is first.
  EXPECT_EQ(Match({{kMkPathArt, sel, sel}, {kMkMeshArt, sel, sel}}),
            (std::vector<std::string>{"m0", "m2", "p", "m3"}));
  EXPECT_EQ(Match({{kMkRasterArt, sel, sel}}), (std::vector<std::string>{}));
}

TEST_F(ArtTest, ArtGetNameCutsToTheBuffer) {
  MkArtHandle h = Create(kMkPathArt, kMkPlaceAboveAll, nullptr, "MeshPoints");
  char name[5];
  // Five bytes hold four characters and the terminator. A size of 0 has no room even for the
  // terminator and is refused.
  ASSERT_EQ(art->ArtGetName(h, name, sizeof name), kMkNoErr);
  EXPECT_STREQ(name, "Mesh");
  EXPECT_EQ(art->ArtGetName(h, name, 0), kMkBadArgumentErr);
}

// The two control points lie one unit to the left and right of the anchor, so a Bezier piece
// reveals which of them it was built from.
MkPathAnchor Anchor(float x, float y) { return {{x, y}, {x - 1, y}, {x + 1, y}, 1}; }

TEST_F(ArtTest, PathAnchorsInsertAfterAndKeepTheirSelection) {
  MkArtHandle h = Create(kMkPathArt, kMkPlaceAboveAll, nullptr, "p");
  const MkPathAnchor first[] = {Anchor(0, 0), Anchor(10, 0)};
  ASSERT_EQ(path->PathSetAnchorCount(h, 2), kMkNoErr);
  ASSERT_EQ(path->PathSetAnchors(h, 0, 2, first), kMkNoErr);
  // Marks the anchor at (10, 0) directly in the host's model.
  reinterpret_cast<mkh::Art*>(h)->path.anchors[1].selected = true;

  const MkPathAnchor middle = Anchor(5, 5);
  ASSERT_EQ(path->PathInsertAnchors(h, 0, 1, &middle), kMkNoErr);
  const MkPathAnchor front = Anchor(-5, 0);
  // Index -1 inserts before the first anchor. The x values go from 0, 10 to 0, 5, 10 and then to
  // -5, 0, 5, 10.
  ASSERT_EQ(path->PathInsertAnchors(h, -1, 1, &front), kMkNoErr);
  MkPathAnchor got[4];
  ASSERT_EQ(path->PathGetAnchors(h, 0, 4, got), kMkNoErr);
  const float xs[] = {-5, 0, 5, 10};
  for (int k = 0; k < 4; ++k) EXPECT_EQ(got[k].p.h, xs[k]) << k;
  int32_t selected[4];
  for (int k = 0; k < 4; ++k) ASSERT_EQ(path->PathGetAnchorSelection(h, k, &selected[k]), kMkNoErr);
  // The selection moved with its anchor from index 1 to 3, and the inserted anchors start
  // unselected.
  EXPECT_EQ(std::vector<int32_t>(selected, selected + 4), (std::vector<int32_t>{0, 0, 0, 1}));

  MkBezier piece;
  EXPECT_EQ(path->PathGetBezier(h, 3, &piece), kMkBadArgumentErr);  // open: no closing piece
  ASSERT_EQ(path->PathSetClosed(h, 1), kMkNoErr);
  // Closing the path adds piece 3, from the last anchor back to the first. Its control points are
  // 10 + 1 = 11 on leaving and -5 - 1 = -6 on arriving.
  ASSERT_EQ(path->PathGetBezier(h, 3, &piece), kMkNoErr);
  EXPECT_REALPT_NEAR(piece.p0, (MkRealPoint{10, 0}), 0);
  EXPECT_REALPT_NEAR(piece.p1, (MkRealPoint{11, 0}), 0);
  EXPECT_REALPT_NEAR(piece.p2, (MkRealPoint{-6, 0}), 0);
  EXPECT_REALPT_NEAR(piece.p3, (MkRealPoint{-5, 0}), 0);
  // Three anchors from index 2 would end at 5, past the four that exist; likewise there is no
  // anchor 4 to insert after.
  EXPECT_EQ(path->PathGetAnchors(h, 2, 3, got), kMkBadArgumentErr);
  EXPECT_EQ(path->PathInsertAnchors(h, 4, 1, &middle), kMkBadArgumentErr);
}

}  // namespace
