// Node smoothing. The geometry of a pair is SmoothHandlePair: both handles
// turn onto one line perpendicular to the bisector of their angles, so a pair
// already opposite keeps its directions.
#include "ops/handles/smooth_nodes.h"

#include <initializer_list>

#include "mesh/axis_segments.h"
#include "mesh/mesh.h"
#include "ops/handles/right_angle_handles.h"

namespace mkp {

namespace {

// The handles of vertex along its segments k0 and k1 made opposite; the pair
// is marked smooth through k0.
void SmoothPair(MkMeshVertex vertex, int32_t k0, int32_t k1) {
  MkRealPoint anchor{};
  VertexGetPoint(vertex, &anchor);
  MkRealPoint a = anchor, b = anchor;
  VertexGetHandle(vertex, k0, &a);
  VertexGetHandle(vertex, k1, &b);
  SmoothHandlePair(anchor, &a, &b);
  VertexSetHandle(vertex, k0, a);
  VertexSetHandle(vertex, k1, b);
  VertexSetSmooth(vertex, k0, true);
}

void SmoothAxisPairs(MkMeshVertex vertex, int32_t smoothI, int32_t smoothJ) {
  const AxisSegments segments = GetAxisSegments(vertex);
  if (smoothI && segments.HasPair(kMkAxisI))
    SmoothPair(vertex, segments.At(kMkAxisI, kMkSideForward), segments.At(kMkAxisI, kMkSideBackward));
  if (smoothJ && segments.HasPair(kMkAxisJ))
    SmoothPair(vertex, segments.At(kMkAxisJ, kMkSideForward), segments.At(kMkAxisJ, kMkSideBackward));
}

// A corner node has exactly two segments, one I and one J: 0 and 1.
void SmoothSelectedCorners(MkArtHandle mesh, const MeshStart& start) {
  for (int32_t i : {0, start.ISize()}) {
    for (int32_t j : {0, start.JSize()}) {
      ScopedVertex node;
      MeshGetNode(mesh, i, j, node.Out());
      if (node && SelectionContainsVertex(start.Selection(), node.Get())) SmoothPair(node.Get(), 0, 1);
    }
  }
}

}  // namespace

MkErr SmoothNodesOfMesh(MkArtHandle mesh, int32_t smoothI, int32_t smoothJ, int32_t smoothCorners) {
  MeshStart start(mesh);
  if (start.Error() != kMkNoErr || SelectionIsEmpty(start.Selection())) return kMkNoErr;
  if (smoothI || smoothJ) {
    ForEachVertex(mesh, [&](MkMeshVertex vertex) {
      if (SelectionContainsVertex(start.Selection(), vertex)) SmoothAxisPairs(vertex, smoothI, smoothJ);
    });
  }
  if (smoothCorners) SmoothSelectedCorners(mesh, start);
  return kMkNoErr;
}

MkErr SmoothMeshNodes(int32_t smoothI, int32_t smoothJ, int32_t smoothCorners) {
  return ForEachSelectedMesh(
      [&](MkArtHandle mesh) { return SmoothNodesOfMesh(mesh, smoothI, smoothJ, smoothCorners); });
}

}  // namespace mkp
