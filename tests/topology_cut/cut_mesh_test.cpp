// Cutting one mesh into two along the grid line through a selected border node.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <utility>
#include <vector>

#include "cut_fixture.h"
#include "ops/topology/cut_mesh.h"
#include "palette/dispatch.h"

namespace cuttest {
namespace {

using Nodes = std::vector<std::pair<int, int>>;

// A selection and the cut line it names: the column i = at or the row j = at.
struct CutCase {
  const char* name;
  int a, b;
  Nodes selected;
  bool column;
  int at;
};
void PrintTo(const CutCase& c, std::ostream* os) { *os << c.name; }

class CutLineTest : public CutTest, public ::testing::WithParamInterface<CutCase> {};

// Both pieces reproduce their part of the source (nodes of the cut line in
// both), stand selected above it, and the source is gone, or kept below
// them unselected with Alt.
TEST_P(CutLineTest, PiecesReproduceTheirPartOfTheGrid) {
  const CutCase& c = GetParam();
  for (const int32_t keep : {0, 128}) {
    SCOPED_TRACE(keep);
    mkh::Art* source = AddShapedMesh(c.a, c.b);
    SelectNodeList(source, c.selected);
    const mkh::Mesh before = source->mesh;

    Run([&] { return mkp::CutMesh(keep); });

    const std::vector<mkh::Art*> art = LayerArt();
    ASSERT_EQ(art.size(), keep ? 3u : 2u);
    if (c.column) {
      ExpectReproduces(before, art[0]->mesh, 0, 0, c.at, c.b);
      ExpectReproduces(before, art[1]->mesh, c.at, 0, c.a - c.at, c.b);
    } else {
      ExpectReproduces(before, art[0]->mesh, 0, 0, c.a, c.at);
      ExpectReproduces(before, art[1]->mesh, 0, c.at, c.a, c.b - c.at);
    }
    for (int k : {0, 1}) {
      EXPECT_EQ(art[k]->type, mkh::kMesh);
      EXPECT_TRUE(art[k]->mesh->HasAll()) << "piece " << k << " wholly selected";
    }
    EXPECT_EQ(source->alive, keep != 0);
    if (keep) {
      EXPECT_EQ(art[2], source);
      EXPECT_FALSE(doc.IsSelected(*source));
      ExpectPiecesEqual(before, source->mesh, 0, 0, false);
    }
    for (mkh::Art* a : LayerArt()) ASSERT_EQ(doc.Dispose(a), kMkNoErr);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Selections, CutLineTest,
    ::testing::Values(CutCase{"BottomNodeCutsAColumn", 4, 3, {{2, 0}}, true, 2},
                      CutCase{"TopNodeCutsAColumn", 4, 3, {{1, 3}}, true, 1},
                      CutCase{"LargestIndexWins", 4, 3, {{1, 0}, {3, 3}}, true, 3},
                      CutCase{"LeftOrRightBorderDecides", 4, 3, {{3, 0}, {0, 1}}, false, 1},
                      CutCase{"RightNodeCutsARow", 4, 3, {{4, 2}}, false, 2},
                      CutCase{"CornersAndInteriorDoNotCount", 4, 3, {{0, 0}, {4, 3}, {2, 2}, {1, 3}}, true, 1},
                      CutCase{"StripIntoSingleCells", 2, 1, {{1, 1}}, true, 1},
                      // Pieces of more than 16 x 16 nodes, which the copy takes in tiles.
                      CutCase{"PiecesLargerThanATile", 37, 20, {{18, 0}}, true, 18}),
    [](const ::testing::TestParamInfo<CutCase>& info) { return info.param.name; });

// The copy of a node on the cut line in the second piece has no -I segment,
// so its segments are numbered one lower: its handles must still be the
// source's in the same directions.
TEST_F(CutTest, CutLineNodesKeepTheirHandlesInBothPieces) {
  mkh::Art* source = AddShapedMesh(3, 2);
  SelectNodes(source, {{1, 0}});
  mkh::Mesh& m = source->mesh;
  const mkh::VertexId node = m.Node(1, 1);
  // -I, -J, +I, +J of the interior node (1, 1), each its own.
  m.rows[1][0].in = {2.5, 12.75};
  m.columns[1][0].in = {10.875, 5.5};
  m.rows[1][1].out = {14.25, 9.125};
  m.columns[1][1].out = {11.625, 16.375};
  const mkh::Mesh before = m;

  Run([] { return mkp::CutMesh(0); });

  const std::vector<mkh::Art*> art = LayerArt();
  ASSERT_EQ(art.size(), 2u);
  const mkh::Mesh& first = art[0]->mesh;
  const mkh::Mesh& second = art[1]->mesh;
  auto handle = [](const mkh::Mesh& mesh, mkh::VertexId v, int k) {
    mkh::Pt end;
    EXPECT_TRUE(mesh.GetHandle(v, k, &end));
    return end;
  };
  // In the first piece node (1, 1) lacks +I: -I 0, -J 1, +J 2.
  EXPECT_EQ(first.SegmentCount(first.Node(1, 1)), 3);
  EXPECT_PT_NEAR(handle(first, first.Node(1, 1), 0), handle(before, node, 0), 0.0);
  EXPECT_PT_NEAR(handle(first, first.Node(1, 1), 1), handle(before, node, 1), 0.0);
  EXPECT_PT_NEAR(handle(first, first.Node(1, 1), 2), handle(before, node, 3), 0.0);
  // In the second it is node (0, 1) and lacks -I: -J 0, +I 1, +J 2.
  EXPECT_EQ(second.SegmentCount(second.Node(0, 1)), 3);
  EXPECT_PT_NEAR(handle(second, second.Node(0, 1), 0), handle(before, node, 1), 0.0);
  EXPECT_PT_NEAR(handle(second, second.Node(0, 1), 1), handle(before, node, 2), 0.0);
  EXPECT_PT_NEAR(handle(second, second.Node(0, 1), 2), handle(before, node, 3), 0.0);
}

// A selection that names no cut line changes nothing of a mesh at least two
// cells wide both ways and makes no art.
struct NoCutCase {
  const char* name;
  Nodes selectedNodes;
  bool selectBorderVertex;  // a non-node vertex on the border row j = 0
  bool selectAll;
};
void PrintTo(const NoCutCase& c, std::ostream* os) { *os << c.name; }

class NoCutTest : public CutTest, public ::testing::WithParamInterface<NoCutCase> {};

TEST_P(NoCutTest, ChangesNothing) {
  const NoCutCase& c = GetParam();
  mkh::Art* source = AddShapedMesh(3, 3);
  SelectNodeList(source, c.selectedNodes);
  if (c.selectBorderVertex) source->mesh->Select(source->mesh->rows[0][1].points[0].vertex, true);
  if (c.selectAll) source->mesh->SelectAll(true);
  const mkh::Mesh before = source->mesh;

  Run([] { return mkp::CutMesh(0); });

  ASSERT_EQ(LayerArt(), std::vector<mkh::Art*>{source});
  ExpectUnchanged(before, source->mesh);
}

INSTANTIATE_TEST_SUITE_P(Selections, NoCutTest,
                         ::testing::Values(NoCutCase{"NothingSelected", {}, false, false},
                                           NoCutCase{"WholeMesh", {}, false, true},
                                           NoCutCase{"CornersOnly", {{0, 0}, {3, 0}, {3, 3}, {0, 3}}, false, false},
                                           NoCutCase{"InteriorOnly", {{1, 1}, {2, 2}}, false, false},
                                           NoCutCase{"BorderVertexOnly", {}, true, false}),
                         [](const ::testing::TestParamInfo<NoCutCase>& info) { return info.param.name; });

// The single-mesh rule: with two meshes selected, or none, nothing happens.
TEST_F(CutTest, NeedsExactlyOneSelectedMesh) {
  mkh::Art* one = AddShapedMesh(2, 2);
  mkh::Art* two = AddShapedMesh(2, 2);
  SelectNodes(one, {{1, 0}});
  SelectNodes(two, {{1, 0}});
  const mkh::Mesh oneBefore = one->mesh, twoBefore = two->mesh;

  Run([] { return mkp::CutMesh(0); });
  EXPECT_EQ(LayerArt().size(), 2u);
  ExpectUnchanged(oneBefore, one->mesh);
  ExpectUnchanged(twoBefore, two->mesh);

  one->mesh->SelectAll(false);
  two->mesh->SelectAll(false);
  Run([] { return mkp::CutMesh(0); });
  EXPECT_EQ(LayerArt().size(), 2u);
}

// The button: no modifier removes the source, Alt (128) keeps it.
TEST_F(CutTest, ButtonKeepsTheSourceWithAlt) {
  const mkp::Operation cut = mkp::OperationFor(mkp::OpId::kCutMesh);
  ASSERT_NE(cut, nullptr);
  for (const bool alt : {false, true}) {
    const std::optional<mkp::Call> call = mkp::DispatchEntry(139, alt ? kMkAltKey : 0, 0);
    ASSERT_TRUE(call);
    mkh::Art* source = AddShapedMesh(2, 2);
    SelectNodes(source, {{1, 0}});
    Run([&] { return cut(call->args); });
    EXPECT_EQ(source->alive, alt);
    for (mkh::Art* a : LayerArt()) ASSERT_EQ(doc.Dispose(a), kMkNoErr);
  }
}

}  // namespace
}  // namespace cuttest
