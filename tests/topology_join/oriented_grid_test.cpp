// Seam-local access: positions, directions and handles under every
// orientation a mesh can have at a seam.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "join_fixture.h"
#include "ops/topology/oriented_grid.h"

namespace jointest {
namespace {

using mkp::GridOrientation;
using mkp::LocalDirection;
using mkp::NodeIndex;
using mkp::SeamRole;

// An ordered pair of corner numbers. The order matters: 3-0 and 0-3 are the same side walked in
// opposite directions, and u grows from the from corner to the to corner.
struct Side {
  int from, to;
};
// The four sides, each in both directions. 0-1 and 3-2 run along i, 1-2 and 0-3 along j.
constexpr Side kSides[] = {{0, 1}, {1, 0}, {3, 2}, {2, 3}, {1, 2}, {2, 1}, {0, 3}, {3, 0}};
constexpr SeamRole kRoles[] = {SeamRole::kFirst, SeamRole::kSecond};
// The sizes differ on purpose: a mapping that swapped i and j would leave the 3 x 2 range instead
// of passing unnoticed.
constexpr int kISize = 3, kJSize = 2;

// Extents follow the side: u runs along it and v across it, so side 3-2 gives uMax = 3, vMax = 2
// and side 3-0 gives uMax = 2, vMax = 3.
mkp::OrientedGrid GridFor(MkArtHandle mesh, Side side, SeamRole role) {
  const mkp::SeamExtent e = mkp::SeamExtentOf(kISize, kJSize, mkp::IsIPair(side.from, side.to));
  return {mesh, mkp::OrientationFromCorners(side.from, side.to, role), e.uMax, e.vMax};
}

// The seam row holds the side's corners in order, and the positions cover
// the grid once.
TEST(OrientedGridTable, SeamCornersAndEveryNodeOnce) {
  for (Side side : kSides) {
    for (SeamRole role : kRoles) {
      SCOPED_TRACE(testing::Message() << "side " << side.from << "-" << side.to << ", role " << int(role));
      // No mesh is needed here, since the mapping uses just the orientation and the extents.
      const mkp::OrientedGrid g = GridFor(nullptr, side, role);
      // The seam is the last v row of the first mesh and the v = 0 row of the second, so v keeps
      // its direction across the seam.
      const int seamV = role == SeamRole::kFirst ? g.vMax : 0;
      EXPECT_EQ(mkp::OrientedIndex(0, seamV, g.orientation, g.uMax, g.vMax),
                mkp::CornerNode(side.from, kISize, kJSize));
      EXPECT_EQ(mkp::OrientedIndex(g.uMax, seamV, g.orientation, g.uMax, g.vMax),
                mkp::CornerNode(side.to, kISize, kJSize));
      std::set<std::pair<int, int>> seen;
      for (int u = 0; u <= g.uMax; ++u) {
        for (int v = 0; v <= g.vMax; ++v) {
          const NodeIndex at = mkp::OrientedIndex(u, v, g.orientation, g.uMax, g.vMax);
          EXPECT_TRUE(at.i >= 0 && at.i <= kISize && at.j >= 0 && at.j <= kJSize);
          seen.insert({at.i, at.j});
        }
      }
      // The loops make 12 visits whichever axis u follows, so 12 distinct nodes within the bounds
      // mean that none is hit twice or missed.
      EXPECT_EQ(seen.size(), size_t((kISize + 1) * (kJSize + 1)));
    }
  }
}

TEST(OrientedGridTable, NamedOrientations) {
  // Side 3-2 is the row j = 2, already where the first mesh needs its seam (v = vMax = 2), so
  // local and grid positions coincide.
  const GridOrientation first32 = mkp::OrientationFromCorners(3, 2, SeamRole::kFirst);
  EXPECT_EQ(first32, (GridOrientation{+1, 0, 0, +1}));
  for (int u = 0; u <= kISize; ++u)
    for (int v = 0; v <= kJSize; ++v) EXPECT_EQ(mkp::OrientedIndex(u, v, first32, kISize, kJSize), (NodeIndex{u, v}));

  const GridOrientation second30 = mkp::OrientationFromCorners(3, 0, SeamRole::kSecond);
  // The first two numbers are the (i, j) step for +u, the last two the step for +v. Here u walks
  // down j from corner 3 and v walks up i, away from the side.
  EXPECT_EQ(second30, (GridOrientation{0, -1, +1, 0}));
  // The bounds swap with the axes: u goes to 2 and v to 3. Position (1, 3), for example, is node
  // (3, 1).
  for (int u = 0; u <= kJSize; ++u)
    for (int v = 0; v <= kISize; ++v)
      EXPECT_EQ(mkp::OrientedIndex(u, v, second30, kJSize, kISize), (NodeIndex{v, kJSize - u}));
  EXPECT_EQ(mkp::OrientedIndex(0, 0, second30, kJSize, kISize), mkp::CornerNode(3, kISize, kJSize));
}

// Local numbers run over the directions present, in the order -u, -v, +u, +v.
TEST(OrientedGridTable, DirectionsPresentByPositionClass) {
  using D = LocalDirection;
  // Indexed by class: 0, 1 or 2 for u at its start, between or at its end, plus 3 times the same
  // for v.
  const std::vector<std::vector<D>> expected = {
      {D::kPlusU, D::kPlusV},                           // 0: u = 0, v = 0
      {D::kMinusU, D::kPlusU, D::kPlusV},               // 1
      {D::kMinusU, D::kPlusV},                          // 2: u = uMax, v = 0
      {D::kMinusV, D::kPlusU, D::kPlusV},               // 3
      {D::kMinusU, D::kMinusV, D::kPlusU, D::kPlusV},   // 4: interior
      {D::kMinusU, D::kMinusV, D::kPlusV},              // 5
      {D::kMinusV, D::kPlusU},                          // 6: u = 0, v = vMax
      {D::kMinusU, D::kMinusV, D::kPlusU},              // 7
      {D::kMinusU, D::kMinusV},                         // 8: u = uMax, v = vMax
  };
  for (int c = 0; c < 9; ++c) {
    // Must stop on a mismatch, because the loop below indexes expected[c] up to this count.
    ASSERT_EQ(mkp::DirectionCount(c), int(expected[c].size())) << "class " << c;
    for (int n = 0; n < mkp::DirectionCount(c); ++n) EXPECT_EQ(mkp::LocalDirectionAt(c, n), expected[c][n]);
  }
  EXPECT_EQ(mkp::PositionClass(0, 0, 3, 2), 0);
  // u = 3 is at its end (2) and v = 1 lies between (1), so 2 + 3 * 1 = 5.
  EXPECT_EQ(mkp::PositionClass(3, 1, 3, 2), 5);
  EXPECT_EQ(mkp::PositionClass(1, 2, 3, 2), 7);
}

class OrientedAccessTest : public JoinTest {};

// Under each orientation, the segment of every node in every local
// direction ends at the node of the neighbouring position, and the handle in
// that direction is the host's handle of that grid piece.
TEST_F(OrientedAccessTest, SegmentsAndHandlesMatchTheGrid) {
  mkh::Art* art = AddPlacedMesh(kISize, kJSize, {5, 7}, 1);
  const mkh::Mesh& mesh = art->mesh;
  // Grid steps indexed by the direction's value, so their order must match the enum: -u, -v, +u,
  // +v.
  const int du[4] = {-1, 0, 1, 0}, dv[4] = {0, -1, 0, 1};
  for (Side side : kSides) {
    for (SeamRole role : kRoles) {
      SCOPED_TRACE(testing::Message() << "side " << side.from << "-" << side.to << ", role " << int(role));
      const mkp::OrientedGrid g = GridFor(H(art), side, role);
      for (int u = 0; u <= g.uMax; ++u) {
        for (int v = 0; v <= g.vMax; ++v) {
          const mkp::LocalNode node(g, u, v);
          const NodeIndex at = mkp::OrientedIndex(u, v, g.orientation, g.uMax, g.vMax);
          EXPECT_PT_NEAR(Pt(node.Point()), Position(mesh, at.i, at.j), 1e-4);
          int32_t count = 0;
          mkp::VertexSegmentCount(node.Get(), &count);
          // The mesh has no vertices besides its nodes, so a node has one segment per direction
          // present: two at a corner, three on an edge, four inside.
          EXPECT_EQ(count, mkp::DirectionCount(node.Class()));
          for (int n = 0; n < mkp::DirectionCount(node.Class()); ++n) {
            const LocalDirection d = mkp::LocalDirectionAt(node.Class(), n);
            // Stays inside the grid because n runs over the directions present: at (0, 0) those
            // are +u and +v, leading to (1, 0) and (0, 1).
            const mkp::LocalNode next(g, u + du[d], v + dv[d]);
            const NodeIndex nextAt = mkp::OrientedIndex(u + du[d], v + dv[d], g.orientation, g.uMax, g.vMax);
            mkp::ScopedSegment segment;
            ASSERT_EQ(node.Segment(d, segment.Out()), kMkNoErr);
            mkp::ScopedVertex end;
            mkp::SegmentGetEndVertex(segment.Get(), end.Out());
            // Also checks which way the segment points: it has to start at this node, or its end
            // would be the node itself.
            EXPECT_TRUE(mkp::VertexIsSame(end.Get(), next.Get())) << "u " << u << " v " << v << " direction " << d;
            EXPECT_PT_NEAR(Pt(node.Handle(d)), HandleTowards(mesh, at.i, at.j, nextAt.i, nextAt.j), 1e-4);
          }
        }
      }
    }
  }
  ExpectNoLiveHandles();
}

// Position (0, 0) has class 0, with +u and +v present, so -u and -v both lead off the grid.
TEST_F(OrientedAccessTest, AbsentDirectionIsRefused) {
  mkh::Art* art = AddPlacedMesh(kISize, kJSize, {0, 0}, 1);
  const mkp::OrientedGrid g = GridFor(H(art), {3, 0}, SeamRole::kSecond);
  {
    // The inner block releases the node and segment before the live handles are counted.
    const mkp::LocalNode corner(g, 0, 0);
    mkp::ScopedSegment segment;
    EXPECT_EQ(corner.Segment(LocalDirection::kMinusU, segment.Out()), kMkBadArgumentErr);
    EXPECT_FALSE(segment);
    MkRealPoint end{};
    // Called directly because LocalNode::Handle returns the point, leaving no error code to check.
    EXPECT_EQ(mkp::OrientedHandle(corner.Get(), corner.Class(), LocalDirection::kMinusV, g.orientation, &end),
              kMkBadArgumentErr);
  }
  ExpectNoLiveHandles();
}

}  // namespace
}  // namespace jointest
