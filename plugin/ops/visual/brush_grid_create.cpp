// Making the brush grid of a mesh.
//
// The node cells come from a temporary copy of the mesh: a grid line is put
// through the middle of every cell, then the interior lines the mesh had are
// removed, so that the copy's cells are the regions around the mesh's nodes
// (half a cell on each side, stopped by the border). Its non-node vertices
// are turned into knots so that every cell side is one segment.
#include <vector>

#include "mesh/mesh.h"
#include "mesh/segment_controls.h"
#include "mesh/segment_walk.h"
#include "ops/visual/brush_grid.h"
#include "ops/visual/outline_path.h"

namespace mkp {

namespace {

constexpr Outline kSizeOutline{0, 0, 0, 0.1f, true};
constexpr Outline kLineOutline{0, 0, 0, 0.5f, true};

// Creates a path inside `group` below its children with the anchors, closed
// or open. The first failing call's code; *path is the new path, if any.
MkErr CreatePathAtBottom(MkArtHandle group, const std::vector<MkPathAnchor>& anchors, bool closed,
                         MkArtHandle* path) {
  *path = nullptr;
  const int32_t count = int32_t(anchors.size());
  if (MkErr err = ArtCreate(kMkPathArt, kMkPlaceInsideOnBottom, group, path)) return err;
  if (MkErr err = PathSetAnchorCount(*path, count)) return err;
  if (MkErr err = PathSetAnchors(*path, 0, count, anchors.data())) return err;
  (void)PathSetClosed(*path, closed);
  return kMkNoErr;
}

MkErr AddStrokedPath(MkArtHandle group, const std::vector<MkPathAnchor>& anchors, const Outline& outline,
                     MkArtHandle* path) {
  if (MkErr err = CreatePathAtBottom(group, anchors, false, path)) return err;
  return SetOutlineStyle(*path, outline);
}

// A cell: filled with the colour, no stroke.
MkErr SetCellStyle(MkArtHandle path, const MkColor& colour) {
  MkPathStyle style{};
  if (MkErr err = PathGetStyle(path, &style)) return err;
  style.fillPaint = 1;
  style.fillColor = colour;
  style.strokePaint = 0;
  return PathSetStyle(path, style);
}

struct GridGroups {
  MkArtHandle grid = nullptr, sizeI = nullptr, sizeJ = nullptr, lines = nullptr, cells = nullptr;
};

GridGroups CreateGroups(MkArtHandle mesh) {
  GridGroups g;
  (void)ArtCreate(kMkGroupArt, kMkPlaceAbove, mesh, &g.grid);
  (void)ArtSetName(g.grid, "MeshGrid");
  (void)ArtSetAttributes(g.grid, kMkArtSelected, 1);
  for (MkArtHandle* child : {&g.sizeI, &g.sizeJ, &g.lines, &g.cells})
    (void)ArtCreate(kMkGroupArt, kMkPlaceInsideOnBottom, g.grid, child);
  return g;
}

// `count` one-anchor paths at p in the group: one made, the rest copies,
// each of the one before.
MkErr AddSizePaths(MkArtHandle group, int32_t count, MkRealPoint p) {
  MkArtHandle path = nullptr;
  if (MkErr err = AddStrokedPath(group, {RetractedAnchor(p)}, kSizeOutline, &path)) return err;
  for (int32_t k = 1; k < count; ++k) {
    MkArtHandle copy = nullptr;
    if (ArtDuplicate(path, kMkPlaceInsideOnBottom, group, &copy) == kMkNoErr && copy) path = copy;
  }
  return kMkNoErr;
}

bool EndsAtNode(MkMeshSegment segment) {
  ScopedVertex end;
  return SegmentGetEndVertex(segment, end.Out()) == kMkNoErr && VertexIsNode(end.Get());
}

// One path per piece between adjacent nodes, gathered along the segment walk.
MkErr AddLinePaths(MkArtHandle mesh, MkArtHandle group) {
  std::vector<MkRealPoint> piece, controls;
  MkErr status = kMkNoErr;
  const MkErr walk = ForEachSegment(mesh, [&](MkMeshSegment segment) {
    if (status != kMkNoErr) return;
    if (GetSegmentControls(segment, &controls) != kMkNoErr || controls.empty()) return;
    piece.insert(piece.end(), controls.begin() + (piece.empty() ? 0 : 1), controls.end());
    if (!EndsAtNode(segment)) return;
    MkArtHandle path = nullptr;
    status = AddStrokedPath(group, AnchorsFromControls(piece), kLineOutline, &path);
    piece.clear();
  });
  return walk ? walk : status;
}

// The copy's cells made the node cells of the mesh (iSize x jSize cells).
MkErr CutIntoNodeCells(MkArtHandle copy, int32_t iSize, int32_t jSize) {
  for (int32_t y = iSize - 1; y >= 0; --y)
    if (MkErr err = MeshInsertLineI(copy, MkReal(y) + 0.5f)) return err;
  for (int32_t x = jSize - 1; x >= 0; --x)
    if (MkErr err = MeshInsertLineJ(copy, MkReal(x) + 0.5f)) return err;
  for (int32_t r = iSize - 1; r >= 1; --r) (void)MeshDeleteLineAt(copy, MkReal(2 * r), 0.5f);
  for (int32_t s = jSize - 1; s >= 1; --s) (void)MeshDeleteLineAt(copy, 0.5f, MkReal(2 * s));
  return kMkNoErr;
}

// Each non-node vertex merged into the segment through it as a knot: its
// backward segment 0, reversed, ends at it.
void AllVerticesToKnots(MkArtHandle mesh) {
  (void)ForEachVertex(mesh, [](MkMeshVertex vertex) {
    if (VertexIsNode(vertex)) return;
    ScopedSegment backward;
    if (VertexGetSegment(vertex, 0, backward.Out()) != kMkNoErr) return;
    (void)SegmentReverse(backward.Get());
    (void)SegmentVertexToKnot(backward.Get());
  });
}

// Appends all controls but the last of segment k of node (i, j).
void AppendSide(MkArtHandle mesh, int32_t i, int32_t j, int32_t k, std::vector<MkRealPoint>* outline) {
  ScopedVertex node;
  if (MeshGetNode(mesh, i, j, node.Out()) != kMkNoErr) return;
  int32_t count = 0;
  (void)VertexSegmentCount(node.Get(), &count);
  if (k < 0) k += count;  // counted from the last segment
  ScopedSegment side;
  if (VertexGetSegment(node.Get(), k, side.Out()) != kMkNoErr) return;
  std::vector<MkRealPoint> controls;
  if (GetSegmentControls(side.Get(), &controls) != kMkNoErr || controls.empty()) return;
  outline->insert(outline->end(), controls.begin(), controls.end() - 1);
}

// The closed outline of the copy's cell (w, n): +I of node (w, n), +J of
// (w + 1, n), -I of (w + 1, n + 1), -J of (w, n + 1).
std::vector<MkPathAnchor> CellAnchors(MkArtHandle copy, int32_t w, int32_t n) {
  std::vector<MkRealPoint> q;
  AppendSide(copy, w, n, -2, &q);
  AppendSide(copy, w + 1, n, -1, &q);
  AppendSide(copy, w + 1, n + 1, 0, &q);
  AppendSide(copy, w, n + 1, w == 0 ? 0 : 1, &q);
  const size_t m = q.size() / 3;
  std::vector<MkPathAnchor> anchors(m);
  for (size_t j = 0; j < m; ++j)
    anchors[j] = MkPathAnchor{q[3 * j], j == 0 ? q[q.size() - 1] : q[3 * j - 1], q[3 * j + 1], 1};
  return anchors;
}

MkColor NodeColour(MkArtHandle mesh, int32_t i, int32_t j) {
  MkColor colour{};
  ScopedVertex node;
  if (MeshGetNode(mesh, i, j, node.Out()) == kMkNoErr) (void)VertexGetColor(node.Get(), &colour);
  return colour;
}

// The copy's pieces read once, in the order of its segment walk: rows[n][w]
// (row n of the copy from node w to w + 1), then columns[w][n], each as its
// controls from the smaller index. Once every vertex of the copy is a knot
// each piece is one segment; false when the walk does not give one segment
// per piece.
struct CopyPieces {
  int32_t iCells = 0, jCells = 0;
  std::vector<std::vector<MkRealPoint>> rows, columns;  // rows[n * iCells + w], columns[w * jCells + n]
  const std::vector<MkRealPoint>& Row(int32_t w, int32_t n) const { return rows[size_t(n) * iCells + w]; }
  const std::vector<MkRealPoint>& Column(int32_t w, int32_t n) const { return columns[size_t(w) * jCells + n]; }
};

bool ReadCopyPieces(MkArtHandle copy, CopyPieces* pieces) {
  int32_t iCells = 0, jCells = 0;
  if (MeshGetSize(copy, &iCells, &jCells) != kMkNoErr) return false;
  pieces->iCells = iCells;
  pieces->jCells = jCells;
  pieces->rows.resize(size_t(iCells) * (jCells + 1));
  pieces->columns.resize(size_t(iCells + 1) * jCells);
  size_t k = 0;
  bool whole = true;
  const MkErr walk = ForEachSegment(copy, [&](MkMeshSegment segment) {
    std::vector<MkRealPoint>* controls = k < pieces->rows.size() ? &pieces->rows[k]
                                         : k - pieces->rows.size() < pieces->columns.size()
                                             ? &pieces->columns[k - pieces->rows.size()]
                                             : nullptr;
    ++k;
    if (!controls || GetSegmentControls(segment, controls) != kMkNoErr || controls->empty()) whole = false;
  });
  return walk == kMkNoErr && whole && k == pieces->rows.size() + pieces->columns.size();
}

// Appends a piece's controls but the last, read forwards or backwards.
void AppendPiece(const std::vector<MkRealPoint>& controls, bool backwards, std::vector<MkRealPoint>* outline) {
  if (backwards)
    outline->insert(outline->end(), controls.rbegin(), controls.rend() - 1);
  else
    outline->insert(outline->end(), controls.begin(), controls.end() - 1);
}

// CellAnchors from the pieces read: the same sides, each the whole piece.
std::vector<MkPathAnchor> CellAnchors(const CopyPieces& copy, int32_t w, int32_t n, std::vector<MkRealPoint>* q) {
  q->clear();
  AppendPiece(copy.Row(w, n), false, q);
  AppendPiece(copy.Column(w + 1, n), false, q);
  AppendPiece(copy.Row(w, n + 1), true, q);
  AppendPiece(copy.Column(w, n), true, q);
  const size_t m = q->size() / 3;
  std::vector<MkPathAnchor> anchors(m);
  for (size_t j = 0; j < m; ++j)
    anchors[j] = MkPathAnchor{(*q)[3 * j], j == 0 ? q->back() : (*q)[3 * j - 1], (*q)[3 * j + 1], 1};
  return anchors;
}

MkErr AddCellPaths(MkArtHandle mesh, MkArtHandle copy, MkArtHandle group, int32_t iSize, int32_t jSize) {
  // Read along the walk, the copy's pieces are in memory order; read cell by
  // cell, each needs four nodes and four segments of its own.
  CopyPieces pieces;
  const bool read = ReadCopyPieces(copy, &pieces) && pieces.iCells == iSize + 1 && pieces.jCells == jSize + 1;
  std::vector<MkRealPoint> outline;
  for (int32_t n = 0; n <= jSize; ++n) {
    for (int32_t w = 0; w <= iSize; ++w) {
      const MkColor colour = NodeColour(mesh, w, n);
      MkArtHandle path = nullptr;
      const std::vector<MkPathAnchor> anchors = read ? CellAnchors(pieces, w, n, &outline) : CellAnchors(copy, w, n);
      if (MkErr err = CreatePathAtBottom(group, anchors, true, &path)) return err;
      if (MkErr err = SetCellStyle(path, colour)) return err;
    }
  }
  return kMkNoErr;
}

MkErr BrushGridOfMesh(MkArtHandle mesh, bool keepMesh) {
  const GridGroups g = CreateGroups(mesh);
  int32_t iSize = 0, jSize = 0;
  (void)MeshGetSize(mesh, &iSize, &jSize);
  MkRealPoint origin{};
  {
    ScopedVertex node;
    if (MeshGetNode(mesh, 0, 0, node.Out()) == kMkNoErr) (void)VertexGetPoint(node.Get(), &origin);
  }
  if (MkErr err = AddSizePaths(g.sizeI, iSize, origin)) return err;
  if (MkErr err = AddSizePaths(g.sizeJ, jSize, origin)) return err;
  if (MkErr err = AddLinePaths(mesh, g.lines)) return err;

  MkArtHandle copy = nullptr;
  (void)ArtDuplicate(mesh, kMkPlaceAbove, mesh, &copy);
  if (MkErr err = CutIntoNodeCells(copy, iSize, jSize)) return err;
  AllVerticesToKnots(copy);
  if (MkErr err = AddCellPaths(mesh, copy, g.cells, iSize, jSize)) return err;

  (void)ArtSetAttributes(mesh, kMkArtSelected, 0);
  (void)ArtDispose(copy);
  if (!keepMesh) (void)ArtDispose(mesh);
  return kMkNoErr;
}

}  // namespace

MkErr CreateBrushGrid(int32_t keepMesh) {
  ArtLookup meshes(kMkMeshArt);
  for (int32_t k = 0; k < meshes.Count(); ++k)
    if (MkErr err = BrushGridOfMesh(meshes[k], keepMesh != 0)) return err;
  return meshes.Error();
}

}  // namespace mkp
