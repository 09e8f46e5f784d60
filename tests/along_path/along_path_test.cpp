// Laying a row or column of nodes along a path: where the nodes land, the
// shape the segments between them take, what happens to the path, the
// handles across the line and the selection, and the selections refused.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "docfile.h"
#include "ops/handles/align_segments_along_path.h"
#include "palette/dispatch.h"
#include "along_path/along_path_fixture.h"

namespace mktest {
namespace {

using mkh::Pt;

constexpr double kExact = 1e-6;  // controls copied through single precision, values exact in it
constexpr double kCut = 1e-4;    // controls from single-precision de Casteljau cuts

// A curve of four anchors near the row y = 0 from x = 0 to 30, handles
// pointing every way.
std::vector<mkh::PathAnchor> FourAnchorRowPath() {
  return {Anchor({0, 5}, {-2, 5}, {3, 9}), Anchor({10, 8}, {7, 10}, {13, 6}), Anchor({20, 2}, {17, 0}, {23, 4}),
          Anchor({30, 6}, {27, 8}, {33, 6})};
}

std::vector<mkh::PathAnchor> Transposed(std::vector<mkh::PathAnchor> anchors) {
  for (mkh::PathAnchor& a : anchors)
    for (Pt* p : {&a.at, &a.in, &a.out}) *p = {p->y, p->x};
  return anchors;
}

struct LayCase {
  const char* name;
  bool column;        // lay column i = 0 of a 1 x 3 mesh, else row j = 0 of a 3 x 1 mesh
  bool pathReversed;  // the path runs from the line's far end to its near end
  int reverse, alignHandles;
};

class FourAnchorLayTest : public AlongPathTest, public ::testing::WithParamInterface<LayCase> {};

// Four nodes onto four anchors: node k on anchor k or 3 - k, every segment
// the path's piece between its nodes' anchors, each node's other handles
// moved with it (unless the handles across the line are aligned).
TEST_P(FourAnchorLayTest, NodesTakeAnchorsAndSegmentsTakePieces) {
  const LayCase& c = GetParam();
  const mkh::Axis along = c.column ? mkh::kAxisJ : mkh::kAxisI;
  const mkh::Axis across = c.column ? mkh::kAxisI : mkh::kAxisJ;
  mkh::Art* mesh = c.column ? AddMesh(1, 3) : AddMesh(3, 1);
  if (c.column) {
    SelectColumn(mesh, 0, 3);
  } else {
    SelectRow(mesh, 0, 3);
  }
  std::vector<mkh::PathAnchor> anchors = FourAnchorRowPath();
  if (c.column) anchors = Transposed(anchors);
  if (c.pathReversed) anchors = Reversed(anchors);
  mkh::Art* path = AddPath(anchors);
  mkh::Mesh& m = mesh->mesh;
  auto node = [&](int k) { return c.column ? m.Node(0, k) : m.Node(k, 0); };
  std::vector<Pt> crossBefore, nodeBefore;
  for (int k = 0; k < 4; ++k) {
    crossBefore.push_back(m.PieceOf(across, k, 0).out);
    nodeBefore.push_back(m.vertices[node(k)].at);
  }

  EXPECT_EQ(mkp::AlignSegmentsAlongPath(c.reverse, c.alignHandles), kMkNoErr);

  const bool forward = c.pathReversed == (c.reverse != 0);
  const int map[4] = {forward ? 0 : 3, forward ? 1 : 2, forward ? 2 : 1, forward ? 3 : 0};
  for (int k = 0; k < 4; ++k) EXPECT_PT_NEAR(m.vertices[node(k)].at, anchors[map[k]].at, kExact) << "node " << k;
  for (int k = 0; k < 3; ++k)
    ExpectControls(m.PieceControls(along, 0, k), Stretch(anchors, map[k], map[k + 1]), kExact);
  if (!c.alignHandles) {
    for (int k = 0; k < 4; ++k)
      EXPECT_PT_NEAR(m.PieceOf(across, k, 0).out, crossBefore[k] + (anchors[map[k]].at - nodeBefore[k]), kExact);
  }
  EXPECT_FALSE(path->alive);
  EXPECT_TRUE(doc.FindSelected(mkh::kPath).empty());
  ExpectNoLiveHandles();
}

INSTANTIATE_TEST_SUITE_P(
    Orientations, FourAnchorLayTest,
    ::testing::Values(LayCase{"RowAsFound", false, false, 0, 0}, LayCase{"RowPathFromFarEnd", false, true, 0, 0},
                      LayCase{"RowReversed", false, false, 1, 0}, LayCase{"RowFarEndReversed", false, true, 1, 0},
                      LayCase{"RowAligned", false, false, 0, 1}, LayCase{"RowFarEndAligned", false, true, 1, 1},
                      LayCase{"ColumnAsFound", true, false, 0, 0}, LayCase{"ColumnReversed", true, false, 1, 1}),
    [](const ::testing::TestParamInfo<LayCase>& info) { return std::string(info.param.name); });

// A straight path of two anchors with retracted handles onto four nodes: it
// gets handles on its chord and three pieces of equal parameter length, so
// the nodes land at thirds of the chord and every segment is straight with
// its handles at thirds. The non-node vertex on the row goes.
TEST_F(AlongPathTest, StraightPathOfTwoAnchorsCutInThirds) {
  mkh::Art* mesh = AddMesh(3, 1);
  const mkh::VertexId inner = AddRowVertex(mesh, 1, 0);
  SelectRow(mesh, 0, 3);
  const Pt from{0, 5}, to{30, 20};
  AddPath({Corner(from), Corner(to)});

  EXPECT_EQ(mkp::AlignSegmentsAlongPath(0, 0), kMkNoErr);

  mkh::Mesh& m = mesh->mesh;
  for (int k = 0; k < 4; ++k) EXPECT_PT_NEAR(m.vertices[m.Node(k, 0)].at, mkh::Lerp(from, to, k / 3.0), kCut);
  for (int k = 0; k < 3; ++k) {
    EXPECT_TRUE(m.rows[0][k].points.empty()) << "piece " << k;
    const std::vector<Pt> controls = m.PieceControls(mkh::kAxisI, 0, k);
    ASSERT_EQ(controls.size(), 4u);
    for (int e = 0; e < 4; ++e) EXPECT_PT_NEAR(controls[e], mkh::Lerp(from, to, (3 * k + e) / 9.0), kCut);
  }
  EXPECT_FALSE(m.Alive(inner));
  EXPECT_TRUE(doc.FindSelected(mkh::kPath).empty());
  ExpectNoLiveHandles();
}

// Three anchors onto six nodes: five pieces from two, the first piece cut in
// two and the second in three, each at equal parameter steps.
TEST_F(AlongPathTest, ThreeAnchorsCutIntoFivePieces) {
  mkh::Art* mesh = AddMesh(5, 1);
  SelectRow(mesh, 0, 5);
  const std::vector<mkh::PathAnchor> anchors = {Anchor({0, 4}, {-3, 4}, {12, 14}), Anchor({25, 6}, {18, -2}, {30, 12}),
                                                Anchor({50, 3}, {44, 10}, {53, 3})};
  AddPath(anchors);
  const mkh::Cubic first{{anchors[0].at, anchors[0].out, anchors[1].in, anchors[1].at}};
  const mkh::Cubic second{{anchors[1].at, anchors[1].out, anchors[2].in, anchors[2].at}};
  const mkh::Cubic pieces[5] = {mkh::CubicSub(first, 0, 0.5), mkh::CubicSub(first, 0.5, 1),
                                mkh::CubicSub(second, 0, 1 / 3.0), mkh::CubicSub(second, 1 / 3.0, 2 / 3.0),
                                mkh::CubicSub(second, 2 / 3.0, 1)};

  EXPECT_EQ(mkp::AlignSegmentsAlongPath(0, 1), kMkNoErr);

  for (int k = 0; k < 5; ++k) ExpectControls(mesh->mesh->PieceControls(mkh::kAxisI, 0, k), CubicControls(pieces[k]), kCut);
  ExpectNoLiveHandles();
}

// Seven anchors onto three nodes: the nodes take anchors 0, 3 and 6, and
// each segment holds the two anchors between as knots.
TEST_F(AlongPathTest, SevenAnchorsOntoThreeNodesBecomeKnots) {
  mkh::Art* mesh = AddMesh(2, 1);
  SelectRow(mesh, 0, 2);
  std::vector<mkh::PathAnchor> anchors;
  for (int k = 0; k < 7; ++k) {
    const double x = 4 * k, y = (k % 2 ? 3 : -2) + 0.5 * k;
    anchors.push_back(Anchor({x, y}, {x - 1, y + 1}, {x + 1.5, y - 0.5}));
  }
  AddPath(anchors);

  EXPECT_EQ(mkp::AlignSegmentsAlongPath(0, 0), kMkNoErr);

  const mkh::Mesh& m = mesh->mesh;
  for (int k = 0; k < 2; ++k) {
    ASSERT_EQ(m.rows[0][k].points.size(), 2u);
    for (const mkh::PieceAnchor& knot : m.rows[0][k].points) EXPECT_EQ(knot.vertex, mkh::kNoVertex);
    ExpectControls(m.PieceControls(mkh::kAxisI, 0, k), Stretch(anchors, 3 * k, 3 * (k + 1)), kExact);
  }
  ExpectNoLiveHandles();
}

// Row j = 1 of a 3 x 2 mesh along a gently curved path whose anchors have
// collinear handles; node (1, 1) starts with its J handles turned round.
class AcrossHandlesTest : public AlongPathTest {
 protected:
  mkh::Art* mesh = nullptr;
  std::vector<mkh::PathAnchor> anchors = {Anchor({0, 10}, {-3, 9}, {3, 11}), Anchor({10, 12}, {7, 11}, {13, 13}),
                                          Anchor({20, 12}, {17, 13}, {23, 11}), Anchor({30, 10}, {27, 11}, {33, 9})};

