// Markers for every point of a mesh's geometry, sorted into seven groups
// inside one. The groups are created in the order of kMarkerGroups inside
// the top group, each above those before, so the last one is the topmost.
#include "ops/visual/mesh_to_paths.h"

#include <vector>

#include "mesh/art_calls.h"
#include "mesh/art_lookup.h"
#include "mesh/segment_controls.h"
#include "mesh/segment_walk.h"
#include "mesh/vertex_walk.h"
#include "ops/visual/marker_paths.h"

namespace mkp {

namespace {

enum MarkerGroup { kNodes, kVerticies, kKnots, kPoints, kControls, kLinesToPoints, kLinesToControls, kGroupCount };

const char* const kMarkerGroups[kGroupCount] = {"Nodes",    "Verticies",     "Knots",          "Points",
                                                "Controls", "LinesToPoints", "LinesToControls"};

struct MarkerGroups {
  MkArtHandle at[kGroupCount] = {};

  // Markers are black, width 1, unnamed; their failures are not looked at.
  void Point(MkRealPoint p, MarkerGroup g) const { (void)AddPointPath(p, at[g], nullptr); }
  void Line(MkRealPoint a, MkRealPoint b, MarkerGroup g) const { (void)AddLinePath(a, b, at[g], nullptr, 0, 0, 0, 1); }
};

// The vertex, and each of its handles with a line to it.
void MarkVertex(const MarkerGroups& groups, MkMeshVertex vertex) {
  MkRealPoint p{};
  if (VertexGetPoint(vertex, &p) != kMkNoErr) return;
  groups.Point(p, VertexIsNode(vertex) ? kNodes : kVerticies);
  int32_t count = 0;
  if (VertexSegmentCount(vertex, &count) != kMkNoErr) return;
  for (int32_t k = 0; k < count; ++k) {
    ScopedSegment segment;
    MkRealPoint handle{};
    if (VertexGetSegment(vertex, k, segment.Out()) != kMkNoErr) continue;
    if (SegmentGetStartHandle(segment.Get(), &handle) != kMkNoErr) continue;
    groups.Point(handle, kControls);
    groups.Line(p, handle, kLinesToControls);
  }
}

// The inner controls of a segment (knots at multiples of 3, handle ends
// between), and a line from each anchor, its end vertices included, to each
// of its handle ends.
void MarkSegment(const MarkerGroups& groups, const std::vector<MkRealPoint>& controls) {
  const size_t n = controls.size();
  for (size_t x = 0; x < n; ++x) {
    const MkRealPoint q = controls[x];
    const bool anchor = x % 3 == 0;
    if (x != 0 && x + 1 != n) groups.Point(q, anchor ? kKnots : kPoints);
    if (!anchor) continue;
    if (x > 0) groups.Line(q, controls[x - 1], kLinesToPoints);
    if (x + 1 < n) groups.Line(q, controls[x + 1], kLinesToPoints);
  }
}

}  // namespace

MkErr PointMarkersOfMesh(MkArtHandle mesh) {
  MkArtHandle top = nullptr;
  if (MkErr err = ArtCreate(kMkGroupArt, kMkPlaceAbove, mesh, &top)) return err;
  MarkerGroups groups;
  for (int g = 0; g < kGroupCount; ++g)
    if (MkErr err = ArtCreate(kMkGroupArt, kMkPlaceInsideOnTop, top, &groups.at[g])) return err;
  (void)ArtSetName(top, "MeshPoints");
  for (int g = 0; g < kGroupCount; ++g) (void)ArtSetName(groups.at[g], kMarkerGroups[g]);

  if (MkErr err = ForEachVertex(mesh, [&](MkMeshVertex vertex) { MarkVertex(groups, vertex); })) return err;
  std::vector<MkRealPoint> controls;
  return ForEachSegment(mesh, [&](MkMeshSegment segment) {
    if (GetSegmentControls(segment, &controls) == kMkNoErr) MarkSegment(groups, controls);
  });
}

MkErr MeshToPointMarkers() { return ForEachSelectedMesh(PointMarkersOfMesh); }

}  // namespace mkp
