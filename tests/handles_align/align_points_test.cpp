// Alignment of the selected points of all selected meshes, handles moving
// with their points.
#include <gtest/gtest.h>

#include <vector>

#include "ops/handles/align_points.h"
#include "palette/dispatch.h"
#include "support/line_vertex_fixture.h"
#include "support/plugin_fixture.h"
#include "support/testing.h"

namespace {

using WholeMeshAlignTest = mktest::PluginTest;

using mkh::Pt;
using mkh::VertexId;

// Handle ends cross the boundary in single precision.
constexpr double kTol = 1e-4;

// Every live vertex's position and the offsets of its handle ends from it.
struct Shape {
  std::vector<VertexId> ids;
  std::vector<Pt> points;
  std::vector<std::vector<Pt>> offsets;
};

Shape ShapeOf(const mkh::Mesh& mesh) {
  Shape shape;
  for (VertexId v = 1; v < mesh.vertices.size(); ++v) {
    if (!mesh.Alive(v)) continue;
    shape.ids.push_back(v);
    shape.points.push_back(mesh.vertices[v].at);
    std::vector<Pt> offsets;
    for (int k = 0; k < mesh.SegmentCount(v); ++k) {
      Pt end;
      EXPECT_TRUE(mesh.GetHandle(v, k, &end));
      offsets.push_back(end - mesh.vertices[v].at);
    }
    shape.offsets.push_back(offsets);
  }
  return shape;
}

// Every handle keeps its offset from its point; the points are `points`.
void ExpectMovedRigidly(const Shape& before, const Shape& after, const std::vector<Pt>& points) {
  ASSERT_EQ(after.ids, before.ids);
  for (size_t n = 0; n < before.ids.size(); ++n) {
    SCOPED_TRACE("vertex " + std::to_string(before.ids[n]));
    EXPECT_PT_NEAR(after.points[n], points[n], kTol);
    ASSERT_EQ(after.offsets[n].size(), before.offsets[n].size());
    for (size_t k = 0; k < before.offsets[n].size(); ++k) EXPECT_PT_NEAR(after.offsets[n][k], before.offsets[n][k], kTol);
  }
}

void ExpectUnchanged(const Shape& before, const Shape& after) { ExpectMovedRigidly(before, after, before.points); }

// Two meshes: a 1 x 1 one with node (1, 0) at (10, 0) selected and a 3 x 1
// one with node (3, 1) at (30, 10) selected; one curved handle at each.
class AlignTest : public mktest::PluginTest {
 protected:
  void SetUp() override {
    PluginTest::SetUp();
    left = AddMesh(1, 1);
    right = AddMesh(3, 1);
    leftPoint = left->mesh->Node(1, 0);
    rightPoint = right->mesh->Node(3, 1);
    left->mesh->SetHandle(leftPoint, 0, {7, 2});
    right->mesh->SetHandle(rightPoint, 1, {31, 13});
    left->mesh->Select(leftPoint, true);
    right->mesh->Select(rightPoint, true);
  }
  // The shapes expected when the two selected points go to `to` (one
  // coordinate replaced) and nothing else moves.
  static std::vector<Pt> With(const Shape& shape, VertexId moved, Pt to) {
    std::vector<Pt> points = shape.points;
    for (size_t n = 0; n < shape.ids.size(); ++n)
      if (shape.ids[n] == moved) points[n] = to;
    return points;
  }