  void SetUp() override {
    AlongPathTest::SetUp();
    mesh = AddMesh(3, 2);
    SelectRow(mesh, 1, 3);
    AddPath(anchors);
    mkh::Mesh& m = mesh->mesh;
    const Pt p = m.vertices[m.Node(1, 1)].at;
    m.columns[1][1].out = 2.0 * p - m.columns[1][1].out;
    m.columns[1][0].in = 2.0 * p - m.columns[1][0].in;
  }
  Pt At(int i, int j) const { return mesh->mesh->vertices[mesh->mesh->Node(i, j)].at; }
  // The handle ends of node (i, 1) towards row 2 and towards row 0.
  Pt Up(int i) const { return mesh->mesh->columns[i][1].out; }
  Pt Down(int i) const { return mesh->mesh->columns[i][0].in; }
  void ExpectOnlyLineNodesSelected() {
    EXPECT_EQ(mesh->mesh->selectedCount, 4u);
    for (int i = 0; i <= 3; ++i) EXPECT_TRUE(mesh->mesh->vertices[mesh->mesh->Node(i, 1)].selected) << "node " << i;
  }
};

// Aligned: at every line node the cross handles are perpendicular to the
// path's tangent, on the same side for all nodes (the turned node is turned
// back by the vote), each a third of the way to its neighbouring node.
TEST_F(AcrossHandlesTest, AlignedHandlesCrossTheLineAtRightAnglesOnOneSide) {
  EXPECT_EQ(mkp::AlignSegmentsAlongPath(0, 1), kMkNoErr);

  for (int i = 0; i <= 3; ++i) {
    const Pt p = At(i, 1);
    const Pt tangent = i < 3 ? anchors[i].out - p : p - anchors[i].in;
    const Pt normal = (1 / mkh::Length(tangent)) * Pt{-tangent.y, tangent.x};
    EXPECT_PT_NEAR(Up(i), p + (mkh::Length(At(i, 2) - p) / 3) * normal, kCut) << "node " << i;
    EXPECT_PT_NEAR(Down(i), p - (mkh::Length(At(i, 0) - p) / 3) * normal, kCut) << "node " << i;
  }
  ExpectOnlyLineNodesSelected();
  ExpectNoLiveHandles();
}

// Not aligned: the cross handles only move with their nodes, the turned one
// stays turned.
TEST_F(AcrossHandlesTest, WithoutAligningCrossHandlesMoveWithTheirNodes) {
  std::vector<Pt> up, down;
  for (int i = 0; i <= 3; ++i) {
    up.push_back(Up(i) - At(i, 1));
    down.push_back(Down(i) - At(i, 1));
  }

  EXPECT_EQ(mkp::AlignSegmentsAlongPath(0, 0), kMkNoErr);

  for (int i = 0; i <= 3; ++i) {
    EXPECT_PT_NEAR(At(i, 1), anchors[i].at, kExact);
    EXPECT_PT_NEAR(Up(i) - At(i, 1), up[i], kExact) << "node " << i;
    EXPECT_PT_NEAR(Down(i) - At(i, 1), down[i], kExact) << "node " << i;
  }
  ExpectOnlyLineNodesSelected();
  ExpectNoLiveHandles();
}

// The palette button reaches the operation: Ctrl lays without aligning.
TEST_F(AcrossHandlesTest, PaletteButtonLaysTheLine) {
  mkp::RunDispatchEntry(170, 0, 0x40);
  for (int i = 0; i <= 3; ++i) EXPECT_PT_NEAR(At(i, 1), anchors[i].at, kExact);
  EXPECT_TRUE(doc.FindSelected(mkh::kPath).empty());
  ExpectNoLiveHandles();
}

// Selections the operation refuses: the document stays exactly as it was.
struct RefusedCase {
  const char* name;
  std::vector<std::pair<int, int>> nodes;  // selected in every mesh
  int meshes, paths, pathAnchors;
};

class RefusedSelectionTest : public AlongPathTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedSelectionTest, ChangesNothing) {
  const RefusedCase& c = GetParam();
  for (int k = 0; k < c.meshes; ++k) {
    mkh::Art* mesh = AddMesh(3, 2);
    for (auto [i, j] : c.nodes) SelectNodes(mesh, {{i, j}});
  }
  const std::vector<mkh::PathAnchor> anchors = {Corner({0, 5}), Corner({30, 5}), Corner({40, 0})};
  for (int k = 0; k < c.paths; ++k) AddPath({anchors.begin(), anchors.begin() + c.pathAnchors});
  const std::string before = mkh::DocumentToJson(doc);

  EXPECT_EQ(mkp::AlignSegmentsAlongPath(0, 1), kMkNoErr);

  EXPECT_EQ(mkh::DocumentToJson(doc), before);
  ExpectNoLiveHandles();
}

const std::vector<std::pair<int, int>> kRow = {{0, 0}, {1, 0}, {2, 0}, {3, 0}};

INSTANTIATE_TEST_SUITE_P(Selections, RefusedSelectionTest,
                         ::testing::Values(RefusedCase{"NoPath", kRow, 1, 0, 2}, RefusedCase{"TwoPaths", kRow, 1, 2, 2},
                                           RefusedCase{"TwoMeshes", kRow, 2, 1, 2},
                                           RefusedCase{"Block", {{0, 0}, {1, 1}}, 1, 1, 2},
                                           RefusedCase{"SingleNode", {{1, 1}}, 1, 1, 2},
                                           RefusedCase{"NothingOfTheMesh", {}, 1, 1, 2},
                                           RefusedCase{"PathOfOneAnchor", kRow, 1, 1, 1}),
                         [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mktest
