// The line walk through the host's VertexNextI / VertexNextJ and VertexIsSame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mesh/line_walk.h"
#include "named_mesh.h"

namespace {

using WalkMeshTest = mktest::NamedMeshTest;

struct WalkCase {
  mkp::GridLine line;
  int32_t from, to;
  std::vector<std::string> visited;
};

class LineWalkTest : public mktest::NamedMeshTest, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(LineWalkTest, VisitsEveryVertexBetweenTheNodesInOrder) {
  const WalkCase& c = GetParam();
  std::vector<std::string> visited;
  mkp::WalkLine(Handle(), c.line, c.from, c.to, [&](MkMeshVertex vertex) {
    MkRealPoint at{};
    EXPECT_EQ(mkp::VertexGetPoint(vertex, &at), kMkNoErr);
    visited.push_back(NameAt(at));
  });
  EXPECT_EQ(visited, c.visited);
  ExpectNoLiveHandles();
}

INSTANTIATE_TEST_SUITE_P(
    Lines, LineWalkTest,
    ::testing::Values(WalkCase{mkp::Column(1), 0, 2, {"10", "a", "b", "11", "12"}},
                      WalkCase{mkp::Row(1), 0, 3, {"01", "11", "21", "c", "31"}},
                      WalkCase{mkp::Row(1), 2, 3, {"21", "c", "31"}},
                      WalkCase{mkp::Column(3), 1, 2, {"31", "e", "32"}},
                      WalkCase{mkp::Column(1), 1, 1, {"11"}},
                      // A column walk passes a row's vertex by: "c" is not on column 2 or 3.
                      WalkCase{mkp::Column(2), 0, 2, {"20", "21", "22"}},
                      WalkCase{mkp::Row(2), 2, 1, {}},
                      // A line or node outside the grid walks nothing.
                      WalkCase{mkp::Row(3), 0, 3, {}}, WalkCase{mkp::Column(1), 0, 5, {}}));

// Stepping past the last node of a line leaves the handle at the end,
// and a node and a vertex of the other axis have no next along it.
TEST_F(WalkMeshTest, NextAlongStopsAtTheEndOfItsLine) {
  mkp::ScopedVertex node, other;
  ASSERT_EQ(mkp::MeshGetNode(Handle(), 3, 1, node.Out()), kMkNoErr);
  ASSERT_EQ(mkp::MeshGetNode(Handle(), 3, 1, other.Out()), kMkNoErr);
  EXPECT_TRUE(mkp::VertexIsSame(node.Get(), other.Get()));
  EXPECT_EQ(mkp::VertexNextI(node.Get()), kMkNoErr);
  EXPECT_TRUE(mkp::VertexAtEnd(node.Get()));
  EXPECT_FALSE(mkp::VertexIsSame(node.Get(), other.Get()));
  EXPECT_NE(mkp::VertexNextI(node.Get()), kMkNoErr);

  ASSERT_EQ(mkp::MeshGetNode(Handle(), 2, 1, node.Out()), kMkNoErr);
  EXPECT_EQ(mkp::VertexNextI(node.Get()), kMkNoErr);  // onto "c"
  EXPECT_FALSE(mkp::VertexIsNode(node.Get()));
  EXPECT_EQ(mkp::VertexNextJ(node.Get()), kMkNoErr);  // "c" lies on no column
  EXPECT_TRUE(mkp::VertexAtEnd(node.Get()));
  node.Reset();
  other.Reset();
  ExpectNoLiveHandles();
}

}  // namespace
