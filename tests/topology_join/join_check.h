// Reading a joined mesh back against its sources: grid lines between two
// adjacent nodes as control lists in a direction of travel, with the places
// and colours of their non-node vertices.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "join_fixture.h"

namespace jointest {

using NodeAt = std::pair<int, int>;  // (i, j)
// Where the joined mesh's position (u, v) comes from in a source.
using SourceMap = std::function<NodeAt(int u, int v)>;

struct LineShape {
  std::vector<mkh::Pt> controls;
  std::vector<bool> isVertex;          // per anchor strictly inside, in travel order
  std::vector<MkColor> vertexColours;  // per non-node vertex, in travel order
};

// The line from node a to the adjacent node b, read from a to b.
inline LineShape LineBetween(const mkh::Mesh& mesh, NodeAt a, NodeAt b) {
  const bool alongI = a.second == b.second;
  const bool reversed = alongI ? b.first < a.first : b.second < a.second;
  const NodeAt start = reversed ? b : a;
  const mkh::Axis axis = alongI ? mkh::kAxisI : mkh::kAxisJ;
  const int line = alongI ? start.second : start.first, piece = alongI ? start.first : start.second;
  LineShape shape;
  shape.controls = mesh.PieceControls(axis, line, piece);
  for (const mkh::PieceAnchor& p : mesh.PieceOf(axis, line, piece).points) {
    shape.isVertex.push_back(p.vertex != 0);
    if (p.vertex != 0) shape.vertexColours.push_back(mesh.vertices[p.vertex].color);
  }
  if (reversed) {
    std::reverse(shape.controls.begin(), shape.controls.end());
    std::reverse(shape.isVertex.begin(), shape.isVertex.end());
    std::reverse(shape.vertexColours.begin(), shape.vertexColours.end());
  }
  return shape;
}

inline void ExpectSameColour(const MkColor& got, const MkColor& want, float tol) {
  EXPECT_EQ(got.kind, want.kind);
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(got.c[k], want.c[k], tol) << "channel " << k;
}

// The same controls within tol, the same anchors, and each non-node vertex
// with its own colour, copied whole.
inline void ExpectSameLine(const LineShape& got, const LineShape& want, double tol) {
  ASSERT_EQ(got.controls.size(), want.controls.size());
  for (size_t k = 0; k < got.controls.size(); ++k)
    EXPECT_PT_NEAR(got.controls[k], want.controls[k], tol) << "control " << k;
  ASSERT_EQ(got.isVertex, want.isVertex);
  for (size_t k = 0; k < got.vertexColours.size(); ++k) {
    SCOPED_TRACE(testing::Message() << "vertex " << k);
    ExpectSameColour(got.vertexColours[k], want.vertexColours[k], 0);
  }
}

// Rows v0 .. v1 of the joined mesh copy the source through the map, node
// positions and colours and every line between two nodes of those rows
// (handles, knots and non-node vertices included). Source row = v - offset.
inline void ExpectRowsCopied(const mkh::Mesh& joined, const mkh::Mesh& source, const SourceMap& map, int v0, int v1,
                             int offset) {
  constexpr double kTol = 1e-4;
  for (int u = 0; u <= joined.iSize; ++u) {
    for (int v = v0; v <= v1; ++v) {
      SCOPED_TRACE(testing::Message() << "joined node (" << u << ", " << v << ")");
      const NodeAt at = map(u, v - offset);
      EXPECT_PT_NEAR(Position(joined, u, v), Position(source, at.first, at.second), kTol);
      const MkColor want = source.vertices[source.Node(at.first, at.second)].color;
      ExpectSameColour(joined.vertices[joined.Node(u, v)].color, want, 0);
      if (u < joined.iSize)
        ExpectSameLine(LineBetween(joined, {u, v}, {u + 1, v}), LineBetween(source, at, map(u + 1, v - offset)), kTol);
      if (v < v1)
        ExpectSameLine(LineBetween(joined, {u, v}, {u, v + 1}), LineBetween(source, at, map(u, v + 1 - offset)), kTol);
    }
  }
}

inline mkh::Pt Mid(mkh::Pt a, mkh::Pt b) { return 0.5 * (a + b); }

inline size_t NonNodeVertices(const mkh::Mesh& mesh) {
  size_t n = 0;
  for (const mkh::Vertex& v : mesh.vertices) n += v.alive && !v.isNode;
  return n;
}

}  // namespace jointest
