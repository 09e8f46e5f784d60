// An axis follows the grid piece that leaves node (0, 0) along I or J, the
// node's segment 0 or 1 (a corner has no segments towards smaller indices),
// through the non-node vertices on it, up to the next node: the same
// gathering as a grid line path, stopped at the first node.
#include "ops/visual/show_mesh_markers.h"

#include <vector>

#include "mesh/art_calls.h"
#include "mesh/art_lookup.h"
#include "mesh/handles.h"
#include "mesh/segment_controls.h"
#include "ops/visual/marker_paths.h"
#include "ops/visual/outline_path.h"

namespace mkp {

namespace {

// Half the side of a corner square.
constexpr MkReal kCornerHalfSize = 4;

struct Axis {
  int32_t segment;  // at node (0, 0)
  Outline outline;
};

const Axis kAxes[] = {{0, Outline{1, 0, 0, 3, true}},   // I: red
                      {1, Outline{0, 0, 1, 3, true}}};  // J: blue

// The controls of the piece that starts with `segment`, moving the handle on
// along its line until a segment ends at a node; empty when nothing could be
// read.
std::vector<MkRealPoint> GatherPiece(MkMeshSegment segment) {
  std::vector<MkRealPoint> piece, controls;
  while (!SegmentAtEnd(segment)) {
    if (GetSegmentControls(segment, &controls) != kMkNoErr || controls.empty()) break;
    piece.insert(piece.end(), controls.begin() + (piece.empty() ? 0 : 1), controls.end());
    ScopedVertex end;
    if (SegmentGetEndVertex(segment, end.Out()) != kMkNoErr || VertexIsNode(end.Get())) break;
    if (SegmentNext(segment) != kMkNoErr) break;
  }
  return piece;
}

MkErr DrawAxes(MkArtHandle mesh, MkMeshVertex origin, ScopedSegment* segment) {
  MkArtHandle coords = nullptr;
  if (MkErr err = ArtCreate(kMkGroupArt, kMkPlaceAbove, mesh, &coords)) return err;
  (void)ArtSetName(coords, "Coords");
  for (const Axis& axis : kAxes) {
    if (VertexGetSegment(origin, axis.segment, segment->Out()) != kMkNoErr) continue;
    const std::vector<MkRealPoint> piece = GatherPiece(segment->Get());
    if (piece.empty()) continue;
    if (MkErr err = AddOutlinePath({kMkPlaceInsideOnBottom, coords}, AnchorsFromControls(piece), Closing::kOpen,
                                   axis.outline))
      return err;
  }
  return kMkNoErr;
}

MkErr DrawCorners(MkArtHandle mesh) {
  MkArtHandle corners = nullptr;
  if (MkErr err = ArtCreate(kMkGroupArt, kMkPlaceAbove, mesh, &corners)) return err;
  (void)ArtSetName(corners, "Corner Nodes");
  int32_t iSize = 0, jSize = 0;
  if (MkErr err = MeshGetSize(mesh, &iSize, &jSize)) return err;
  const int32_t at[4][2] = {{0, 0}, {iSize, 0}, {iSize, jSize}, {0, jSize}};
  for (const auto& ij : at) {
    ScopedVertex node;
    MkRealPoint p{};
    if (MeshGetNode(mesh, ij[0], ij[1], node.Out()) != kMkNoErr || VertexGetPoint(node.Get(), &p) != kMkNoErr) continue;
    (void)AddSquarePath(p, kCornerHalfSize, corners, nullptr, 0, 0, 0, 1);
  }
  return kMkNoErr;
}

}  // namespace

MkErr DrawMeshMarkers(MkArtHandle mesh, int32_t markerMode) {
  ScopedVertex origin;
  ScopedSegment segment;
  if (MkErr err = MeshGetNode(mesh, 0, 0, origin.Out())) return err;
  if (MkErr err = MeshFirstSegment(mesh, segment.Out())) return err;
  if (markerMode == kAxesAndCorners || markerMode == kAxesOnly) {
    if (MkErr err = DrawAxes(mesh, origin.Get(), &segment)) return err;
  }
  if (markerMode == kAxesAndCorners || markerMode == kCornersOnly) return DrawCorners(mesh);
  return kMkNoErr;
}

MkErr ShowMeshMarkers(int32_t markerMode) {
  return ForEachSelectedMesh([&](MkArtHandle mesh) { return DrawMeshMarkers(mesh, markerMode); });
}

}  // namespace mkp
