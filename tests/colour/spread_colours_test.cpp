// Propagation of node colours along lines and the pattern fill.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "colour_fixture.h"
#include "ops/colour/fill_mesh_with_pattern.h"
#include "ops/colour/propagate_mesh_colours.h"

namespace colourtest {
namespace {

struct Travel {
  int32_t di, dj;
};
const Travel kAllTravels[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

// On a 3 x 3-cell mesh (rows j = 0..3 start as 11 21 31 41 / 12 22 32 42 /
// ...), with a selected non-node vertex in the piece from (0, 0) to (1, 0).
struct PropagateCase {
  const char* name;
  Nodes selected;
  std::vector<Travel> travels;  // each gives the same result
  Grid expected;
  Nodes expectedSelected;
};
void PrintTo(const PropagateCase& c, std::ostream* os) { *os << c.name; }

class PropagateTest : public ColourTest, public ::testing::WithParamInterface<PropagateCase> {};

TEST_P(PropagateTest, SpreadsTheSourceColours) {
  const PropagateCase& c = GetParam();
  for (Travel t : c.travels) {
    SCOPED_TRACE(::testing::Message() << "(di, dj) = (" << t.di << ", " << t.dj << ")");
    mkh::Art* art = AddCodedMesh(3, 3);
    const mkh::VertexId marked = AddMarkedVertex(art, 0, 0, true);
    Select(art, c.selected);
    Run([&] { return mkp::PropagateMeshColours(t.di, t.dj); });
    EXPECT_EQ(Codes(art), c.expected);
    EXPECT_EQ(SelectedNodes(art), c.expectedSelected);
    ExpectVertexKept(art, marked, true);
    doc.SetSelected(*art, false);  // the next round sees only its own mesh
  }
}

Nodes Union(Nodes a, const Nodes& b) {
  a.insert(b.begin(), b.end());
  return a;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PropagateTest,
    ::testing::Values(
        // Box 0..2 x 0..2. Rows whose source is selected take its colour and
        // are selected inside the box; row 1's source is not, so it keeps its
        // colours and is deselected there. Column 3 lies outside the box.
        PropagateCase{"AlongI",
                      {{0, 0}, {0, 2}, {2, 1}},
                      {{1, 0}},
                      {{{11, 11, 11, 41}, {12, 22, 32, 42}, {13, 13, 13, 43}, {14, 24, 34, 44}}},
                      Union(Block(0, 2, 0, 0), Block(0, 2, 2, 2))},
        PropagateCase{"AlongIBack",
                      {{2, 0}, {2, 2}, {0, 1}},
                      {{-1, 0}},
                      {{{31, 31, 31, 41}, {12, 22, 32, 42}, {33, 33, 33, 43}, {14, 24, 34, 44}}},
                      Union(Block(0, 2, 0, 0), Block(0, 2, 2, 2))},
        PropagateCase{"AlongJ",
                      {{0, 0}, {2, 0}, {1, 2}},
                      {{0, 1}},
                      {{{11, 21, 31, 41}, {11, 22, 31, 42}, {11, 23, 31, 43}, {14, 24, 34, 44}}},
                      Union(Block(0, 0, 0, 2), Block(2, 2, 0, 2))},
        PropagateCase{"AlongJBack",
                      {{0, 2}, {2, 2}, {1, 0}},
                      {{0, -1}},
                      {{{13, 21, 33, 41}, {13, 22, 33, 42}, {13, 23, 33, 43}, {14, 24, 34, 44}}},
                      Union(Block(0, 0, 0, 2), Block(2, 2, 0, 2))},
        // A single column (i = 1, j = 1..3) spreads along I over the whole
        // mesh, both sides; the unselected (1, 2) is skipped, not deselected.
        PropagateCase{"SingleColumn",
                      {{1, 1}, {1, 3}},
                      {std::begin(kAllTravels), std::end(kAllTravels)},
                      {{{11, 21, 31, 41}, {22, 22, 22, 22}, {13, 23, 33, 43}, {24, 24, 24, 24}}},
                      Union(Block(0, 3, 1, 1), Block(0, 3, 3, 3))},
        PropagateCase{"SingleRow",
                      {{1, 1}, {3, 1}},
                      {std::begin(kAllTravels), std::end(kAllTravels)},
                      {{{11, 22, 31, 42}, {12, 22, 32, 42}, {13, 22, 33, 42}, {14, 22, 34, 42}}},
                      Union(Block(1, 1, 0, 3), Block(3, 3, 0, 3))},
        PropagateCase{"SingleNodeAlongI",
                      {{1, 2}},
                      {{1, 0}, {-1, 0}},
                      {{{11, 21, 31, 41}, {12, 22, 32, 42}, {23, 23, 23, 23}, {14, 24, 34, 44}}},
                      Block(0, 3, 2, 2)},
        PropagateCase{"SingleNodeAlongJ",
                      {{1, 2}},
                      {{0, 1}, {0, -1}},
                      {{{11, 23, 31, 41}, {12, 23, 32, 42}, {13, 23, 33, 43}, {14, 23, 34, 44}}},
                      Block(1, 1, 0, 3)}),
    [](const ::testing::TestParamInfo<PropagateCase>& info) { return std::string(info.param.name); });

// --- pattern fill ---------------------------------------------------------------

// k modulo w in 0 .. w - 1, also for negative k.
int Mod(int k, int w) { return ((k % w) + w) % w; }

// On a 4 x 4-cell mesh (5 x 5 nodes).
struct FillCase {
  const char* name;
  Nodes selected;
  int32_t onlyAlongI, onlyAlongJ;
  std::function<Node(int, int)> source;  // where each node's colour comes from
  Nodes expectedSelected;
};
void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

class FillTest : public ColourTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillTest, RepeatsTheBoxAsATile) {
  const FillCase& c = GetParam();
  mkh::Art* art = AddCodedMesh(4, 4);
  const mkh::VertexId marked = AddMarkedVertex(art, 0, 0, false);
  Select(art, c.selected);
  const Grid before = Codes(art);
  Run([&] { return mkp::FillMeshWithPattern(c.onlyAlongI, c.onlyAlongJ); });
  EXPECT_EQ(Codes(art), Moved(before, c.source));
  EXPECT_EQ(SelectedNodes(art), c.expectedSelected);
  ExpectVertexKept(art, marked, false);
}

// The 2 x 2 tile at (1, 1): node (i, j) takes (1 + (i - 1) mod 2, 1 + (j - 1) mod 2).
Node Tile(int i, int j) { return {1 + Mod(i - 1, 2), 1 + Mod(j - 1, 2)}; }
// Rows (or columns) 1..2, those of the tile.
bool InBand(int k) { return k >= 1 && k <= 2; }

INSTANTIATE_TEST_SUITE_P(
    Cases, FillTest,
    ::testing::Values(
        FillCase{"WholeMesh", {{1, 1}, {2, 2}}, 0, 0, Tile, Block(0, 4, 0, 4)},
        FillCase{"OnlyAlongI", {{1, 1}, {2, 2}}, 1, 0,
                 [](int i, int j) { return InBand(j) ? Tile(i, j) : Node{i, j}; }, Block(0, 4, 1, 2)},
        FillCase{"OnlyAlongJ", {{1, 1}, {2, 2}}, 0, 1,
                 [](int i, int j) { return InBand(i) ? Tile(i, j) : Node{i, j}; }, Block(1, 2, 0, 4)},
        // The box spans the mesh along I: the tile repeats along J, and
        // "only along I" has nothing to repeat but still selects the box's rows.
        FillCase{"FullWidthBox", {{0, 1}, {4, 2}}, 0, 0, [](int i, int j) { return Node{i, Tile(i, j).second}; },
                 Block(0, 4, 0, 4)},
        FillCase{"FullWidthBoxOnlyAlongJ", {{0, 1}, {4, 2}}, 0, 1,
                 [](int i, int j) { return Node{i, Tile(i, j).second}; }, Block(0, 4, 0, 4)},
        FillCase{"FullWidthBoxOnlyAlongI", {{0, 1}, {4, 2}}, 1, 0, [](int i, int j) { return Node{i, j}; },
                 Block(0, 4, 1, 2)},
        // A box selected only by two corners still covers the whole mesh.
        FillCase{"BoxCoversTheMesh", {{0, 0}, {4, 4}}, 0, 0, [](int i, int j) { return Node{i, j}; },
                 Nodes{{0, 0}, {4, 4}}}),
    [](const ::testing::TestParamInfo<FillCase>& info) { return std::string(info.param.name); });

// The tile's anchor as worked out for the 2 x 2 box at (1, 1) of a 5 x 5-node mesh.
TEST_F(ColourTest, PatternFillTakesEachColourFromItsTileNode) {
  mkh::Art* art = AddCodedMesh(4, 4);
  Select(art, {{1, 1}, {2, 2}});
  Run([] { return mkp::FillMeshWithPattern(0, 0); });
  const Grid after = Codes(art);
  EXPECT_EQ(after.At(0, 0), NodeCode(2, 2));
  EXPECT_EQ(after.At(3, 1), NodeCode(1, 1));
  EXPECT_EQ(after.At(4, 4), NodeCode(2, 2));
  EXPECT_EQ(after.At(0, 3), NodeCode(2, 1));
}

// A tile whose low corner is not a multiple of its size, nor zero: 3 x 2
// nodes at (2, 3) of a 7 x 6-cell mesh.
TEST_F(ColourTest, PatternFillAnchorsAnyTileAtTheBox) {
  mkh::Art* art = AddCodedMesh(7, 6);
  const Grid before = Codes(art);
  Select(art, {{2, 3}, {4, 4}});
  Run([] { return mkp::FillMeshWithPattern(0, 0); });
  EXPECT_EQ(Codes(art), Moved(before, [](int i, int j) { return Node{2 + Mod(i - 2, 3), 3 + Mod(j - 3, 2)}; }));
}

TEST_F(ColourTest, PatternFillOfAWhollySelectedMeshChangesNothing) {
  mkh::Art* art = AddCodedMesh(3, 2);
  const mkh::VertexId marked = AddMarkedVertex(art, 1, 1, true);
  doc.SetSelected(*art, true);
  const Grid before = Codes(art);
  Run([] { return mkp::FillMeshWithPattern(0, 0); });
  EXPECT_EQ(Codes(art), before);
  EXPECT_TRUE(art->mesh->HasAll());
  ExpectVertexKept(art, marked, true);
}

}  // namespace
}  // namespace colourtest
