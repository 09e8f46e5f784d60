// The line walk: every vertex on one grid line between two of its nodes, in
// order of increasing index, the non-node vertices between the nodes included.
//
// A row (constant j) runs along I, a column (constant i) along J. The walk
// fetches both end nodes, then steps a walking handle with VertexNextI or
// VertexNextJ until it denotes the same vertex as the end handle.
#pragma once

#include "mesh/handles.h"

namespace mkp {

// A grid line: the axis it runs along (kMkAxisI for a row, kMkAxisJ for a
// column) and its index across (j of a row, i of a column).
struct GridLine {
  int32_t along;
  int32_t index;
};

inline GridLine Row(int32_t j) { return {kMkAxisI, j}; }
inline GridLine Column(int32_t i) { return {kMkAxisJ, i}; }

// The node at position `at` along the line.
inline MkErr LineNode(MkArtHandle mesh, GridLine line, int32_t at, MkMeshVertex* node) {
  return line.along == kMkAxisI ? MeshGetNode(mesh, at, line.index, node) : MeshGetNode(mesh, line.index, at, node);
}

// visit(vertex) for each vertex of the line from its node `from` to its node
// `to` (from <= to; nothing when from > to), both nodes included. Without
// both end nodes nothing is visited; a step that fails or runs off the line
// ends the walk, so a broken line never walks past `to` or loops.
template <class Visit>
void WalkLine(MkArtHandle mesh, GridLine line, int32_t from, int32_t to, Visit&& visit) {
  if (from > to) return;
  ScopedVertex current, end;
  if (LineNode(mesh, line, from, current.Out()) != kMkNoErr) return;
  if (LineNode(mesh, line, to, end.Out()) != kMkNoErr) return;
  MkErr (*const step)(MkMeshVertex) = line.along == kMkAxisI ? VertexNextI : VertexNextJ;
  for (;;) {
    visit(current.Get());
    if (VertexIsSame(current.Get(), end.Get())) return;
    if (step(current.Get()) != kMkNoErr || VertexAtEnd(current.Get())) return;
  }
}

}  // namespace mkp
