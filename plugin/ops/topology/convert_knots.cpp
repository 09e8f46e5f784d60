// Knot conversion.
//
// All three steps ride the host's segment walk. Making the first knot of a
// segment a vertex splits it: the walk's handle stays on the part before the
// new vertex, and the remainder, which holds the other knots, is the next
// segment the walk reaches. So converting knot 0 of each visited segment
// turns every knot of the mesh into a vertex in one pass.
//
// A segment's end handles are control 1 (at its start vertex) and control 2
// once it has no knots (at its end vertex). The handle at the end is read as
// the start handle of the reversed segment, then the handle is turned back so
// the walk goes on in its own direction.
#include "ops/topology/convert_knots.h"

#include "mesh/mesh.h"
#include "mesh/segment_walk.h"

namespace mkp {

namespace {

int32_t KnotCount(MkMeshSegment segment) {
  int32_t knots = 0;
  if (SegmentCountKnots(segment, &knots) != kMkNoErr) return 0;
  return knots;
}

// Each step answers 0 so that the walk goes on: what the host says to a
// conversion is not looked at.
MkErr FirstKnotToVertex(MkMeshSegment segment) {
  if (KnotCount(segment) > 0) SegmentKnotToVertex(segment, 0);
  return kMkNoErr;
}

MkErr DeleteSegmentKnots(MkMeshSegment segment) {
  const int32_t knots = KnotCount(segment);
  if (knots > 0) SegmentDeleteKnots(segment, 0, knots);
  return kMkNoErr;
}

MkErr DeleteSegmentKnotsKeepHandles(MkMeshSegment segment) {
  const int32_t knots = KnotCount(segment);
  if (knots <= 0) return kMkNoErr;
  MkRealPoint atStart{}, atEnd{};
  SegmentGetStartHandle(segment, &atStart);
  SegmentReverse(segment);
  SegmentGetStartHandle(segment, &atEnd);
  SegmentReverse(segment);
  SegmentDeleteKnots(segment, 0, knots);
  SegmentSetControl(segment, 1, atStart);
  SegmentSetControl(segment, 2, atEnd);
  return kMkNoErr;
}

}  // namespace

MkErr KnotsToVerticesOfMesh(MkArtHandle mesh) { return ForEachSegment(mesh, FirstKnotToVertex); }
MkErr DeleteKnotsOfMesh(MkArtHandle mesh) { return ForEachSegment(mesh, DeleteSegmentKnots); }
MkErr DeleteKnotsKeepHandlesOfMesh(MkArtHandle mesh) { return ForEachSegment(mesh, DeleteSegmentKnotsKeepHandles); }

MkErr KnotsToVertices() { return ForEachSelectedMesh(KnotsToVerticesOfMesh); }
MkErr DeleteKnots() { return ForEachSelectedMesh(DeleteKnotsOfMesh); }
MkErr DeleteKnotsKeepHandles() { return ForEachSelectedMesh(DeleteKnotsKeepHandlesOfMesh); }

}  // namespace mkp
