// The grid directions table against the host's numbering of a node's
// segments: at every node of a mesh, each direction the table says is there
// is the segment the host numbers so, reached by its axis and side, and it
// ends at the neighbour the table's step names.
#include <gtest/gtest.h>

#include "mesh/axis_segments.h"
#include "mesh/grid_directions.h"
#include "mesh/handles.h"
#include "support/plugin_fixture.h"

namespace {

using mkp::GridDirection;
using mkp::GridPosition;

class GridDirectionsTest : public mktest::PluginTest {};

TEST_F(GridDirectionsTest, TableMatchesTheHostsSegmentsAtEveryNode) {
  constexpr int32_t kISize = 3, kJSize = 2;
  const MkArtHandle mesh = reinterpret_cast<MkArtHandle>(AddMesh(kISize, kJSize));
  for (int32_t i = 0; i <= kISize; ++i) {
    for (int32_t j = 0; j <= kJSize; ++j) {
      SCOPED_TRACE(testing::Message() << "node (" << i << ", " << j << ")");
      const GridPosition at{i, j, kISize, kJSize};
      mkp::ScopedVertex node;
      ASSERT_EQ(mkp::MeshGetNode(mesh, i, j, node.Out()), kMkNoErr);
      const mkp::AxisSegments segments = mkp::GetAxisSegments(node.Get());
      int32_t count = 0, present = 0;
      ASSERT_EQ(mkp::VertexSegmentCount(node.Get(), &count), kMkNoErr);
      for (GridDirection d : mkp::kGridDirections) {
        const mkp::GridDirectionRow& row = mkp::RowOf(d);
        if (!at.Has(d)) {
          EXPECT_FALSE(segments.Has(row.axis, row.side)) << "direction " << int(d);
          continue;
        }
        ++present;
        const int32_t k = at.IndexOf(d);
        EXPECT_EQ(segments.At(row.axis, row.side), k) << "direction " << int(d);
        EXPECT_EQ(at.DirectionOf(k), d);
        mkp::ScopedSegment segment;
        ASSERT_EQ(mkp::VertexGetSegment(node.Get(), k, segment.Out()), kMkNoErr);
        mkp::ScopedVertex end, neighbour;
        ASSERT_EQ(mkp::SegmentGetEndVertex(segment.Get(), end.Out()), kMkNoErr);
        ASSERT_EQ(mkp::MeshGetNode(mesh, i + row.di, j + row.dj, neighbour.Out()), kMkNoErr);
        EXPECT_TRUE(mkp::VertexIsSame(end.Get(), neighbour.Get())) << "direction " << int(d);
      }
      EXPECT_EQ(present, count);
    }
  }
  ExpectNoLiveHandles();
}

}  // namespace
