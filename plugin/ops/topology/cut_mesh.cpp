// A cut makes two plain grids of the pieces' sizes directly above the source
// and copies the source into them node by node. A node copy takes the
// position, the colour and every handle the copy has, each direction
// addressed in its own vertex's numbering (a node on the cut line lacks one
// neighbour in each piece, so its numbers shift). A line copy then walks the
// grid line from the node to the next one segment by segment: the piece's
// plain segment receives the knots of the source segment plus one knot for
// the vertex ending it, takes over all its controls, and that last knot
// becomes a vertex with the source vertex's colour, after which the walk goes
// on past it. Knots stay knots, vertices stay vertices, at the same places
// with the same handles and colours.
#include "ops/topology/cut_mesh.h"

#include <optional>

#include "mesh/grid_directions.h"
#include "mesh/grid_tiles.h"
#include "mesh/mesh.h"
#include "mesh/vertex_colour.h"
#include "ops/topology/cut_mesh_strip.h"

namespace mkp {

namespace {

// The grid line a cut runs along: the column i = at, or the row j = at.
struct CutLine {
  bool column;
  int32_t at;
};

// A part of the source grid: iCells x jCells cells from source node (i0, j0),
// which is node (0, 0) of the piece made of it.
struct PieceSpan {
  int32_t i0, j0, iCells, jCells;
};

struct SourceGrid {
  MkArtHandle art;
  int32_t iSize, jSize;
};

// The cut line through the selected border node that decides: along I the
// border nodes (i, 0) and (i, jSize) are looked at, then along J (0, j) and
// (iSize, j); every later hit replaces the earlier one. Corners never count.
std::optional<CutLine> FindCutLine(const SourceGrid& source, MkMeshSelection selection) {
  auto selected = [&](int32_t i, int32_t j) {
    ScopedVertex node;
    MeshGetNode(source.art, i, j, node.Out());
    return node && SelectionContainsVertex(selection, node.Get());
  };
  std::optional<CutLine> cut;
  for (int32_t i = 1; i < source.iSize; ++i)
    if (selected(i, 0) || selected(i, source.jSize)) cut = CutLine{true, i};
  for (int32_t j = 1; j < source.jSize; ++j)
    if (selected(0, j) || selected(source.iSize, j)) cut = CutLine{false, j};
  return cut;
}

// The two pieces on either side of the cut line; its nodes belong to both.
void PieceSpans(const SourceGrid& source, const CutLine& cut, PieceSpan* first, PieceSpan* second) {
  if (cut.column) {
    *first = {0, 0, cut.at, source.jSize};
    *second = {cut.at, 0, source.iSize - cut.at, source.jSize};
  } else {
    *first = {0, 0, source.iSize, cut.at};
    *second = {0, cut.at, source.iSize, source.jSize - cut.at};
  }
}

// Position, colour and handles of node s (at sAt) onto node t (at tAt).
void CopyNode(MkMeshVertex s, const GridPosition& sAt, MkMeshVertex t, const GridPosition& tAt) {
  MkRealPoint point;
  if (VertexGetPoint(s, &point) == kMkNoErr) VertexSetPoint(t, point);
  MkColor color;
  if (VertexGetColor(s, &color) == kMkNoErr) VertexSetColor(t, color);
  int32_t count = 0;
  VertexSegmentCount(t, &count);
  for (int32_t m = 0; m < count; ++m) {
    MkRealPoint end;
    if (VertexGetHandle(s, sAt.IndexOf(tAt.DirectionOf(m)), &end) == kMkNoErr) VertexSetHandle(t, m, end);
  }
}

// The grid line from node s to its next node in direction d, onto the plain
// line from t. A step that fails ends the copy, so a broken walk cannot make
// the piece's line grow without end.
void CopyLine(MkMeshVertex s, const GridPosition& sAt, MkMeshVertex t, const GridPosition& tAt, GridDirection d) {
  ScopedSegment a, b;
  VertexGetSegment(s, sAt.IndexOf(d), a.Out());
  VertexGetSegment(t, tAt.IndexOf(d), b.Out());
  if (!a || !b) return;
  for (;;) {
    bool last, coloured;
    MkColor colour{};
    {
      ScopedVertex end;
      if (SegmentGetEndVertex(a.Get(), end.Out()) != kMkNoErr) return;
      last = VertexIsNode(end.Get());
      coloured = !last && VertexGetColor(end.Get(), &colour) == kMkNoErr;
    }
    int32_t knots = 0, controls = 0;
    SegmentCountKnots(a.Get(), &knots);
    // One knot more than a has when a ends at a vertex: it becomes that vertex.
    const int32_t n = knots + (last ? 0 : 1);
    if (n > 0) SegmentInsertKnots(b.Get(), 0, n);
    SegmentCountControls(a.Get(), &controls);
    for (int32_t x = 0; x < controls; ++x) {
      MkRealPoint control;
      if (SegmentGetControl(a.Get(), x, &control) == kMkNoErr) SegmentSetControl(b.Get(), x, control);
    }
    if (last) return;
    if (SegmentNext(a.Get()) != kMkNoErr || SegmentAtEnd(a.Get())) return;
    if (SegmentKnotToVertex(b.Get(), n - 1) != kMkNoErr) return;
    // Made from a knot, the vertex has the colour the piece shows there, in
    // which the far node is still the blank grid's: it takes its own back.
    if (coloured) SetEndVertexColour(b.Get(), colour);
    if (SegmentNext(b.Get()) != kMkNoErr || SegmentAtEnd(b.Get())) return;
  }
}

// Every node of the span onto the piece, each followed by its lines along +I
// and +J that stay inside the span. Whatever two steps both write (a node's
// position and the handle ends at it) they write from the same source value,
// so the order is free: in tiles, as each step reads and writes a node with
// both its row and its column pieces.
void FillPiece(const SourceGrid& source, MkArtHandle piece, const PieceSpan& span) {
  ForEachInTiles(span.iCells, span.jCells, [&](int32_t k, int32_t l) {
    const GridPosition sAt{span.i0 + k, span.j0 + l, source.iSize, source.jSize};
    const GridPosition tAt{k, l, span.iCells, span.jCells};
    ScopedVertex s, t;
    MeshGetNode(source.art, sAt.i, sAt.j, s.Out());
    MeshGetNode(piece, k, l, t.Out());
    if (!s || !t) return;
    CopyNode(s.Get(), sAt, t.Get(), tAt);
    if (k < span.iCells) CopyLine(s.Get(), sAt, t.Get(), tAt, GridDirection::kPlusI);
    if (l < span.jCells) CopyLine(s.Get(), sAt, t.Get(), tAt, GridDirection::kPlusJ);
  });
}

// A new plain mesh of the span's size directly above the source, or null.
MkArtHandle MakePiece(MkArtHandle source, const PieceSpan& span) {
  MkArtHandle piece = nullptr;
  if (ArtCreate(kMkMeshArt, kMkPlaceAbove, source, &piece) != kMkNoErr || !piece) return nullptr;
  if (MeshInitGrid(piece, span.iCells, span.jCells) != kMkNoErr) {
    ArtDispose(piece);
    return nullptr;
  }
  return piece;
}

// The cut, when the selection names a cut line; false when it does not.
// Should a piece not be made, the source stays as it was: it is never
// removed without both pieces standing in for it.
bool CutAlongSelectedNode(MkArtHandle art, bool keepSource) {
  MeshStart start(art);
  if (start.Error() != kMkNoErr) return false;
  if (SelectionHasNone(start.Selection()) || SelectionHasAll(start.Selection())) return false;
  const SourceGrid source{art, start.ISize(), start.JSize()};
  const std::optional<CutLine> cut = FindCutLine(source, start.Selection());
  if (!cut) return false;

  PieceSpan firstSpan, secondSpan;
  PieceSpans(source, *cut, &firstSpan, &secondSpan);
  const MkArtHandle first = MakePiece(art, firstSpan);
  const MkArtHandle second = MakePiece(art, secondSpan);
  if (!first || !second) {
    if (first) ArtDispose(first);
    if (second) ArtDispose(second);
    return true;
  }
  FillPiece(source, first, firstSpan);
  FillPiece(source, second, secondSpan);

  ArtSetAttributes(art, kMkArtSelected, 0);
  ArtSetAttributes(first, kMkArtSelected, 1);
  ArtSetAttributes(second, kMkArtSelected, 1);
  if (!keepSource) ArtDispose(art);
  return true;
}

}  // namespace

MkErr CutMesh(int32_t keepSource) {
  return WithSingleMesh([&](MkArtHandle mesh) {
    if (!CutAlongSelectedNode(mesh, keepSource != 0)) InsertLineThroughVertices(mesh);
    return kMkNoErr;
  });
}

}  // namespace mkp
