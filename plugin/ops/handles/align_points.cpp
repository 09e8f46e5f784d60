// Alignment runs in two passes over the selected meshes: the first measures
// the extent of the aligned coordinate over every selected vertex of every
// mesh, the second moves each selected vertex onto the target and shifts the
// handle end of every segment starting there by the same offset, so each
// handle keeps its length and direction. All arithmetic is single precision,
// as the host's points are.
#include "ops/handles/align_points.h"

#include <optional>

#include "mesh/mesh.h"

namespace mkp {

namespace {

// The smallest and largest value seen; empty until the first.
struct Extent {
  bool any = false;
  MkReal min = 0, max = 0;

  void Add(MkReal v) {
    if (!any) {
      any = true, min = max = v;
      return;
    }
    if (v > max) max = v;
    if (v < min) min = v;
  }
  void Merge(const Extent& other) {
    if (!other.any) return;
    if (!any) {
      *this = other;
      return;
    }
    if (other.min < min) min = other.min;
    if (other.max > max) max = other.max;
  }
};

MkReal Coordinate(const MkRealPoint& p, int32_t axis) { return axis == kAlignX ? p.h : p.v; }

// The mesh's selection, or none when it cannot be had or holds nothing
// (the empty-selection rule): such a mesh is neither measured nor moved.
bool GetUsableSelection(MkArtHandle mesh, ScopedSelection* selection) {
  return MeshGetSelection(mesh, selection->Out()) == kMkNoErr && !SelectionIsEmpty(selection->Get());
}

Extent MeasureMesh(MkArtHandle mesh, int32_t axis) {
  Extent extent;
  ScopedSelection selection;
  if (!GetUsableSelection(mesh, &selection)) return extent;
  ForEachVertex(mesh, [&](MkMeshVertex vertex) {
    if (!SelectionContainsVertex(selection.Get(), vertex)) return;
    MkRealPoint point{};
    VertexGetPoint(vertex, &point);
    extent.Add(Coordinate(point, axis));
  });
  return extent;
}

std::optional<MkReal> Target(const Extent& extent, int32_t edge) {
  switch (edge) {
    case kAlignCentre: return MkReal((extent.min + extent.max) / 2.0);
    case kAlignLargest: return extent.max;
    case kAlignSmallest: return extent.min;
    default: return std::nullopt;
  }
}

// Moves the vertex onto the target and every segment start there with it.
// The segment handle is the mesh's one, refilled for each segment.
void MoveVertex(MkMeshVertex vertex, int32_t axis, MkReal target, ScopedSegment* segment) {
  MkRealPoint old{};
  VertexGetPoint(vertex, &old);
  MkRealPoint moved = old;
  (axis == kAlignX ? moved.h : moved.v) = target;
  VertexSetPoint(vertex, moved);
  MkRealPoint delta;
  PointSubtract(moved, old, &delta);

  int32_t count = 0;
  VertexSegmentCount(vertex, &count);
  for (int32_t k = 0; k < count; ++k) {
    if (VertexGetSegment(vertex, k, segment->Out()) != kMkNoErr) continue;
    MkRealPoint handle{};
    SegmentGetStartHandle(segment->Get(), &handle);
    MkRealPoint shifted;
    PointAdd(handle, delta, &shifted);
    SegmentSetStart(segment->Get(), moved, shifted);
  }
}

void ApplyToMesh(MkArtHandle mesh, int32_t axis, MkReal target) {
  ScopedSelection selection;
  if (!GetUsableSelection(mesh, &selection)) return;
  ScopedSegment segment;
  MeshFirstSegment(mesh, segment.Out());
  ForEachVertex(mesh, [&](MkMeshVertex vertex) {
    if (SelectionContainsVertex(selection.Get(), vertex)) MoveVertex(vertex, axis, target, &segment);
  });
}

}  // namespace

MkErr AlignPoints(int32_t axis, int32_t edge) {
  ArtLookup meshes(kMkMeshArt);
  Extent extent;
  for (int32_t k = 0; k < meshes.Count(); ++k) extent.Merge(MeasureMesh(meshes[k], axis));
  const std::optional<MkReal> target = Target(extent, edge);
  if (extent.any && target) {
    for (int32_t k = 0; k < meshes.Count(); ++k) ApplyToMesh(meshes[k], axis, *target);
  }
  return meshes.Error();
}

}  // namespace mkp
