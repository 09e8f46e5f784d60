// Handle presets.
//
// Each selected vertex sets only its own handles (the start handles of the
// segments it hands out), so a segment between two selected vertices gets
// both handles, one from each end's turn, and the walk order never matters:
// neither preset reads the handle at the far end.
//
// The one-third handle keeps its direction and takes its length from the
// straight chord between the segment's end vertices, whatever knots or curve
// lie between. A handle whose end lies within kRetractedTolerance of its
// vertex has no direction worth keeping and is laid along the chord instead.
#include "ops/handles/apply_handle_preset.h"

#include "mesh/mesh.h"

namespace mkp {

namespace {

// Document units; closeness is measured by the distance of the two points.
constexpr MkReal kRetractedTolerance = 0.5f;

struct HandleFilter {
  bool betweenSelected, alongI, alongJ;
};

// Whether the handle of vertex along its segment k (held by segment) is one
// the filter lets through.
bool Passes(const HandleFilter& filter, MkMeshSelection selection, MkMeshVertex vertex, int32_t k,
            MkMeshSegment segment) {
  if (!filter.betweenSelected) return true;
  ScopedVertex far;
  SegmentGetEndVertex(segment, far.Out());
  if (!far || !SelectionContainsVertex(selection, far.Get())) return false;
  if (filter.alongI == filter.alongJ) return true;  // both set: any direction
  const int32_t axis = filter.alongI ? kMkAxisI : kMkAxisJ;
  int32_t forward = -1, backward = -1;
  VertexSegmentIndex(vertex, axis, kMkSideForward, &forward);
  VertexSegmentIndex(vertex, axis, kMkSideBackward, &backward);
  return k == forward || k == backward;
}

void RetractHandle(MkMeshSegment segment, const MkRealPoint& anchor) { SegmentSetStart(segment, anchor, anchor); }

void HandleToThird(MkMeshSegment segment, const MkRealPoint& anchor) {
  ScopedVertex far;
  MkRealPoint farPoint{}, handle = anchor;
  SegmentGetEndVertex(segment, far.Out());
  if (!far || VertexGetPoint(far.Get(), &farPoint) != kMkNoErr) return;  // no chord to measure
  SegmentGetStartHandle(segment, &handle);

  MkReal angle = PointAngle(anchor, handle);
  if (PointClose(anchor, handle, kRetractedTolerance)) angle = PointAngle(anchor, farPoint);
  const MkReal length = MkReal(double(PointDistance(anchor, farPoint)) / 3.0);
  MkRealPoint offset{}, end{};
  PointPolar(length, angle, &offset);
  PointAdd(anchor, offset, &end);
  SegmentSetStart(segment, anchor, end);
}

template <class SetHandle>
MkErr SetSelectedHandles(MkArtHandle mesh, const HandleFilter& filter, SetHandle setHandle) {
  ScopedSelection selection;
  if (MeshGetSelection(mesh, selection.Out()) != kMkNoErr || SelectionIsEmpty(selection.Get())) return kMkNoErr;
  ForEachVertex(mesh, [&](MkMeshVertex vertex) {
    if (!SelectionContainsVertex(selection.Get(), vertex)) return;
    int32_t count = 0;
    MkRealPoint anchor{};
    VertexSegmentCount(vertex, &count);
    VertexGetPoint(vertex, &anchor);
    for (int32_t k = 0; k < count; ++k) {
      ScopedSegment segment;
      if (VertexGetSegment(vertex, k, segment.Out()) != kMkNoErr) continue;
      if (Passes(filter, selection.Get(), vertex, k, segment.Get())) setHandle(segment.Get(), anchor);
    }
  });
  return kMkNoErr;
}

HandleFilter MakeFilter(int32_t betweenSelected, int32_t alongI, int32_t alongJ) {
  return HandleFilter{betweenSelected != 0, alongI != 0, alongJ != 0};
}

}  // namespace

MkErr SetHandlesToThird(MkArtHandle mesh, int32_t betweenSelected, int32_t alongI, int32_t alongJ) {
  return SetSelectedHandles(mesh, MakeFilter(betweenSelected, alongI, alongJ), HandleToThird);
}

MkErr SetHandlesToZero(MkArtHandle mesh, int32_t betweenSelected, int32_t alongI, int32_t alongJ) {
  return SetSelectedHandles(mesh, MakeFilter(betweenSelected, alongI, alongJ), RetractHandle);
}

MkErr ApplyHandlePreset(int32_t preset, int32_t betweenSelected, int32_t alongI, int32_t alongJ) {
  return ForEachSelectedMesh([&](MkArtHandle mesh) {
    if (preset == kHandlesThird) return SetHandlesToThird(mesh, betweenSelected, alongI, alongJ);
    if (preset == kHandlesZero) return SetHandlesToZero(mesh, betweenSelected, alongI, alongJ);
    return MkErr(kMkNoErr);
  });
}

}  // namespace mkp
