// Laying a line of nodes along a path.
//
// The path is first made ready (along_path_pieces.h): it ends with at least
// as many anchors as the line has nodes, and node k of the line, counted
// from the end the laying starts at, is mapped to anchor map[k]. Two passes
// over the line follow, each from that start node along the direction of
// travel:
//  1. each node moves onto its anchor with all its handle ends, and the
//     stretch to the next node becomes one plain segment (the non-node
//     vertices on it turn into knots, then every knot goes; their colours
//     are lost);
//  2. each segment gets the path's anchors strictly between its nodes'
//     anchors as knots and every handle end of the path between them, so it
//     traces that stretch of the path exactly.
// The path is then deleted and the line's nodes selected. Aligning the
// handles turns the handles across the line perpendicular to it, gives them
// a third of the distance to the neighbouring lines, and flips the nodes
// whose cross handles point to the side fewer nodes point to.
#include "ops/handles/align_segments_along_path.h"

#include <optional>
#include <vector>

#include "mesh/angles.h"
#include "mesh/axis_segments.h"
#include "mesh/line_walk.h"
#include "mesh/mesh.h"
#include "ops/handles/along_path_pieces.h"
#include "ops/handles/apply_handle_preset.h"
#include "ops/handles/right_angle_handles.h"
#include "ops/selection/grid_region.h"

namespace mkp {

namespace {


// The selected line: a row (along I) or a column (along J) and the
// positions of its end nodes along it, first < last.
struct NodeLine {
  GridLine grid;
  int32_t first, last;
  int32_t across;  // the largest index across the line: jSize for a row, iSize for a column

