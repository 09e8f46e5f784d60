// A new grid line through a strip in three moves. Each long side of the
// chosen cell is read into side anchors (every anchor with its handle ends
// and what it is: a fixed point, a vertex or a knot) and flattened to one
// plain segment between its two nodes, so the grid line can be inserted
// across the cell with no side vertex in the way. Each side is then rebuilt
// from its anchors in two parts split at its first selected vertex: the new
// node takes that vertex's place, handles and colour, every knot is written
// back as a knot, and the other vertices are made again from their knots with
// their own colours. Last, the segment joining the two new nodes is made
// straight.
#include "ops/topology/cut_mesh_strip.h"

#include <optional>
#include <vector>

#include "mesh/grid_directions.h"
#include "mesh/mesh.h"

namespace mkp {

namespace {

enum AnchorKind : int32_t {
  kFixedAnchor = 0,   // a node at either end of the side, or its cut point
  kVertexAnchor = 1,  // any other non-node vertex
  kKnotAnchor = 2,
};

struct SideAnchor {
  MkRealPoint at{}, in{}, out{};
  int32_t kind = kFixedAnchor;
  // A vertex's own colour (the cut point's and the other vertices'), given
  // back to the node or vertex that stands in for it once the side is rebuilt.
  MkColor colour{};
  bool coloured = false;
};

// One long side of a cell: its anchors from the start node to the end node,
// and the index of its cut point (its first selected non-node vertex).
struct Side {
  std::vector<SideAnchor> anchors;
  int32_t cut = -1;
  int32_t End() const { return int32_t(anchors.size()) - 1; }
};

// Where the cells of a strip run: along I (one cell across J) or along J.
// Side s of cell `at` is the grid line j = s (along I) or i = s (along J)
// from node `at` to node `at` + 1.
struct StripCell {
  bool alongI;
  int32_t at;
  int32_t iSize, jSize;

