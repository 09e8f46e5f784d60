// The steps of laying a line along a path on their own: how pieces are
// shared out, which anchor each node takes, a node's axis orientation and
// turning its handles round.
#include <gtest/gtest.h>

#include <vector>

#include "along_path/along_path_fixture.h"
#include "mesh/mesh.h"
#include "ops/handles/along_path_pieces.h"
#include "ops/handles/align_segments_along_path.h"
#include "handles.h"

namespace mktest {
namespace {

using mkh::Pt;

struct SplitCase {
  int32_t need, have;
  std::vector<int32_t> parts;
};

TEST(SplitCountsTest, SharesPartsOutEvenly) {
  const SplitCase cases[] = {
      {5, 2, {2, 3}},    {3, 1, {3}},          {6, 3, {2, 2, 2}}, {7, 3, {2, 3, 2}},
      {4, 3, {1, 2, 1}}, {5, 3, {1, 2, 2}},    {10, 4, {2, 3, 3, 2}}, {3, 3, {1, 1, 1}},
  };
  for (const SplitCase& c : cases) EXPECT_EQ(mkp::SplitCounts(c.need, c.have), c.parts) << c.need << " / " << c.have;
}

struct MapCase {
  int32_t anchors, nodes;
  std::vector<int32_t> map;
};

TEST_F(AlongPathTest, AnchorMapRoundsToTheNearestAnchor) {
  const MapCase cases[] = {
      {4, 4, {0, 1, 2, 3}}, {7, 3, {0, 3, 6}}, {6, 3, {0, 3, 5}}, {6, 4, {0, 2, 3, 5}}, {2, 2, {0, 1}},
  };
  for (const MapCase& c : cases) EXPECT_EQ(mkp::AnchorMap(c.anchors, c.nodes), c.map) << c.anchors << " / " << c.nodes;
}

// Whatever the counts: the ends map to the ends, no anchor is taken twice,
// the values rise along the line.
TEST_F(AlongPathTest, AnchorMapRisesFromFirstToLastAnchor) {
  for (int32_t anchors = 2; anchors <= 60; ++anchors) {
    for (int32_t nodes = 2; nodes <= anchors; ++nodes) {
      const std::vector<int32_t> map = mkp::AnchorMap(anchors, nodes);
      ASSERT_EQ(map.front(), 0);
      ASSERT_EQ(map.back(), anchors - 1);
      for (size_t k = 1; k < map.size(); ++k) ASSERT_LT(map[k - 1], map[k]) << anchors << " / " << nodes;
    }
  }
}

// Node (i, j) of a 2 x 2 grid, whose I handles point along +x and J handles
// along +y, after turning the handles of the axes given round.
struct FlipCase {
  int i, j;
  int flipI, flipJ;  // flips applied before asking the orientation; 0, 0 asks the plain grid
  int32_t orientation;
};

class NodeAxisTest : public AlongPathTest, public ::testing::WithParamInterface<FlipCase> {};

TEST_P(NodeAxisTest, FlipTurnsOneAxisAndOrientationFollows) {
  const FlipCase& c = GetParam();
  mkh::Art* art = AddMesh(2, 2);
  mkh::Mesh& m = art->mesh;
  const mkh::VertexId id = m.Node(c.i, c.j);
  const Pt p = m.vertices[id].at;
  std::vector<Pt> before(size_t(m.SegmentCount(id)));
  for (int k = 0; k < m.SegmentCount(id); ++k) m.GetHandle(id, k, &before[size_t(k)]);
  MkMeshVertex node = nullptr;
  ASSERT_EQ(mkp::MeshGetNode(mkh::ToHandle(art), c.i, c.j, &node), kMkNoErr);

  if (c.flipI || c.flipJ) mkp::FlipNodeHandles(node, c.flipI, c.flipJ);
  EXPECT_EQ(mkp::NodeAxisOrientation(node), c.orientation);
  mkp::VertexRelease(node);

  for (int k = 0; k < m.SegmentCount(id); ++k) {
    const bool onI = k == m.SegmentIndex(id, mkh::kAxisI, 0) || k == m.SegmentIndex(id, mkh::kAxisI, 1);
    const bool flipped = (c.flipI && c.flipJ) || (onI ? c.flipI : c.flipJ);
    Pt end;
    m.GetHandle(id, k, &end);
    EXPECT_PT_NEAR(end, flipped ? 2.0 * p - before[size_t(k)] : before[size_t(k)], 1e-5) << "segment " << k;
  }
  ExpectNoLiveHandles();
}

INSTANTIATE_TEST_SUITE_P(Nodes, NodeAxisTest,
                         ::testing::Values(FlipCase{1, 1, 0, 0, 0}, FlipCase{0, 0, 0, 0, 0}, FlipCase{2, 2, 0, 0, 0},
                                           FlipCase{1, 1, 0, 1, 1}, FlipCase{1, 1, 1, 0, 1}, FlipCase{1, 1, 1, 1, 0},
                                           FlipCase{0, 0, 0, 1, 1}, FlipCase{2, 0, 1, 0, 1}));

}  // namespace
}  // namespace mktest
