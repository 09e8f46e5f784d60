// The vertex button: selected non-node vertices become knots, whatever the
// modifiers; nodes never change.
#include "ops/topology/vertices_to_knots.h"

#include <gtest/gtest.h>

#include "ops/topology/convert_knots.h"
#include "palette/dispatch.h"
#include "handles.h"
#include "topology_knots/knot_fixture.h"

namespace {

using mktest::MeshShape;
using mktest::PieceShape;

constexpr int32_t kVertexButton = 145;

// A 2 x 2 mesh: row piece (0, 0)-(1, 0) holds vertex, knot, vertex; column
// piece (1, 1)-(1, 2) holds one vertex, row piece (1, 2)-(2, 2) two. The
// first row vertex, the column vertex and node (1, 1) are selected.
class VertexButtonTest : public mktest::PluginTest {
 protected:
  void SetUp() override {
    PluginTest::SetUp();
    art = AddMesh(2, 2);
    mkh::Mesh& m = art->mesh;
    mktest::FillPiece(m, mkh::kAxisI, 0, 0, "vkv");
    mktest::FillPiece(m, mkh::kAxisJ, 1, 1, "v");
    mktest::FillPiece(m, mkh::kAxisI, 2, 1, "vv");
    rowFirst = m.rows[0][0].points[0].vertex;
    rowLast = m.rows[0][0].points[2].vertex;
    column = m.columns[1][1].points[0].vertex;
    m.Select(rowFirst, true);
    m.Select(column, true);
    SelectNodes(art, {{1, 1}});
    before = mktest::Snapshot(m);
  }
  void Click(uint32_t alt = 0, uint32_t ctrl = 0) {
    mkp::RunDispatchEntry(kVertexButton, alt, ctrl);
    ExpectNoLiveHandles();
    EXPECT_EQ(art->mesh->Validate(), "");
  }

  mkh::Art* art = nullptr;
  mkh::VertexId rowFirst = 0, rowLast = 0, column = 0;
  MeshShape before;
};

struct Modifiers {
  uint32_t alt, ctrl;
};

class VertexModifierTest : public VertexButtonTest, public ::testing::WithParamInterface<Modifiers> {};

// The two selected vertices become knots where they were (no control
// moves); the unselected ones and the selected node stay.
TEST_P(VertexModifierTest, OnlySelectedNonNodeVerticesBecomeKnots) {
  Click(GetParam().alt, GetParam().ctrl);
  const mkh::Mesh& m = art->mesh;
  EXPECT_FALSE(m.Alive(rowFirst));
  EXPECT_FALSE(m.Alive(column));
  EXPECT_TRUE(m.Alive(rowLast));

  MeshShape expected = before;
  expected.pieces[mktest::PieceNumber(m, mkh::kAxisI, 0, 0)].vertex = {false, false, true};
  expected.pieces[mktest::PieceNumber(m, mkh::kAxisJ, 1, 1)].vertex = {false};
  EXPECT_EQ(mktest::Diff(expected, mktest::Snapshot(m)), "");
  EXPECT_EQ(m.rows[0][0].segments.size(), 2u);
  EXPECT_EQ(m.columns[1][1].segments.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(AnyModifiers, VertexModifierTest,
                         ::testing::Values(Modifiers{0, 0}, Modifiers{0x80, 0}, Modifiers{0, 0x40},
                                           Modifiers{0x80, 0x40}));

// The whole mesh selected: every non-node vertex is a knot, so each piece is
// one segment between its nodes; nodes (selected, every one) stay as they were.
TEST_F(VertexButtonTest, WholeSelectionLeavesOneSegmentPerPiece) {
  art->mesh->SelectAll(true);
  before = mktest::Snapshot(art->mesh);
  Click();
  const mkh::Mesh& m = art->mesh;
  MeshShape expected = before;
  for (PieceShape& p : expected.pieces) p.vertex.assign(p.vertex.size(), false);
  EXPECT_EQ(mktest::Diff(expected, mktest::Snapshot(m)), "");
  mktest::ForEachPiece(m, [&](mkh::Axis axis, int line, int piece) {
    EXPECT_EQ(m.PieceOf(axis, line, piece).segments.size(), 1u) << axis << " " << line << " " << piece;
  });
  EXPECT_EQ(m.liveCount, 9u);
}

// Only nodes selected: the mesh is selected, but no vertex of it is one to convert.
TEST_F(VertexButtonTest, SelectedNodesAloneChangeNothing) {
  art->mesh->SelectAll(false);
  SelectNodes(art, {{0, 0}, {1, 0}, {1, 1}});
  before = mktest::Snapshot(art->mesh);
  Click();
  EXPECT_EQ(mktest::Diff(before, mktest::Snapshot(art->mesh)), "");
}

// The per-mesh step on a mesh with nothing selected leaves it alone (the
// button cannot reach such a mesh: it is not selected).
TEST_F(VertexButtonTest, StepOnMeshWithNothingSelectedChangesNothing) {
  art->mesh->SelectAll(false);
  before = mktest::Snapshot(art->mesh);
  EXPECT_EQ(mkp::VerticesToKnotsOfMesh(mkh::ToHandle(art)), kMkNoErr);
  ExpectNoLiveHandles();
  EXPECT_EQ(mktest::Diff(before, mktest::Snapshot(art->mesh)), "");
  Click();
  EXPECT_EQ(mktest::Diff(before, mktest::Snapshot(art->mesh)), "");
}

// Vertices to knots and back puts vertices at the same places, with the
// colours the mesh shows there, not their own: a red vertex on a white mesh
// comes back white.
TEST_F(VertexButtonTest, BackToVerticesRestoresPlacesNotColours) {
  art->mesh->SelectAll(true);
  art->mesh->vertices[rowFirst].color = mkh::RgbColor(1, 0, 0);
  before = mktest::Snapshot(art->mesh);
  Click();
  EXPECT_EQ(mkp::KnotsToVertices(), kMkNoErr);
  ExpectNoLiveHandles();

  const mkh::Mesh& m = art->mesh;
  MeshShape expected = before;
  for (PieceShape& p : expected.pieces) p.vertex.assign(p.vertex.size(), true);  // the knot too
  EXPECT_EQ(mktest::Diff(expected, mktest::Snapshot(m)), "");
  const mkh::VertexId back = m.rows[0][0].points[0].vertex;
  EXPECT_NE(back, rowFirst);
  EXPECT_TRUE(mktest::SameColor(m.vertices[back].color, mkh::RgbColor(1, 1, 1)));
}

}  // namespace