  int32_t Count() const { return last - first + 1; }
  bool IsRow() const { return grid.along == kMkAxisI; }
};

// The box as a line of at least two nodes; false for a block, a single node
// or nothing.
bool LineOfBox(const SelectionBox& box, const MeshStart& start, NodeLine* line) {
  if (box.Empty()) return false;
  if (box.jMin == box.jMax && box.iMax > box.iMin) {
    *line = {Row(box.jMin), box.iMin, box.iMax, start.JSize()};
    return true;
  }
  if (box.iMin == box.iMax && box.jMax > box.jMin) {
    *line = {Column(box.iMin), box.jMin, box.jMax, start.ISize()};
    return true;
  }
  return false;
}

// Where the laying starts and which way it walks along the line.
struct Travel {
  int32_t start;  // position of the start node along the line
  int32_t side;   // kMkSideForward towards the larger index, else kMkSideBackward
};

MkRealPoint NodePoint(MkArtHandle mesh, GridLine line, int32_t at) {
  ScopedVertex node;
  MkRealPoint point{};
  if (LineNode(mesh, line, at, node.Out()) == kMkNoErr) VertexGetPoint(node.Get(), &point);
  return point;
}

// The path's first anchor goes to the line's first node unless its ends lie
// nearer the opposite line ends (strictly); reverse turns it round again.
Travel ChooseTravel(MkArtHandle mesh, const NodeLine& line, const MkRealPoint& pathFirst,
                    const MkRealPoint& pathLast, bool reverse) {
  const MkRealPoint q0 = NodePoint(mesh, line.grid, line.first), q1 = NodePoint(mesh, line.grid, line.last);
  const MkReal crossed = PointDistance(q0, pathLast) + PointDistance(q1, pathFirst);
  const MkReal straight = PointDistance(q0, pathFirst) + PointDistance(q1, pathLast);
  bool forward = !(crossed < straight);
  if (reverse) forward = !forward;
  return forward ? Travel{line.first, kMkSideForward} : Travel{line.last, kMkSideBackward};
}

// Moves a node onto a point; the ends of all its handles move with it.
void MoveNode(MkMeshVertex node, const MkRealPoint& to) {
  MkRealPoint from{}, shift{};
  VertexGetPoint(node, &from);
  PointSubtract(to, from, &shift);
  VertexSetPoint(node, to);
  int32_t count = 0;
  VertexSegmentCount(node, &count);
  for (int32_t k = 0; k < count; ++k) {
    MkRealPoint end{}, moved{};
    if (VertexGetHandle(node, k, &end) != kMkNoErr) continue;
    PointAdd(end, shift, &moved);
    VertexSetHandle(node, k, moved);
  }
}

// The node's segment along the line in the direction of travel.
void TravelSegment(MkMeshVertex node, int32_t along, int32_t side, ScopedSegment* segment) {
  int32_t k = -1;
  VertexSegmentIndex(node, along, side, &k);
  VertexGetSegment(node, k, segment->Out());
}

bool EndIsNode(MkMeshSegment segment) {
  ScopedVertex end;
  return SegmentGetEndVertex(segment, end.Out()) == kMkNoErr && VertexIsNode(end.Get());
}

// The segment absorbs every non-node vertex up to the next node, then loses
// all its knots: one plain segment from node to node.
void MergeToNextNode(MkMeshSegment segment) {
  while (!EndIsNode(segment))
    if (SegmentVertexToKnot(segment) != kMkNoErr) break;  // nothing absorbed: it would never end
  int32_t knots = 0;
  SegmentCountKnots(segment, &knots);
  if (knots > 0) SegmentDeleteKnots(segment, 0, knots);
}

// First pass: every node of the line onto its anchor, plain segments between.
void LayNodes(MkArtHandle mesh, const NodeLine& line, const Travel& travel, const std::vector<MkPathAnchor>& anchors,
              const std::vector<int32_t>& map) {
  ScopedVertex node;
  LineNode(mesh, line.grid, travel.start, node.Out());
  MoveNode(node.Get(), anchors[size_t(map[0])].p);
  for (size_t k = 0; k + 1 < map.size(); ++k) {
    ScopedSegment segment;
    TravelSegment(node.Get(), line.grid.along, travel.side, &segment);
    MergeToNextNode(segment.Get());
    SegmentGetEndVertex(segment.Get(), node.Out());
    MoveNode(node.Get(), anchors[size_t(map[k + 1])].p);
  }
}

// The segment from the node at anchor a to the node at anchor b traces the
// path between them: the q anchors strictly between become its knots, and
// every handle end is the path's. Its end anchors are the nodes, already on
// anchors a and b.
void CopyPathStretch(MkMeshSegment segment, const std::vector<MkPathAnchor>& anchors, int32_t a, int32_t b) {
  if (b <= a) return;  // no stretch of path to copy
  const int32_t q = b - a - 1;
  if (q > 0) SegmentInsertKnots(segment, 0, q);
  SegmentSetControl(segment, 1, anchors[size_t(a)].out);
  for (int32_t e = 1; e <= q; ++e) {
    const MkPathAnchor& knot = anchors[size_t(a + e)];
    SegmentSetControl(segment, 3 * e - 1, knot.in);
    SegmentSetControl(segment, 3 * e, knot.p);
    SegmentSetControl(segment, 3 * e + 1, knot.out);
  }
  SegmentSetControl(segment, 3 * q + 2, anchors[size_t(b)].in);
}

// Second pass: every segment of the line takes its stretch of the path.
void ShapeSegments(MkArtHandle mesh, const NodeLine& line, const Travel& travel,
                   const std::vector<MkPathAnchor>& anchors, const std::vector<int32_t>& map) {
  ScopedVertex node;
  LineNode(mesh, line.grid, travel.start, node.Out());
  for (size_t k = 0; k + 1 < map.size(); ++k) {
    ScopedSegment segment;
    TravelSegment(node.Get(), line.grid.along, travel.side, &segment);
    CopyPathStretch(segment.Get(), anchors, map[k], map[k + 1]);
    SegmentGetEndVertex(segment.Get(), node.Out());
  }
}

void SelectNode(MkArtHandle mesh, MkMeshSelection selection, GridLine line, int32_t at) {
  ScopedVertex node;
  if (LineNode(mesh, line, at, node.Out()) == kMkNoErr) SelectionSelectVertex(selection, node.Get(), true);
}

// The per-mesh step of the region-vertex selection, nodes and other vertices
// alike: every vertex on the grid lines inside the region the selected
// points span ends selected, nothing else.
void SelectRegionOfMesh(MkArtHandle mesh) {
  ReselectRegion(mesh, false, [mesh](MkMeshSelection selection, const GridRegion& region) {
    const SelectionBox& box = region.box;
    for (int32_t i = box.iMin; i <= box.iMax; ++i) SelectLine(mesh, selection, Column(i), box.jMin, box.jMax, false);
    for (int32_t j = box.jMin; j <= box.jMax; ++j) SelectLine(mesh, selection, Row(j), box.iMin, box.iMax, false);
  });
}

// The handles across the line: perpendicular to it, a third of the chord to
// the neighbouring lines, and all on one side, the side most nodes chose.
// selection holds the line's nodes.
void AlignHandlesAcross(MkArtHandle mesh, const NodeLine& line, MkMeshSelection selection) {
  const bool row = line.IsRow();
  RightAngleMeshHandles(mesh, row ? 1 : 0, row ? 0 : 1);

  // The neighbouring lines join the region through one node each.
  const int32_t index = line.grid.index;
  if (index >= 1) SelectNode(mesh, selection, GridLine{line.grid.along, index - 1}, line.first);
  if (index + 1 <= line.across) SelectNode(mesh, selection, GridLine{line.grid.along, index + 1}, line.first);
  SelectRegionOfMesh(mesh);
  SetHandlesToThird(mesh, 1, row ? 0 : 1, row ? 1 : 0);

  std::vector<int32_t> noted;
  int32_t ones = 0;
  for (int32_t at = line.first; at <= line.last; ++at) {
    ScopedVertex node;
    LineNode(mesh, line.grid, at, node.Out());
    noted.push_back(NodeAxisOrientation(node.Get()));
    ones += noted.back();
  }
  const int32_t majority = ones > int32_t(noted.size()) - ones ? 1 : 0;

  ArtSetAttributes(mesh, kMkArtSelected, 0);
  {
    ScopedSelection fresh;
    MeshGetSelection(mesh, fresh.Out());
    SelectNode(mesh, fresh.Get(), line.grid, line.first);
    SelectNode(mesh, fresh.Get(), line.grid, line.last);
  }
  SelectRegionOfMesh(mesh);

  for (int32_t at = line.first; at <= line.last; ++at) {
    if (noted[size_t(at - line.first)] == majority) continue;
    ScopedVertex node;
    LineNode(mesh, line.grid, at, node.Out());
    FlipNodeHandles(node.Get(), row ? 0 : 1, row ? 1 : 0);
  }
}

MkErr LayLineAlongPath(MkArtHandle mesh, MkArtHandle path, bool reverse, bool alignHandles) {
  MeshStart start(mesh);
  if (start.Error() != kMkNoErr) return start.Error();
  NodeLine line{};
  if (!LineOfBox(ComputeSelectionBox(mesh, start), start, &line)) return kMkNoErr;
  int32_t m = 0;
  PathGetAnchorCount(path, &m);
  if (m < 2) return kMkNoErr;
  std::vector<MkPathAnchor> anchors(static_cast<size_t>(m));
  if (PathGetAnchors(path, 0, m, anchors.data()) != kMkNoErr) return kMkNoErr;

  const Travel travel = ChooseTravel(mesh, line, anchors.front().p, anchors.back().p, reverse);
  GiveStraightPiecesHandles(&anchors);
  PathSetAnchors(path, 0, m, anchors.data());
  const int32_t n = line.Count();
  if (m < n) SplitPathPieces(path, SplitCounts(n - 1, m - 1));

  PathGetAnchorCount(path, &m);
  if (m < n) return kMkNoErr;  // the host refused a cut: not an anchor for every node
  anchors.assign(size_t(m), MkPathAnchor{});
  if (PathGetAnchors(path, 0, m, anchors.data()) != kMkNoErr) return kMkNoErr;
  const std::vector<int32_t> map = AnchorMap(m, n);
  LayNodes(mesh, line, travel, anchors, map);
  ShapeSegments(mesh, line, travel, anchors, map);
  ArtDispose(path);

  ScopedSelection selection;
  MeshGetSelection(mesh, selection.Out());
  for (int32_t at = line.first; at <= line.last; ++at) SelectNode(mesh, selection.Get(), line.grid, at);
  if (alignHandles) AlignHandlesAcross(mesh, line, selection.Get());
  return kMkNoErr;
}

// The direction of one axis at a node: its forward handle's angle, else its
// backward handle's plus pi, within -pi .. pi.
MkReal AxisAngle(MkMeshVertex node, const MkRealPoint& anchor, const AxisSegments& segments, int32_t axis) {
  const bool forward = segments.Has(axis, kMkSideForward);
  MkRealPoint end = anchor;
  VertexGetHandle(node, segments.At(axis, forward ? kMkSideForward : kMkSideBackward), &end);
  MkReal theta = forward ? PointAngle(anchor, end) : MkReal(PointAngle(anchor, end) + kPi);
  if (theta > kPi) theta -= kTwoPi;
  return theta;
}

bool OnAxis(const AxisSegments& segments, int32_t axis, int32_t k) {
  return k == segments.At(axis, kMkSideForward) || k == segments.At(axis, kMkSideBackward);
}

}  // namespace

int32_t NodeAxisOrientation(MkMeshVertex node) {
  const AxisSegments segments = GetAxisSegments(node);
  for (int32_t axis : {kMkAxisI, kMkAxisJ})
    if (!segments.Has(axis, kMkSideForward) && !segments.Has(axis, kMkSideBackward)) return 0;
  MkRealPoint anchor{};
  VertexGetPoint(node, &anchor);
  const MkReal thetaI = AxisAngle(node, anchor, segments, kMkAxisI);
  const MkReal thetaJ = AxisAngle(node, anchor, segments, kMkAxisJ);
  return WrapDifference(thetaJ - thetaI) < 0 ? 1 : 0;
}

void FlipNodeHandles(MkMeshVertex node, int32_t flipI, int32_t flipJ) {
  const AxisSegments segments = GetAxisSegments(node);
  MkRealPoint anchor{};
  VertexGetPoint(node, &anchor);
  int32_t count = 0;
  VertexSegmentCount(node, &count);
  for (int32_t k = 0; k < count; ++k) {
    if (flipI && !flipJ && !OnAxis(segments, kMkAxisI, k)) continue;
    if (!flipI && flipJ && !OnAxis(segments, kMkAxisJ, k)) continue;
    MkRealPoint end{};
    if (VertexGetHandle(node, k, &end) != kMkNoErr) continue;
    const MkReal length = PointDistance(anchor, end);
    const MkReal angle = PointAngle(anchor, end);
    MkRealPoint offset{}, flipped{};
    PointPolar(length, MkReal(angle + kPi), &offset);
    PointAdd(anchor, offset, &flipped);
    VertexSetHandle(node, k, flipped);
  }
}

MkErr AlignSegmentsAlongPath(int32_t reverse, int32_t alignHandles) {
  // Declared meshes first so that the path list, obtained first, is also
  // disposed first.
  std::optional<ArtLookup> meshes, paths;
  paths.emplace(kMkPathArt);
  if (paths->Error() != kMkNoErr) return paths->Error();
  meshes.emplace(kMkMeshArt);
  if (meshes->Error() != kMkNoErr) return meshes->Error();
  if (paths->Count() != 1 || meshes->Count() != 1) return kMkNoErr;
  return LayLineAlongPath((*meshes)[0], (*paths)[0], reverse != 0, alignHandles != 0);
}

}  // namespace mkp
