// Reading a joined mesh back against its sources: grid lines between two
// adjacent nodes as control lists in a direction of travel, with the places
// and colours of their non-node vertices.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>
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

// The same mesh with its grid numbered another way: bit 0 of `turn` flips I,
// bit 1 flips J, then bit 2 swaps the two axes. The picture, the vertices and
// their ids stay; the node indices and the direction of the pieces change, so
// the eight turns are the eight ways the host can number one grid.
inline mkh::Mesh Renumbered(const mkh::Mesh& m, int turn) {
  const bool flipI = turn & 1, flipJ = turn & 2, swap = turn & 4;
  mkh::Mesh r = m;
  r.iSize = swap ? m.jSize : m.iSize;
  r.jSize = swap ? m.iSize : m.jSize;
  // The source node of node (p, q) of r.
  auto from = [&](int p, int q) {
    const int i1 = swap ? q : p, j1 = swap ? p : q;
    return NodeAt{flipI ? m.iSize - i1 : i1, flipJ ? m.jSize - j1 : j1};
  };
  // The source piece from node a to the adjacent node b, read from a to b.
  auto pieceBetween = [&](NodeAt a, NodeAt b) {
    const bool alongI = a.second == b.second;
    const bool reversed = alongI ? b.first < a.first : b.second < a.second;
    mkh::Piece piece = alongI ? m.rows[size_t(a.second)][size_t(std::min(a.first, b.first))]
                              : m.columns[size_t(a.first)][size_t(std::min(a.second, b.second))];
    if (reversed) {
      std::swap(piece.out, piece.in);
      std::reverse(piece.points.begin(), piece.points.end());
      for (mkh::PieceAnchor& anchor : piece.points) std::swap(anchor.in, anchor.out);
    }
    piece.segments.clear();  // new segments, numbered along the new direction
    return piece;
  };
  r.nodes.assign(size_t(r.iSize + 1) * size_t(r.jSize + 1), mkh::kNoVertex);
  for (int q = 0; q <= r.jSize; ++q)
    for (int p = 0; p <= r.iSize; ++p) {
      const NodeAt at = from(p, q);
      r.nodes[size_t(q) * size_t(r.iSize + 1) + size_t(p)] = m.Node(at.first, at.second);
    }
  r.rows.assign(size_t(r.jSize + 1), {});
  for (int q = 0; q <= r.jSize; ++q)
    for (int p = 0; p < r.iSize; ++p) r.rows[size_t(q)].push_back(pieceBetween(from(p, q), from(p + 1, q)));
  r.columns.assign(size_t(r.iSize + 1), {});
  for (int p = 0; p <= r.iSize; ++p)
    for (int q = 0; q < r.jSize; ++q) r.columns[size_t(p)].push_back(pieceBetween(from(p, q), from(p, q + 1)));
  if (swap)
    for (mkh::Vertex& v : r.vertices) std::swap(v.smoothI, v.smoothJ);
  r.Reindex();
  return r;
}

// got is want up to the numbering of its grid: for one of the eight turns,
// the same size, node positions (within tol) and colours (within 1e-6), and
// every grid line between two nodes with the same controls, anchors and
// vertex colours.
inline testing::AssertionResult SameUpToNumbering(const mkh::Mesh& got, const mkh::Mesh& want, double tol) {
  std::string nearest = "no turn gives the size " + std::to_string(want.iSize) + " x " + std::to_string(want.jSize);
  size_t fewest = SIZE_MAX;
  for (int turn = 0; turn < 8; ++turn) {
    const mkh::Mesh r = Renumbered(got, turn);
    if (r.iSize != want.iSize || r.jSize != want.jSize) continue;
    size_t misses = 0;
    std::string first;
    auto miss = [&](const std::string& what) {
      if (misses++ == 0) first = what;
    };
    auto samePt = [&](mkh::Pt a, mkh::Pt b) { return std::hypot(a.x - b.x, a.y - b.y) <= tol; };
    // Colours the host interpolates (at new nodes) round differently when
    // read from the other end.
    auto sameColour = [](const MkColor& a, const MkColor& b) {
      return a.kind == b.kind && std::equal(std::begin(a.c), std::end(a.c), std::begin(b.c),
                                            [](float x, float y) { return std::fabs(x - y) <= 1e-6f; });
    };
    for (int j = 0; j <= want.jSize; ++j)
      for (int i = 0; i <= want.iSize; ++i) {
        const std::string at = "node (" + std::to_string(i) + ", " + std::to_string(j) + ")";
        const mkh::Vertex& a = r.vertices[r.Node(i, j)];
        const mkh::Vertex& b = want.vertices[want.Node(i, j)];
        if (!samePt(a.at, b.at)) miss(at + " position");
        if (!sameColour(a.color, b.color)) miss(at + " colour");
        for (const NodeAt& next : {NodeAt{i + 1, j}, NodeAt{i, j + 1}}) {
          if (next.first > want.iSize || next.second > want.jSize) continue;
          const LineShape l = LineBetween(r, {i, j}, next), w = LineBetween(want, {i, j}, next);
          const std::string line = "line from " + at + (next.first > i ? " along I" : " along J");
          if (l.controls.size() != w.controls.size() || l.isVertex != w.isVertex) {
            miss(line + " anchors");
            continue;
          }
          for (size_t k = 0; k < l.controls.size(); ++k)
            if (!samePt(l.controls[k], w.controls[k])) miss(line + " control " + std::to_string(k));
          for (size_t k = 0; k < l.vertexColours.size(); ++k)
            if (!sameColour(l.vertexColours[k], w.vertexColours[k])) miss(line + " vertex colour");
        }
      }
    if (misses == 0) return testing::AssertionSuccess();
    if (misses < fewest) {
      fewest = misses;
      nearest = "turn " + std::to_string(turn) + " differs in " + std::to_string(misses) + " places, first " + first;
    }
  }
  return testing::AssertionFailure() << nearest;
}

inline mkh::Pt Mid(mkh::Pt a, mkh::Pt b) { return 0.5 * (a + b); }

inline size_t NonNodeVertices(const mkh::Mesh& mesh) {
  size_t n = 0;
  for (const mkh::Vertex& v : mesh.vertices) n += v.alive && !v.isNode;
  return n;
}

}  // namespace jointest
