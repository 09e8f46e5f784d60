// The knot button: knots to vertices (no modifier), knots deleted (Ctrl),
// knots deleted with the end handles kept (Alt), nothing (Ctrl+Alt).
#include <gtest/gtest.h>

#include "ops/topology/convert_knots.h"
#include "palette/dispatch.h"
#include "handles.h"
#include "topology_knots/knot_fixture.h"

namespace {

using mktest::MeshShape;
using mktest::PieceShape;

constexpr int32_t kKnotButton = 132;
constexpr uint32_t kAlt = 0x80, kCtrl = 0x40;

// A 2 x 2 mesh with knots on both axes: three in row piece (0, 0)-(1, 0),
// knot / vertex / knot / knot in row piece (1, 1)-(2, 1), two in column
// piece (0, 0)-(0, 1), one in column piece (2, 1)-(2, 2), the last segment
// of the walk. One node, away from the knots, is selected.
class KnotButtonTest : public mktest::PluginTest {
 protected:
  void SetUp() override {
    PluginTest::SetUp();
    art = AddMesh(2, 2);
    mkh::Mesh& m = art->mesh;
    mktest::FillPiece(m, mkh::kAxisI, 0, 0, "kkk");
    mktest::FillPiece(m, mkh::kAxisI, 1, 1, "kvkk");
    mktest::FillPiece(m, mkh::kAxisJ, 0, 0, "kk");
    mktest::FillPiece(m, mkh::kAxisJ, 2, 1, "k");
    SelectNodes(art, {{2, 0}});
    before = mktest::Snapshot(m);
  }
  void Click(uint32_t alt, uint32_t ctrl) {
    mkp::RunDispatchEntry(kKnotButton, alt, ctrl);
    ExpectNoLiveHandles();
    EXPECT_EQ(art->mesh->Validate(), "");
  }
  void ExpectNoKnots(const mkh::Mesh& m) {
    for (mkh::SegmentId s = m.FirstSegment(); s != mkh::kNoSegment; s = m.NextSegment(s))
      EXPECT_EQ(m.SegKnots(s), 0) << "segment " << s;
  }

