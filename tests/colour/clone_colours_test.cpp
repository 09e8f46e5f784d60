// Copying node colours from one selected mesh onto another.
#include <gtest/gtest.h>

#include "colour_fixture.h"
#include "ops/colour/clone_mesh_colours.h"

namespace colourtest {
namespace {

constexpr int kLowerCodes = 100;  // the lower mesh's codes are 100 above the upper's

// Two meshes: the lower one, 3 x 5 cells, added first, and the upper one,
// 4 x 2 cells, above it. Source box 4 x 2 nodes at (1, 0) of the upper mesh
// (dI = 3, dJ = 1); target box 2 x 5 nodes at (1, 1) of the lower (dI = 1,
// dJ = 4). Each holds an unselected non-node vertex.
class CloneTest : public ColourTest {
 protected:
  void SetUp() override {
    ColourTest::SetUp();
    lower = AddCodedMesh(3, 5, kLowerCodes);
    upper = AddCodedMesh(4, 2);
    lowerVertex = AddMarkedVertex(lower, 0, 0, false);
    upperVertex = AddMarkedVertex(upper, 0, 0, false);
    Select(upper, {{1, 0}, {4, 1}});
    Select(lower, {{1, 1}, {2, 5}});
    upperBefore = Codes(upper);
    lowerBefore = Codes(lower);
  }
  void ExpectVerticesKept() {
    ExpectVertexKept(lower, lowerVertex, false);
    ExpectVertexKept(upper, upperVertex, false);
  }

