// Vertices to knots.
//
// A non-node vertex hands out segment 0 leading backwards from it. Reversed,
// that segment ends at the vertex, and the host's vertex-to-knot acts on a
// segment's end vertex: the vertex becomes a knot of the merged segment.
// The vertex iterator survives the removal of the vertex it stands on.
#include "ops/topology/vertices_to_knots.h"

#include "mesh/mesh.h"

namespace mkp {

namespace {

constexpr int32_t kBackwardSegment = 0;

void VertexToKnot(MkMeshVertex vertex) {
  ScopedSegment backward;
  if (VertexGetSegment(vertex, kBackwardSegment, backward.Out()) != kMkNoErr) return;
  SegmentReverse(backward.Get());
  SegmentVertexToKnot(backward.Get());
}

}  // namespace

MkErr VerticesToKnotsOfMesh(MkArtHandle mesh) {
  ScopedSelection selection;
  if (MkErr err = MeshGetSelection(mesh, selection.Out())) return err;
  const bool all = SelectionHasAll(selection.Get());
  if (SelectionHasNone(selection.Get()) && !all) return kMkNoErr;
  ForEachVertex(mesh, [&](MkMeshVertex vertex) {
    if (VertexIsNode(vertex)) return;
    if (all || SelectionContainsVertex(selection.Get(), vertex)) VertexToKnot(vertex);
  });
  return kMkNoErr;
}

MkErr VerticesToKnots() { return ForEachSelectedMesh(VerticesToKnotsOfMesh); }

}  // namespace mkp
