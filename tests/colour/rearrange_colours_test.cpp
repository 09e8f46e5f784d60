// Shift, mirror and rotation of node colours inside a mesh's selection box.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "colour_fixture.h"
#include "ops/colour/mirror_mesh_colours.h"
#include "ops/colour/rotate_mesh_colours.h"
#include "ops/colour/shift_mesh_colours.h"

namespace colourtest {
namespace {

// A selection, what the operation makes of the colours and which nodes end
// selected. Each mesh also holds a selected non-node vertex in the row piece
// from (0, 0) to (1, 0), which no operation may touch.
struct Case {
  const char* name;
  int a, b;  // cells
  Nodes selected;
  int32_t arg0, arg1;
  Grid expected;
  Nodes expectedSelected;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class RearrangeTest : public ColourTest, public ::testing::WithParamInterface<Case> {
 protected:
  template <class Op>
  void Check(Op&& op) {
    const Case& c = GetParam();
    mkh::Art* art = AddCodedMesh(c.a, c.b);
    const mkh::VertexId marked = AddMarkedVertex(art, 0, 0, true);
    Select(art, c.selected);
    Run(op);
    EXPECT_EQ(Codes(art), c.expected);
    EXPECT_EQ(SelectedNodes(art), c.expectedSelected);
    ExpectVertexKept(art, marked, true);
  }
};

std::string CaseName(const ::testing::TestParamInfo<Case>& info) { return info.param.name; }

// --- shift ------------------------------------------------------------------

class ShiftTest : public RearrangeTest {};

TEST_P(ShiftTest, MovesEachLineWhoseStartNodeIsSelected) {
  Check([&] { return mkp::ShiftMeshColours(GetParam().arg0, GetParam().arg1); });
}

// 2 x 2 cells: rows j = 0, 1, 2 start as 11 21 31 / 12 22 32 / 13 23 33.
INSTANTIATE_TEST_SUITE_P(
    Lines, ShiftTest,
    ::testing::Values(
        Case{"RowAlongI", 2, 2, Block(0, 2, 1, 1), 1, 0, {{{11, 21, 31}, {32, 12, 22}, {13, 23, 33}}}, Block(0, 2, 1, 1)},
        Case{"RowAlongIBack", 2, 2, Block(0, 2, 1, 1), -1, 0, {{{11, 21, 31}, {22, 32, 12}, {13, 23, 33}}},
             Block(0, 2, 1, 1)},
        Case{"ColumnAlongJ", 2, 2, Block(1, 1, 0, 2), 0, 1, {{{11, 23, 31}, {12, 21, 32}, {13, 22, 33}}},
             Block(1, 1, 0, 2)},
        Case{"ColumnAlongJBack", 2, 2, Block(1, 1, 0, 2), 0, -1, {{{11, 22, 31}, {12, 23, 32}, {13, 21, 33}}},
             Block(1, 1, 0, 2)},
        // Row 1 starts at a selected node and moves whole; row 2 starts at an
        // unselected one and is deselected, though its end node was selected.
        Case{"StartNodeDecidesTheLine", 2, 2, {{0, 1}, {2, 2}}, 1, 0, {{{11, 21, 31}, {32, 12, 22}, {13, 23, 33}}},
             Block(0, 2, 1, 1)},
        Case{"StartNodeDecidesTheLineBack", 2, 2, {{0, 1}, {2, 2}}, -1, 0, {{{11, 21, 31}, {12, 22, 32}, {23, 33, 13}}},
             Block(0, 2, 2, 2)},
        Case{"WrapStaysInsideTheBox", 3, 1, {{1, 0}, {3, 0}}, 1, 0, {{{11, 41, 21, 31}, {12, 22, 32, 42}}},
             Block(1, 3, 0, 0)},
        Case{"OneNodeAlongTravelChangesNothing", 2, 2, Block(1, 1, 0, 2), 1, 0,
             {{{11, 21, 31}, {12, 22, 32}, {13, 23, 33}}}, Block(1, 1, 0, 2)}),
    CaseName);

// --- mirror -----------------------------------------------------------------

class MirrorTest : public RearrangeTest {};

TEST_P(MirrorTest, SwapsWhollySelectedPairs) { Check([&] { return mkp::MirrorMeshColours(GetParam().arg0); }); }

INSTANTIATE_TEST_SUITE_P(
    Pairs, MirrorTest,
    ::testing::Values(
        Case{"AlongIOddLine", 4, 1, Block(0, 4, 0, 0), 1, 0, {{{51, 41, 31, 21, 11}, {12, 22, 32, 42, 52}}},
             Block(0, 4, 0, 0)},
        Case{"AlongJOddLine", 1, 4, Block(0, 0, 0, 4), 0, 0, {{{15, 21}, {14, 22}, {13, 23}, {12, 24}, {11, 25}}},
             Block(0, 0, 0, 4)},
        Case{"AlongIEvenLine", 3, 1, Block(0, 3, 0, 0), 1, 0, {{{41, 31, 21, 11}, {12, 22, 32, 42}}}, Block(0, 3, 0, 0)},
        // (1, 0) pairs with the unselected (2, 0): both keep their colours
        // and end deselected.
        Case{"HalfSelectedPairIsDeselected", 3, 1, {{0, 0}, {1, 0}, {3, 0}}, 1, 0, {{{41, 21, 31, 11}, {12, 22, 32, 42}}},
             {{0, 0}, {3, 0}}},
        // The middle node belongs to no pair: it keeps colour and selection.
        Case{"MiddleNodeKeepsItsSelection", 4, 1, {{0, 0}, {2, 0}, {4, 0}}, 1, 0,
             {{{51, 21, 31, 41, 11}, {12, 22, 32, 42, 52}}}, {{0, 0}, {2, 0}, {4, 0}}},
        // A box one node wide: every line is a node paired with itself.
        Case{"OneNodeLinesChangeNothing", 2, 2, {{1, 0}, {1, 2}}, 1, 0, {{{11, 21, 31}, {12, 22, 32}, {13, 23, 33}}},
             {{1, 0}, {1, 2}}}),
    CaseName);

// --- rotation ---------------------------------------------------------------

class RotateTest : public RearrangeTest {};

TEST_P(RotateTest, TurnsTheWholeBox) { Check([&] { return mkp::RotateMeshColours(GetParam().arg0); }); }

INSTANTIATE_TEST_SUITE_P(
    Turns, RotateTest,
    ::testing::Values(
        // Two opposite corners select the whole 3 x 3 box, which then turns;
        // clockwise sends local (0, 0) to (0, 2), (0, 2) to (2, 2), (2, 2) to
        // (2, 0) and (2, 0) to (0, 0).
        Case{"SquareClockwise", 2, 2, {{0, 0}, {2, 2}}, 1, 0, {{{31, 32, 33}, {21, 22, 23}, {11, 12, 13}}},
             Block(0, 2, 0, 2)},
        Case{"SquareCounterClockwise", 2, 2, {{2, 0}, {0, 2}}, 0, 0, {{{13, 12, 11}, {23, 22, 21}, {33, 32, 31}}},
             Block(0, 2, 0, 2)},
        // Extents 1 and 2: a half turn for either direction.
        Case{"NotSquareClockwise", 1, 2, {{0, 0}, {1, 2}}, 1, 0, {{{23, 13}, {22, 12}, {21, 11}}}, Block(0, 1, 0, 2)},
        Case{"NotSquareCounterClockwise", 1, 2, {{0, 0}, {1, 2}}, 0, 0, {{{23, 13}, {22, 12}, {21, 11}}},
             Block(0, 1, 0, 2)},
        Case{"SingleNodeBoxOnlyKeeps", 2, 2, {{1, 1}}, 1, 0, {{{11, 21, 31}, {12, 22, 32}, {13, 23, 33}}}, {{1, 1}}}),
    CaseName);

// Half turns of boxes of several shapes (a middle column, a centre node that
// is its own partner) placed away from the mesh's edges: each node of the box
// takes the colour of its point reflection, nodes outside keep theirs.
TEST_F(ColourTest, HalfTurnOfNonSquareBoxes) {
  const struct { int dI, dJ; } shapes[] = {{1, 2}, {2, 1}, {2, 4}, {3, 1}, {4, 2}, {0, 3}, {3, 0}};
  mkh::Art* art = AddCodedMesh(6, 6);
  const Grid before = Codes(art);
  for (auto [dI, dJ] : shapes) {
    for (int32_t clockwise : {0, 1}) {
      SCOPED_TRACE(::testing::Message() << "extents " << dI << " x " << dJ << ", clockwise " << clockwise);
      art->mesh->SelectAll(false);
      Select(art, {{1, 1}, {1 + dI, 1 + dJ}});
      Run([&] { return mkp::RotateMeshColours(clockwise); });
      EXPECT_EQ(Codes(art), Moved(before, [&](int i, int j) {
                  const bool inBox = i >= 1 && i <= 1 + dI && j >= 1 && j <= 1 + dJ;
                  return inBox ? Node{2 + dI - i, 2 + dJ - j} : Node{i, j};
                }));
      EXPECT_EQ(SelectedNodes(art), Block(1, 1 + dI, 1, 1 + dJ));
      Run([&] { return mkp::RotateMeshColours(clockwise); });  // a half turn undoes itself
      EXPECT_EQ(Codes(art), before);
    }
  }
}

// Seeded random square boxes: a quarter turn sends local (x, y) to (y, n - x)
// (clockwise) or to (n - y, x); turning back restores the colours, two
// clockwise turns are the half turn and four are the identity.
TEST_F(ColourTest, QuarterTurnsOfRandomSquareBoxes) {
  std::mt19937 rng(20261222);
  mkh::Art* art = AddCodedMesh(7, 7);
  const Grid before = Codes(art);
  for (int trial = 0; trial < 30; ++trial) {
    const int n = std::uniform_int_distribution<int>(0, 6)(rng);
    const int i0 = std::uniform_int_distribution<int>(0, 7 - n)(rng);
    const int j0 = std::uniform_int_distribution<int>(0, 7 - n)(rng);
    SCOPED_TRACE(::testing::Message() << "box at (" << i0 << ", " << j0 << "), n = " << n);
    art->mesh->SelectAll(false);
    if (trial % 2) Select(art, {{i0, j0}, {i0 + n, j0 + n}});
    else Select(art, {{i0 + n, j0}, {i0, j0 + n}});

    // The node at local (x, y) after a turn holds what local source(x, y) held.
    auto turned = [&](auto source) {
      return Moved(before, [&](int i, int j) {
        const int x = i - i0, y = j - j0;
        if (x < 0 || y < 0 || x > n || y > n) return Node{i, j};
        const Node s = source(x, y);
        return Node{i0 + s.first, j0 + s.second};
      });
    };
    auto turn = [&](int32_t clockwise) { Run([&] { return mkp::RotateMeshColours(clockwise); }); };

    turn(1);
    EXPECT_EQ(Codes(art), turned([&](int x, int y) { return Node{n - y, x}; }));
    EXPECT_EQ(SelectedNodes(art), Block(i0, i0 + n, j0, j0 + n));
    turn(0);
    EXPECT_EQ(Codes(art), before);
    turn(0);
    EXPECT_EQ(Codes(art), turned([&](int x, int y) { return Node{y, n - x}; }));
    turn(1);
    turn(1);
    turn(1);
    EXPECT_EQ(Codes(art), turned([&](int x, int y) { return Node{n - x, n - y}; }));
    turn(1);
    turn(1);
    EXPECT_EQ(Codes(art), before);
  }
}

// Boxes far larger than the coded meshes, whose orbits the turn takes in
// several tiles, the last ones cut short: every node is given its own colour
// (channels i / 64 and j / 64, exact in floats), so that a node that takes
// the colour of any other than its quarter-turn source shows.
TEST_F(ColourTest, QuarterTurnOfLargeBoxesMovesEveryColourOnce) {
  for (const int n : {40, 33}) {
    SCOPED_TRACE(::testing::Message() << "n = " << n);
    mkh::Art* art = AddMesh(n + 2, n + 2);
    auto colourOf = [](int i, int j) { return mkh::RgbColor(float(i) / 64, float(j) / 64, 0.5f); };
    for (int j = 0; j <= n + 2; ++j)
      for (int i = 0; i <= n + 2; ++i) ColourOf(art, i, j) = colourOf(i, j);
    auto expectTurned = [&](auto source) {
      for (int j = 0; j <= n + 2; ++j)
        for (int i = 0; i <= n + 2; ++i) {
          const int x = i - 1, y = j - 1;
          const bool inBox = x >= 0 && y >= 0 && x <= n && y <= n;
          const Node s = inBox ? source(x, y) : Node{x, y};
          const MkColor want = colourOf(s.first + 1, s.second + 1), got = ColourOf(art, i, j);
          ASSERT_EQ(std::memcmp(&got, &want, sizeof got), 0) << "node (" << i << ", " << j << ")";
        }
    };
    Select(art, {{1, 1}, {n + 1, n + 1}});
    Run([] { return mkp::RotateMeshColours(1); });
    expectTurned([&](int x, int y) { return Node{n - y, x}; });
    EXPECT_EQ(SelectedNodes(art), Block(1, n + 1, 1, n + 1));
    Run([] { return mkp::RotateMeshColours(1); });
    expectTurned([&](int x, int y) { return Node{n - x, n - y}; });
    Run([] { return mkp::RotateMeshColours(0); });
    Run([] { return mkp::RotateMeshColours(0); });
    expectTurned([](int x, int y) { return Node{x, y}; });
    doc.SetSelected(*art, false);  // the next box is the only one selected
  }
}

// --- the whole mesh -----------------------------------------------------------

TEST_F(ColourTest, WhollySelectedMeshWorksOnTheWholeGrid) {
  mkh::Art* art = AddCodedMesh(2, 1);
  doc.SetSelected(*art, true);
  Run([] { return mkp::ShiftMeshColours(1, 0); });
  EXPECT_EQ(Codes(art), (Grid{{{31, 11, 21}, {32, 12, 22}}}));
  Run([] { return mkp::MirrorMeshColours(0); });
  EXPECT_EQ(Codes(art), (Grid{{{32, 12, 22}, {31, 11, 21}}}));
  Run([] { return mkp::RotateMeshColours(1); });
  EXPECT_EQ(Codes(art), (Grid{{{21, 11, 31}, {22, 12, 32}}}));
  EXPECT_TRUE(art->mesh->HasAll());
}

}  // namespace
}  // namespace colourtest