  mkh::Art *lower = nullptr, *upper = nullptr;
  mkh::VertexId lowerVertex = 0, upperVertex = 0;
  Grid upperBefore, lowerBefore;
};

// Without swap the block is min(3, 1) + 1 by min(1, 4) + 1 = 2 x 2 nodes.
TEST_F(CloneTest, UpperOntoLowerCopiesTheBlockBothBoxesHold) {
  Run([] { return mkp::CloneMeshColours(0, 0); });
  EXPECT_EQ(Codes(upper), upperBefore);
  Grid expected = lowerBefore;
  for (int a = 0; a <= 1; ++a)
    for (int b = 0; b <= 1; ++b) expected.rows[1 + b][1 + a] = NodeCode(1 + a, 0 + b);
  EXPECT_EQ(Codes(lower), expected);
  EXPECT_EQ(SelectedNodes(upper), Block(1, 2, 0, 1));
  EXPECT_EQ(SelectedNodes(lower), Block(1, 2, 1, 2));
  ExpectVerticesKept();
}

// With swap the whole 4 x 2 source block fits: offset (a, b) lands on (b, a).
TEST_F(CloneTest, SwappedAxesLandSourceIOnTargetJ) {
  Run([] { return mkp::CloneMeshColours(0, 1); });
  EXPECT_EQ(Codes(upper), upperBefore);
  Grid expected = lowerBefore;
  for (int a = 0; a <= 3; ++a)
    for (int b = 0; b <= 1; ++b) expected.rows[1 + a][1 + b] = NodeCode(1 + a, 0 + b);
  EXPECT_EQ(Codes(lower), expected);
  EXPECT_EQ(SelectedNodes(upper), Block(1, 4, 0, 1));
  EXPECT_EQ(SelectedNodes(lower), Block(1, 2, 1, 4));
  ExpectVerticesKept();
}

// From the lower mesh: its 2 x 5 box onto the upper's 4 x 2 box.
TEST_F(CloneTest, FromLowerReversesTheRoles) {
  Run([] { return mkp::CloneMeshColours(1, 0); });
  EXPECT_EQ(Codes(lower), lowerBefore);
  Grid expected = upperBefore;
  for (int a = 0; a <= 1; ++a)
    for (int b = 0; b <= 1; ++b) expected.rows[0 + b][1 + a] = kLowerCodes + NodeCode(1 + a, 1 + b);
  EXPECT_EQ(Codes(upper), expected);
  EXPECT_EQ(SelectedNodes(lower), Block(1, 2, 1, 2));
  EXPECT_EQ(SelectedNodes(upper), Block(1, 2, 0, 1));
  ExpectVerticesKept();
}

// Lower box dI = 1, dJ = 4 onto the upper's J then I: min(1, 1) by min(4, 3).
TEST_F(CloneTest, FromLowerWithSwappedAxes) {
  Run([] { return mkp::CloneMeshColours(1, 1); });
  EXPECT_EQ(Codes(lower), lowerBefore);
  Grid expected = upperBefore;
  for (int a = 0; a <= 1; ++a)
    for (int b = 0; b <= 3; ++b) expected.rows[0 + a][1 + b] = kLowerCodes + NodeCode(1 + a, 1 + b);
  EXPECT_EQ(Codes(upper), expected);
  EXPECT_EQ(SelectedNodes(lower), Block(1, 2, 1, 4));
  EXPECT_EQ(SelectedNodes(upper), Block(1, 4, 0, 1));
  ExpectVerticesKept();
}

TEST_F(ColourTest, CloneOfEqualBoxesCopiesEveryNode) {
  mkh::Art* lower = AddCodedMesh(3, 3, 100);
  mkh::Art* upper = AddCodedMesh(2, 2);
  Select(lower, {{1, 1}, {3, 3}});
  Select(upper, {{0, 2}, {2, 0}});
  Run([] { return mkp::CloneMeshColours(0, 0); });
  EXPECT_EQ(Codes(lower), (Grid{{{111, 121, 131, 141}, {112, 11, 21, 31}, {113, 12, 22, 32}, {114, 13, 23, 33}}}));
  EXPECT_EQ(SelectedNodes(lower), Block(1, 3, 1, 3));
  EXPECT_EQ(SelectedNodes(upper), Block(0, 2, 0, 2));
}

// A 2 x 3-node source on a 4 x 4-node target with swapped axes: the block
// in the target is 3 nodes along I by 2 along J, and the rest of the target's
// box, also (1, 2), which the unswapped shape would hold, ends deselected.
TEST_F(ColourTest, SwappedBlockDeselectsTheRestOfTheTargetBox) {
  mkh::Art* lower = AddCodedMesh(3, 3, 100);
  mkh::Art* upper = AddCodedMesh(1, 2);
  Select(lower, {{0, 0}, {3, 3}});
  Select(upper, {{0, 0}, {1, 2}});
  Grid expected = Codes(lower);
  Run([] { return mkp::CloneMeshColours(0, 1); });
  for (int a = 0; a <= 1; ++a)
    for (int b = 0; b <= 2; ++b) expected.rows[a][b] = NodeCode(a, b);
  EXPECT_EQ(Codes(lower), expected);
  EXPECT_EQ(SelectedNodes(lower), Block(0, 2, 0, 1));
  EXPECT_EQ(SelectedNodes(upper), Block(0, 1, 0, 2));
}

// A mesh on which only a non-node vertex is selected takes part with an
// empty box: no colour moves and the other mesh's box is deselected.
TEST_F(ColourTest, CloneWithAnEmptySourceBoxOnlyDeselectsTheTarget) {
  mkh::Art* lower = AddCodedMesh(2, 2, 100);
  mkh::Art* upper = AddCodedMesh(2, 2);
  const mkh::VertexId vertex = AddMarkedVertex(upper, 1, 1, true);
  Select(lower, {{0, 0}, {1, 1}});
  const Grid upperBefore = Codes(upper), lowerBefore = Codes(lower);
  for (int32_t swapAxes : {0, 1}) {
    Run([&] { return mkp::CloneMeshColours(0, swapAxes); });
    EXPECT_EQ(Codes(upper), upperBefore);
    EXPECT_EQ(Codes(lower), lowerBefore);
    EXPECT_TRUE(SelectedNodes(lower).empty());
    ExpectVertexKept(upper, vertex, true);
    Select(lower, {{0, 0}, {1, 1}});
  }
}

TEST_F(ColourTest, CloneNeedsExactlyTwoMeshes) {
  mkh::Art* first = AddCodedMesh(1, 1);
  Select(first, {{0, 0}});
  Run([] { return mkp::CloneMeshColours(0, 0); });
  EXPECT_EQ(SelectedNodes(first), (Nodes{{0, 0}}));
  mkh::Art* second = AddCodedMesh(1, 1, 100);
  mkh::Art* third = AddCodedMesh(1, 1, 200);
  Select(second, {{1, 1}});
  Select(third, Block(0, 1, 0, 1));
  Run([] { return mkp::CloneMeshColours(0, 0); });
  EXPECT_EQ(Codes(first), (Grid{{{11, 21}, {12, 22}}}));
  EXPECT_EQ(Codes(second), (Grid{{{111, 121}, {112, 122}}}));
  EXPECT_EQ(Codes(third), (Grid{{{211, 221}, {212, 222}}}));
  EXPECT_EQ(SelectedNodes(first), (Nodes{{0, 0}}));
  EXPECT_EQ(SelectedNodes(second), (Nodes{{1, 1}}));
}

}  // namespace
}  // namespace colourtest