  mkh::Art* art = nullptr;
  MeshShape before;
};

// Every knot becomes a vertex where it was: no control moves, each piece
// gets one segment per gap between its vertices, and no knot is left.
TEST_F(KnotButtonTest, NoModifierMakesEveryKnotAVertexInPlace) {
  Click(0, 0);
  const mkh::Mesh& m = art->mesh;
  MeshShape expected = before;
  for (PieceShape& p : expected.pieces) p.vertex.assign(p.vertex.size(), true);
  EXPECT_EQ(mktest::Diff(expected, mktest::Snapshot(m)), "");
  mktest::ForEachPiece(m, [&](mkh::Axis axis, int line, int piece) {
    const mkh::Piece& p = m.PieceOf(axis, line, piece);
    EXPECT_EQ(p.segments.size(), p.points.size() + 1);
    for (const mkh::PieceAnchor& a : p.points) EXPECT_FALSE(m.vertices[a.vertex].isNode);
  });
  EXPECT_EQ(m.rows[0][0].segments.size(), 4u);  // three knots: three vertices, four segments
  ExpectNoKnots(m);
}

// Ctrl: the knots go, vertices and nodes stay where they were; the host fits
// the handles.
TEST_F(KnotButtonTest, CtrlDeletesEveryKnotAndKeepsTheAnchors) {
  Click(0, kCtrl);
  const MeshShape after = mktest::Snapshot(art->mesh);
  ASSERT_EQ(after.pieces.size(), before.pieces.size());
  for (size_t p = 0; p < before.pieces.size(); ++p) {
    const PieceShape expected = mktest::WithoutKnots(before.pieces[p]);
    EXPECT_EQ(after.pieces[p].vertex, expected.vertex) << "piece " << p;
    const auto anchors = mktest::Anchors(after.pieces[p]), wanted = mktest::Anchors(expected);
    ASSERT_EQ(anchors.size(), wanted.size()) << "piece " << p;
    for (size_t k = 0; k < anchors.size(); ++k) EXPECT_EQ(anchors[k], wanted[k]) << "piece " << p << " anchor " << k;
  }
  EXPECT_EQ(art->mesh->rows[0][0].segments.size(), 1u);
  ExpectNoKnots(art->mesh);
}

// Alt: the same deletion, and every handle end at a node or vertex is
// exactly what it was. The plain deletion moves them on this mesh, so the
// restoring is what keeps them.
TEST_F(KnotButtonTest, AltDeletesEveryKnotAndKeepsTheEndHandles) {
  MeshShape expected = before;
  for (PieceShape& p : expected.pieces) p = mktest::WithoutKnots(p);

  mkh::Mesh plain = art->mesh;
  for (mkh::SegmentId s = plain.FirstSegment(); s != mkh::kNoSegment; s = plain.NextSegment(s))
    if (int k = plain.SegKnots(s); k > 0) {
      ASSERT_EQ(plain.DeleteKnots({s, false}, 0, k), kMkNoErr);
    }
  ASSERT_NE(mktest::Diff(expected, mktest::Snapshot(plain)), "");

  Click(kAlt, 0);
  EXPECT_EQ(mktest::Diff(expected, mktest::Snapshot(art->mesh)), "");
  ExpectNoKnots(art->mesh);
}

TEST_F(KnotButtonTest, CtrlAltChangesNothing) {
  Click(kAlt, kCtrl);
  EXPECT_EQ(mktest::Diff(before, mktest::Snapshot(art->mesh)), "");
}

struct Variant {
  const char* name;
  uint32_t alt, ctrl;
};

class KnotVariantTest : public KnotButtonTest, public ::testing::WithParamInterface<Variant> {};

// A mesh without knots, with vertices on both axes, is left as it was.
TEST_P(KnotVariantTest, MeshWithoutKnotsIsUnchanged) {
  mkh::Art* plain = AddMesh(2, 1);
  mktest::FillPiece(plain->mesh, mkh::kAxisI, 1, 0, "vv");
  mktest::FillPiece(plain->mesh, mkh::kAxisJ, 1, 0, "v");
  SelectNodes(plain, {{0, 0}});
  const MeshShape plainBefore = mktest::Snapshot(plain->mesh);
  Click(GetParam().alt, GetParam().ctrl);
  EXPECT_EQ(mktest::Diff(plainBefore, mktest::Snapshot(plain->mesh)), "");
}

// With no point of the mesh selected, the mesh is not selected: no change.
TEST_P(KnotVariantTest, UnselectedMeshIsUnchanged) {
  art->mesh->SelectAll(false);
  before = mktest::Snapshot(art->mesh);
  Click(GetParam().alt, GetParam().ctrl);
  EXPECT_EQ(mktest::Diff(before, mktest::Snapshot(art->mesh)), "");
}

// Two selected meshes are both changed, whichever of their points are
// selected (a node of one, a non-node vertex of the other).
TEST_P(KnotVariantTest, EverySelectedMeshIsChanged) {
  mkh::Art* second = AddMesh(1, 1);
  mktest::FillPiece(second->mesh, mkh::kAxisJ, 1, 0, "kvk");
  second->mesh->Select(second->mesh->columns[1][0].points[1].vertex, true);
  Click(GetParam().alt, GetParam().ctrl);
  ExpectNoKnots(art->mesh);
  ExpectNoKnots(second->mesh);
}

INSTANTIATE_TEST_SUITE_P(Modifiers, KnotVariantTest,
                         ::testing::Values(Variant{"ToVertices", 0, 0}, Variant{"Delete", 0, kCtrl},
                                           Variant{"DeleteKeepHandles", kAlt, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// A per-mesh step given art that is not a mesh cannot start its segment
// walk: it says so and holds on to nothing.
TEST_F(KnotButtonTest, StepOnArtWithoutSegmentsReportsTheWalkError) {
  mkh::Art* path = AddSelectedPath();
  for (auto step : {mkp::KnotsToVerticesOfMesh, mkp::DeleteKnotsOfMesh, mkp::DeleteKnotsKeepHandlesOfMesh})
    EXPECT_NE(step(mkh::ToHandle(path)), kMkNoErr);
  ExpectNoLiveHandles();
  EXPECT_EQ(mktest::Diff(before, mktest::Snapshot(art->mesh)), "");
}

}  // namespace
