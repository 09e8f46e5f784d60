// Fixtures for the knot and vertex conversions: pieces filled with knots and
// non-node vertices from a short pattern, bent so that no handle lies on its
// chord, and snapshots of every piece and node of a mesh to compare.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "support/plugin_fixture.h"

namespace mktest {

// One piece as the tests see it: all its controls in order (start node, out,
// in / anchor / out per point, in, end node) and which points are vertices.
struct PieceShape {
  std::vector<mkh::Pt> controls;
  std::vector<bool> vertex;
};

struct NodeState {
  mkh::VertexId id;
  mkh::Pt at;
  MkColor color;
  bool selected;
};

struct MeshShape {
  std::vector<PieceShape> pieces;  // rows j = 0.., then columns i = 0..
  std::vector<NodeState> nodes;    // j outer, i inner
};

template <class Visit>
void ForEachPiece(const mkh::Mesh& mesh, Visit&& visit) {
  for (mkh::Axis axis : {mkh::kAxisI, mkh::kAxisJ})
    for (int line = 0; line < mesh.LineCount(axis); ++line)
      for (int piece = 0; piece < mesh.PieceCount(axis); ++piece) visit(axis, line, piece);
}

// Where a piece sits in MeshShape::pieces.
inline size_t PieceNumber(const mkh::Mesh& mesh, mkh::Axis axis, int line, int piece) {
  const size_t rows = size_t(mesh.LineCount(mkh::kAxisI)) * mesh.PieceCount(mkh::kAxisI);
  return (axis == mkh::kAxisI ? 0 : rows) + size_t(line) * mesh.PieceCount(axis) + size_t(piece);
}

inline MeshShape Snapshot(const mkh::Mesh& mesh) {
  MeshShape shape;
  ForEachPiece(mesh, [&](mkh::Axis axis, int line, int piece) {
    PieceShape p{mesh.PieceControls(axis, line, piece), {}};
    for (const mkh::PieceAnchor& a : mesh.PieceOf(axis, line, piece).points)
      p.vertex.push_back(a.vertex != mkh::kNoVertex);
    shape.pieces.push_back(p);
  });
  for (int j = 0; j <= mesh.jSize; ++j)
    for (int i = 0; i <= mesh.iSize; ++i) {
      const mkh::Vertex& v = mesh.vertices[mesh.Node(i, j)];
      shape.nodes.push_back({mesh.Node(i, j), v.at, v.color, v.selected});
    }
  return shape;
}

// The piece with its knots gone and every other control as it was.
inline PieceShape WithoutKnots(const PieceShape& p) {
  PieceShape out;
  const auto& c = p.controls;
  out.controls = {c[0], c[1]};
  for (size_t m = 0; m < p.vertex.size(); ++m) {
    if (!p.vertex[m]) continue;
    out.controls.insert(out.controls.end(), {c[3 * m + 2], c[3 * m + 3], c[3 * m + 4]});
    out.vertex.push_back(true);
  }
  out.controls.insert(out.controls.end(), {c[c.size() - 2], c[c.size() - 1]});
  return out;
}

// Only the anchors (every third control): the shape of a piece up to its handles.
inline std::vector<mkh::Pt> Anchors(const PieceShape& p) {
  std::vector<mkh::Pt> anchors;
  for (size_t k = 0; k < p.controls.size(); k += 3) anchors.push_back(p.controls[k]);
  return anchors;
}

inline bool SameColor(const MkColor& a, const MkColor& b) {
  if (a.kind != b.kind) return false;
  for (int k = 0; k < 4; ++k)
    if (a.c[k] != b.c[k]) return false;
  return true;
}

// "" when the two shapes are exactly equal, else the first difference.
inline std::string Diff(const MeshShape& expected, const MeshShape& actual) {
  std::ostringstream out;
  if (expected.nodes.size() != actual.nodes.size()) return "node count differs";
  for (size_t n = 0; n < expected.nodes.size(); ++n) {
    const NodeState &e = expected.nodes[n], &a = actual.nodes[n];
    if (e.id != a.id || e.at != a.at || !SameColor(e.color, a.color) || e.selected != a.selected) {
      out << "node " << n << " changed";
      return out.str();
    }
  }
  if (expected.pieces.size() != actual.pieces.size()) return "piece count differs";
  for (size_t p = 0; p < expected.pieces.size(); ++p) {
    const PieceShape &e = expected.pieces[p], &a = actual.pieces[p];
    if (e.vertex != a.vertex) {
      out << "piece " << p << ": " << e.vertex.size() << " points expected, " << a.vertex.size()
          << " found, or their kinds differ";
      return out.str();
    }
    for (size_t k = 0; k < e.controls.size(); ++k)
      if (e.controls[k] != a.controls[k]) {
        out << "piece " << p << " control " << k << ": expected (" << e.controls[k].x << ", " << e.controls[k].y
            << "), found (" << a.controls[k].x << ", " << a.controls[k].y << ")";
        return out.str();
      }
  }
  return "";
}

// Fills a plain piece from a pattern of its inner points in order, 'k' a
// knot and 'v' a non-node vertex (unselected), then bends it: every inner
// anchor moves off the chord, every handle end gets its own direction, all
// on multiples of 1/4 so single-precision round trips are exact.
inline void FillPiece(mkh::Mesh& mesh, mkh::Axis axis, int line, int piece, const std::string& pattern) {
  mkh::Piece& p = mesh.PieceOf(axis, line, piece);
  ASSERT_TRUE(p.points.empty());
  const int n = int(pattern.size());
  const mkh::SegRef front{p.segments.front(), false};
  ASSERT_EQ(mesh.InsertKnots(front, 0, n), kMkNoErr);
  // From the last point back, the front segment still holds knot m.
  for (int m = n - 1; m >= 0; --m)
    if (pattern[m] == 'v') {
      ASSERT_EQ(mesh.KnotToVertex(front, m), kMkNoErr);
    }

  const mkh::Pt start = mesh.vertices[mesh.PieceStart(axis, line, piece)].at;
  const mkh::Pt end = mesh.vertices[mesh.PieceEnd(axis, line, piece)].at;
  const mkh::Pt along = 0.1 * (end - start), across{-along.y, along.x};  // unit vectors on a grid of 10
  auto quarter = [](double x) { return std::round(4 * x) / 4; };
  p.out = start + 1.5 * along + 0.75 * across;
  p.in = end - 1.5 * along + 0.5 * across;
  for (int m = 0; m < n; ++m) {
    mkh::PieceAnchor& a = p.points[m];
    const mkh::Pt at = start + quarter(10.0 * (m + 1) / (n + 1)) * along + (m % 2 ? -1.5 : 2.0) * across;
    a.at = at;
    a.in = at - 1.25 * along + 0.25 * across;
    a.out = at + 1.0 * along + 0.5 * across;
    if (a.vertex != mkh::kNoVertex) {
      mesh.vertices[a.vertex].at = at;
      mesh.Select(a.vertex, false);
    }
  }
}

}  // namespace mktest