  mkh::Art* left = nullptr;
  mkh::Art* right = nullptr;
  VertexId leftPoint = 0, rightPoint = 0;
};

struct AlignCase {
  int32_t axis, edge;
  Pt left, right;  // where the two selected points end up
};

class AlignCasesTest : public AlignTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(AlignCasesTest, MovesEverySelectedPointWithItsHandles) {
  const AlignCase& c = GetParam();
  const Shape leftBefore = ShapeOf(left->mesh), rightBefore = ShapeOf(right->mesh);
  EXPECT_EQ(mkp::AlignPoints(c.axis, c.edge), kMkNoErr);
  ExpectNoLiveHandles();
  {
    SCOPED_TRACE("left mesh");
    ExpectMovedRigidly(leftBefore, ShapeOf(left->mesh), With(leftBefore, leftPoint, c.left));
  }
  {
    SCOPED_TRACE("right mesh");
    ExpectMovedRigidly(rightBefore, ShapeOf(right->mesh), With(rightBefore, rightPoint, c.right));
  }
  EXPECT_EQ(left->mesh->Validate(), "");
  EXPECT_EQ(right->mesh->Validate(), "");
}

INSTANTIATE_TEST_SUITE_P(
    AxesAndEdges, AlignCasesTest,
    ::testing::Values(AlignCase{0, mkp::kAlignCentre, {20, 0}, {20, 10}},
                      AlignCase{0, mkp::kAlignLargest, {30, 0}, {30, 10}},
                      AlignCase{0, mkp::kAlignSmallest, {10, 0}, {10, 10}},
                      AlignCase{1, mkp::kAlignCentre, {10, 5}, {30, 5}},
                      AlignCase{1, mkp::kAlignLargest, {10, 10}, {30, 10}},
                      AlignCase{7, mkp::kAlignSmallest, {10, 0}, {30, 0}},  // any axis but 0 is y
                      // An edge the palette never passes moves nothing.
                      AlignCase{0, 3, {10, 0}, {30, 10}}, AlignCase{1, -1, {10, 0}, {30, 10}}));

TEST_F(AlignTest, TheButtonsRunTheAlignment) {
  mkp::RunDispatchEntry(150, 0x80, 0);  // x to the largest
  ExpectNoLiveHandles();
  EXPECT_PT_NEAR(left->mesh->vertices[leftPoint].at, (Pt{30, 0}), kTol);
  mkp::RunDispatchEntry(152, 0, 0x40);  // y to the smallest
  ExpectNoLiveHandles();
  EXPECT_PT_NEAR(right->mesh->vertices[rightPoint].at, (Pt{30, 0}), kTol);
}

TEST_F(AlignTest, ASinglePointWithTheCentreStaysAndAnIdleMeshIsUntouched) {
  right->mesh->Select(rightPoint, false);
  const Shape leftBefore = ShapeOf(left->mesh), rightBefore = ShapeOf(right->mesh);
  for (int32_t axis : {0, 1}) {
    EXPECT_EQ(mkp::AlignPoints(axis, mkp::kAlignCentre), kMkNoErr);
    ExpectNoLiveHandles();
  }
  ExpectUnchanged(leftBefore, ShapeOf(left->mesh));
  ExpectUnchanged(rightBefore, ShapeOf(right->mesh));
}

TEST_F(AlignTest, NothingSelectedMovesNothing) {
  left->mesh->SelectAll(false);
  right->mesh->SelectAll(false);
  const Shape leftBefore = ShapeOf(left->mesh), rightBefore = ShapeOf(right->mesh);
  EXPECT_EQ(mkp::AlignPoints(0, mkp::kAlignLargest), kMkNoErr);
  ExpectNoLiveHandles();
  ExpectUnchanged(leftBefore, ShapeOf(left->mesh));
  ExpectUnchanged(rightBefore, ShapeOf(right->mesh));
}

// Nodes and non-node vertices of a wholly selected mesh all go to the
// smallest x, each keeping the offsets of its handles.
TEST_F(WholeMeshAlignTest, AWhollySelectedMeshAlignsEveryVertex) {
  mkh::Art* art = AddMesh(2, 2);
  mktest::AddLineVertices(art->mesh, mkh::kAxisI, 1, 1, 2);
  mktest::AddLineVertices(art->mesh, mkh::kAxisJ, 2, 0, 1);
  art->mesh->SetHandle(art->mesh->Node(1, 1), 3, {12, 14});
  doc.SetSelected(*art, true);
  const Shape before = ShapeOf(art->mesh);
  EXPECT_EQ(mkp::AlignPoints(0, mkp::kAlignSmallest), kMkNoErr);
  ExpectNoLiveHandles();
  std::vector<Pt> expected = before.points;
  for (Pt& p : expected) p.x = 0;
  ExpectMovedRigidly(before, ShapeOf(art->mesh), expected);
  EXPECT_EQ(art->mesh->Validate(), "");
}

}  // namespace
