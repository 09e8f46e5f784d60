// The vertex walk: every vertex of a mesh once, nodes and the others alike,
// in the host's order, through one iterator released when the walk ends.
#pragma once

#include "mesh/handles.h"

namespace mkp {

// visit(vertex) for each vertex; the error of MeshFirstVertex, else 0. A
// failing VertexNext ends the walk (the iterator would not move on).
template <class Visit>
MkErr ForEachVertex(MkArtHandle mesh, Visit&& visit) {
  ScopedVertex iterator;
  if (MkErr err = MeshFirstVertex(mesh, iterator.Out())) return err;
  while (!VertexAtEnd(iterator.Get())) {
    visit(iterator.Get());
    if (VertexNext(iterator.Get()) != kMkNoErr) break;
  }
  return kMkNoErr;
}

}  // namespace mkp