  GridPosition Node(int32_t along, int32_t side) const {
    return alongI ? GridPosition{along, side, iSize, jSize} : GridPosition{side, along, iSize, jSize};
  }
  GridDirection Along() const { return alongI ? GridDirection::kPlusI : GridDirection::kPlusJ; }
  GridDirection Across() const { return alongI ? GridDirection::kPlusJ : GridDirection::kPlusI; }
  // The same cell of the strip after a line was inserted across it.
  StripCell Grown() const {
    return alongI ? StripCell{true, at, iSize + 1, jSize} : StripCell{false, at, iSize, jSize + 1};
  }
};

// The segment leaving the node at `from` in direction d.
void SegmentFrom(MkArtHandle mesh, const GridPosition& from, GridDirection d, ScopedSegment* segment) {
  ScopedVertex node;
  MeshGetNode(mesh, from.i, from.j, node.Out());
  if (node) VertexGetSegment(node.Get(), from.IndexOf(d), segment->Out());
}

// visit(segment, end vertex, end is a node) for each segment of the grid
// line from the node at `from` in direction d up to the next node; each next
// segment leaves the reached vertex forwards (index 1). visit returns false
// to stop early.
template <class Visit>
void WalkSide(MkArtHandle mesh, const GridPosition& from, GridDirection d, Visit&& visit) {
  ScopedSegment segment;
  SegmentFrom(mesh, from, d, &segment);
  while (segment) {
    ScopedVertex end;
    if (SegmentGetEndVertex(segment.Get(), end.Out()) != kMkNoErr) return;
    const bool isNode = VertexIsNode(end.Get());
    if (!visit(segment.Get(), end.Get(), isNode) || isNode) return;
    VertexGetSegment(end.Get(), 1, segment.Out());
  }
}

// The number of anchors of a side, and whether a non-node vertex on it is selected.
struct SideScan {
  int32_t anchors = 1;
  bool selectedVertex = false;
};

SideScan ScanSide(MkArtHandle mesh, MkMeshSelection selection, const GridPosition& from, GridDirection d) {
  SideScan scan;
  WalkSide(mesh, from, d, [&](MkMeshSegment segment, MkMeshVertex end, bool isNode) {
    int32_t knots = 0;
    SegmentCountKnots(segment, &knots);
    scan.anchors += knots + 1;
    if (!isNode && SelectionContainsVertex(selection, end)) scan.selectedVertex = true;
    return true;
  });
  return scan;
}

// The first cell both of whose long sides hold a selected non-node vertex:
// along I when the strip is one cell high, else along J when it is one wide.
std::optional<StripCell> ChooseCell(MkArtHandle mesh, MkMeshSelection selection, int32_t iSize, int32_t jSize) {
  for (const bool alongI : {true, false}) {
    if ((alongI ? jSize : iSize) != 1) continue;
    const int32_t cells = alongI ? iSize : jSize;
    for (int32_t a = 0; a < cells; ++a) {
      const StripCell cell{alongI, a, iSize, jSize};
      if (ScanSide(mesh, selection, cell.Node(a, 0), cell.Along()).selectedVertex &&
          ScanSide(mesh, selection, cell.Node(a, 1), cell.Along()).selectedVertex)
        return cell;
    }
  }
  return std::nullopt;
}

MkRealPoint Control(MkMeshSegment segment, int32_t index) {
  MkRealPoint point{};
  SegmentGetControl(segment, index, &point);
  return point;
}

// Side s of the cell read into side anchors. The end anchor of one segment
// and the start anchor of the next are one entry: its point and in-handle
// from the first, its out-handle from the second.
Side CaptureSide(MkArtHandle mesh, MkMeshSelection selection, const StripCell& cell, int32_t s) {
  const GridPosition from = cell.Node(cell.at, s);
  Side side;
  side.anchors.resize(size_t(ScanSide(mesh, selection, from, cell.Along()).anchors));
  int32_t index = 0;
  bool first = true;
  WalkSide(mesh, from, cell.Along(), [&](MkMeshSegment segment, MkMeshVertex end, bool isNode) {
    int32_t knots = 0;
    SegmentCountKnots(segment, &knots);
    if (index + knots + 1 > side.End()) return false;
    if (first) side.anchors[0].at = Control(segment, 0);
    first = false;
    side.anchors[index].out = Control(segment, 1);
    for (int32_t e = 1; e <= knots + 1; ++e) {
      SideAnchor& anchor = side.anchors[index + e];
      anchor.at = Control(segment, 3 * e);
      anchor.in = Control(segment, 3 * e - 1);
      if (e <= knots) {
        anchor.out = Control(segment, 3 * e + 1);
        anchor.kind = kKnotAnchor;
      }
    }
    index += knots + 1;
    SideAnchor& reached = side.anchors[index];
    if (!isNode) reached.coloured = VertexGetColor(end, &reached.colour) == kMkNoErr;
    if (isNode) {
      reached.kind = kFixedAnchor;
    } else if (side.cut < 0 && SelectionContainsVertex(selection, end)) {
      reached.kind = kFixedAnchor;
      side.cut = index;
    } else {
      reached.kind = kVertexAnchor;
    }
    return true;
  });
  return side;
}

// Side s becomes one plain segment between its nodes: its vertices become
// knots, then the knots go.
void FlattenSide(MkArtHandle mesh, const StripCell& cell, int32_t s) {
  ScopedSegment segment;
  SegmentFrom(mesh, cell.Node(cell.at, s), cell.Along(), &segment);
  if (!segment) return;
  for (;;) {
    ScopedVertex end;
    if (SegmentGetEndVertex(segment.Get(), end.Out()) != kMkNoErr || VertexIsNode(end.Get())) break;
    if (SegmentVertexToKnot(segment.Get()) != kMkNoErr) break;
  }
  int32_t knots = 0;
  SegmentCountKnots(segment.Get(), &knots);
  if (knots > 0) SegmentDeleteKnots(segment.Get(), 0, knots);
}

// One part of a rebuilt side: the plain segment leaving the node at `from`
// gets the n anchors after entry `first` as knots, and the part's end anchor
// (entry first + n + 1) with its in-handle.
void RebuildPart(MkArtHandle mesh, const GridPosition& from, GridDirection d, const Side& side, int32_t first,
                 int32_t n) {
  ScopedSegment segment;
  SegmentFrom(mesh, from, d, &segment);
  if (!segment) return;
  if (n > 0) SegmentInsertKnots(segment.Get(), 0, n);
  int32_t index = first;
  for (int32_t e = 0; e <= n + 1; ++e) {
    const SideAnchor& anchor = side.anchors[size_t(index)];
    if (e > 0) {
      SegmentSetControl(segment.Get(), 3 * e, anchor.at);
      SegmentSetControl(segment.Get(), 3 * e - 1, anchor.in);
    }
    if (e < n + 1) {
      SegmentSetControl(segment.Get(), 3 * e + 1, anchor.out);
      ++index;
    }
  }
}

// The knots of a rebuilt part that stand for former vertices become vertices
// again, each with its former colour, walking on past each new one.
void RestoreVertices(MkArtHandle mesh, const GridPosition& from, GridDirection d, const Side& side, int32_t first,
                     int32_t n) {
  ScopedSegment segment;
  SegmentFrom(mesh, from, d, &segment);
  int32_t previous = first;
  for (int32_t index = first + 1; segment && index <= first + n; ++index) {
    if (side.anchors[size_t(index)].kind != kVertexAnchor) continue;
    if (SegmentKnotToVertex(segment.Get(), index - previous - 1) != kMkNoErr) return;
    ScopedVertex made;
    if (SegmentGetEndVertex(segment.Get(), made.Out()) != kMkNoErr) return;
    const SideAnchor& anchor = side.anchors[size_t(index)];
    if (anchor.coloured) VertexSetColor(made.Get(), anchor.colour);
    VertexGetSegment(made.Get(), 1, segment.Out());
    previous = index;
  }
}

// The new node of side s stands where the side's cut point was and takes its
// colour, as the other vertices of the side keep theirs.
void ColourNewNode(MkArtHandle mesh, const StripCell& grown, const Side& side, int32_t s) {
  const SideAnchor& cutPoint = side.anchors[size_t(side.cut)];
  if (!cutPoint.coloured) return;
  const GridPosition at = grown.Node(grown.at + 1, s);
  ScopedVertex node;
  if (MeshGetNode(mesh, at.i, at.j, node.Out()) == kMkNoErr) VertexSetColor(node.Get(), cutPoint.colour);
}

// The segment between the two new nodes becomes straight, its handle ends a
// third of the chord from their anchors.
void StraightenNewLine(MkArtHandle mesh, const StripCell& grown) {
  ScopedSegment segment;
  SegmentFrom(mesh, grown.Node(grown.at + 1, 0), grown.Across(), &segment);
  if (!segment) return;
  int32_t knots = 0;
  SegmentCountKnots(segment.Get(), &knots);
  if (knots > 0) SegmentDeleteKnots(segment.Get(), 0, knots);
  const MkRealPoint p0 = Control(segment.Get(), 0), p1 = Control(segment.Get(), 3);
  MkRealPoint near0, near1;
  PointInterpolate(p1, p0, 1.0f / 3.0f, &near0);
  PointInterpolate(p0, p1, 1.0f / 3.0f, &near1);
  SegmentSetControl(segment.Get(), 1, near0);
  SegmentSetControl(segment.Get(), 2, near1);
}

}  // namespace

MkErr InsertLineThroughVertices(MkArtHandle mesh) {
  int32_t iSize = 0, jSize = 0;
  MeshGetSize(mesh, &iSize, &jSize);
  if (iSize > 1 && jSize > 1) return kMkNoErr;
  ScopedSelection selection;
  MeshGetSelection(mesh, selection.Out());
  if (!selection || SelectionHasAll(selection.Get())) return kMkNoErr;
  const std::optional<StripCell> cell = ChooseCell(mesh, selection.Get(), iSize, jSize);
  if (!cell) return kMkNoErr;

  Side sides[2] = {CaptureSide(mesh, selection.Get(), *cell, 0), CaptureSide(mesh, selection.Get(), *cell, 1)};
  for (const Side& side : sides)
    if (side.cut < 0) return kMkNoErr;
  for (int32_t s = 0; s < 2; ++s) FlattenSide(mesh, *cell, s);

  const MkReal at = MkReal(cell->at) + 0.5f;
  if (cell->alongI)
    MeshInsertLineI(mesh, at);
  else
    MeshInsertLineJ(mesh, at);

  // Part 0 runs from the side's start node to the new node, part 1 from the
  // new node to the end node.
  const StripCell grown = cell->Grown();
  for (int32_t s = 0; s < 2; ++s) {
    const Side& side = sides[s];
    RebuildPart(mesh, grown.Node(grown.at, s), grown.Along(), side, 0, side.cut - 1);
    RebuildPart(mesh, grown.Node(grown.at + 1, s), grown.Along(), side, side.cut, side.End() - side.cut - 1);
  }
  for (int32_t s = 0; s < 2; ++s) {
    const Side& side = sides[s];
    RestoreVertices(mesh, grown.Node(grown.at, s), grown.Along(), side, 0, side.cut - 1);
    RestoreVertices(mesh, grown.Node(grown.at + 1, s), grown.Along(), side, side.cut, side.End() - side.cut - 1);
    ColourNewNode(mesh, grown, side, s);
  }
  StraightenNewLine(mesh, grown);

  ArtSetAttributes(mesh, kMkArtSelected, 1);
  return kMkNoErr;
}

}  // namespace mkp
