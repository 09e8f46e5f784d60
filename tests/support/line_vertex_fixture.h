// Non-node vertices on the grid lines of a host mesh, for tests that walk
// lines through them.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "mesh.h"

namespace mktest {

// Puts n non-node vertices, unselected, into one piece: along kAxisI the row
// piece from node (piece, line) to (piece + 1, line), along kAxisJ the column
// piece from node (line, piece) to (line, piece + 1). Returns them in order
// of increasing index along the line.
inline std::vector<mkh::VertexId> AddLineVertices(mkh::Mesh& mesh, mkh::Axis axis, int line, int piece, int n) {
  std::vector<mkh::VertexId> added;
  for (int k = 0; k < n; ++k) {
    mkh::Piece& p = mesh.PieceOf(axis, line, piece);
    const mkh::SegRef last{p.segments.back(), false};
    EXPECT_EQ(mesh.InsertKnots(last, 0, 1), kMkNoErr);
    EXPECT_EQ(mesh.KnotToVertex(last, 0), kMkNoErr);
  }
  for (const mkh::PieceAnchor& anchor : mesh.PieceOf(axis, line, piece).points)
    if (anchor.vertex != mkh::kNoVertex) added.push_back(anchor.vertex);
  EXPECT_EQ(added.size(), size_t(n));
  for (mkh::VertexId v : added) mesh.Select(v, false);
  return added;
}

}  // namespace mktest
