// The joined grid is U x (V1 + V2 + e) cells. Node (u, v) of the first
// working copy becomes node (u, v), node (u, v) of the second becomes
// (u, v + V1 + e); the joined grid's own orientation is the identity, so its
// local directions are its host directions. Every handle and line is copied
// by local direction, so the sources' orientations never show.
#include "ops/topology/join_mesh_pair.h"

#include <algorithm>

#include "mesh/grid_tiles.h"
#include "mesh/mesh.h"
#include "mesh/split_counts.h"
#include "mesh/vertex_colour.h"
#include "ops/topology/join_seam.h"

namespace mkp {

namespace {

// A working copy of a mesh, removed when it goes out of scope.
class WorkingCopy {
 public:
  explicit WorkingCopy(MkArtHandle source) { error_ = ArtDuplicate(source, kMkPlaceAbove, source, &art_); }
  ~WorkingCopy() { Dispose(); }
  WorkingCopy(const WorkingCopy&) = delete;
  WorkingCopy& operator=(const WorkingCopy&) = delete;

  MkArtHandle Get() const { return art_; }
  void Dispose() {
    if (art_) ArtDispose(art_);
    art_ = nullptr;
  }
  MkErr Error() const { return error_ != kMkNoErr ? error_ : art_ ? kMkNoErr : kMkBadHandleErr; }

 private:
  MkArtHandle art_ = nullptr;
  MkErr error_ = kMkNoErr;
};

// Cells along the side from corner `from` to corner `to`.
int32_t SideCells(MkArtHandle mesh, int32_t from, int32_t to) {
  int32_t iSize = 0, jSize = 0;
  MeshGetSize(mesh, &iSize, &jSize);
  return IsIPair(from, to) ? iSize : jSize;
}

OrientedGrid SeamGrid(MkArtHandle mesh, int32_t from, int32_t to, SeamRole role) {
  int32_t iSize = 0, jSize = 0;
  MeshGetSize(mesh, &iSize, &jSize);
  const SeamExtent extent = SeamExtentOf(iSize, jSize, IsIPair(from, to));
  return {mesh, OrientationFromCorners(from, to, role), extent.uMax, extent.vMax};
}

// Divides the `shorter` cells of the target's seam side into `longer` cells
// with new grid lines across the whole mesh. Cells are counted from the
// side's end at host index 0, whatever the seam's direction; working from the
// last cell down keeps the numbers of the cells still to divide, and each cut
// at m / n of what is left of a cell leaves n cells of equal width.
MkErr EqualiseSide(MkArtHandle target, bool alongI, int32_t longer, int32_t shorter) {
  std::vector<int32_t> counts = SplitCounts(longer, shorter);
  for (int32_t k = shorter - 1; k >= 0; --k) {
    const int32_t parts = counts[size_t(k)];
    for (int32_t m = parts - 1; m >= 1; --m) {
      const MkReal at = MkReal(k) + MkReal(m) / MkReal(counts[size_t(k)]);
      --counts[size_t(k)];
      if (MkErr err = alongI ? MeshInsertLineI(target, at) : MeshInsertLineJ(target, at)) return err;
    }
  }
  return kMkNoErr;
}

// Copies the grid line that leaves `source` in direction d onto the joined
// grid's line that leaves `target` in the same direction, segment by
// segment: each source segment's controls go onto the target, and where the
// source segment ends at a non-node vertex, the target's knot at that place
// becomes a vertex with that vertex's colour and the copy goes on after it.
// Knots stay knots.
void CopyLine(const LocalNode& source, const GridOrientation& orientation, const LocalNode& target, LocalDirection d) {
  ScopedSegment from, onto;
  if (source.Segment(d, from.Out()) != kMkNoErr || target.Segment(d, onto.Out()) != kMkNoErr) return;
  MkErr (*const advance)(MkMeshSegment) = TowardsLargerIndex(orientation, d) ? SegmentNext : SegmentPrev;
  for (;;) {
    ScopedVertex end;
    if (SegmentGetEndVertex(from.Get(), end.Out()) != kMkNoErr) return;
    const bool last = VertexIsNode(end.Get());
    MkColor colour{};
    const bool coloured = !last && VertexGetColor(end.Get(), &colour) == kMkNoErr;
    int32_t knots = 0, controls = 0;
    SegmentCountKnots(from.Get(), &knots);
    const int32_t added = knots + (last ? 0 : 1);
    SegmentInsertKnots(onto.Get(), 0, added);
    SegmentCountControls(from.Get(), &controls);
    for (int32_t x = 0; x < controls; ++x) {
      MkRealPoint control{0, 0};
      SegmentGetControl(from.Get(), x, &control);
      SegmentSetControl(onto.Get(), x, control);
    }
    if (last) return;
    if (advance(from.Get()) != kMkNoErr) return;
    // The host colours a vertex made from a knot as the mesh shows it there,
    // which is not yet the copied picture: the far node still has the blank
    // grid's colour. The copied vertex keeps its own.
    if (SegmentKnotToVertex(onto.Get(), added - 1) == kMkNoErr && coloured) SetEndVertexColour(onto.Get(), colour);
    if (SegmentNext(onto.Get()) != kMkNoErr) return;
  }
}

// Copies one working copy into the joined grid from row `rowOffset` on:
// positions, colours and handles by local direction, and the lines in +u and
// +v. The lines along the seam row `seamV` are copied only with the extra
// row; without it the seam merge writes them. Whatever two steps both write
// (a node's position and the handle ends at it) they write from the same
// source value, so the order is free: in tiles, as each step reads and
// writes a node with both its row and its column pieces.
void CopyMesh(const OrientedGrid& source, const OrientedGrid& joined, int32_t rowOffset, int32_t seamV,
              bool extraRow) {
  ForEachInTiles(source.uMax, source.vMax, [&](int32_t u, int32_t v) {
    const LocalNode from(source, u, v), onto(joined, u, v + rowOffset);
    VertexSetPoint(onto.Get(), from.Point());
    VertexSetColor(onto.Get(), from.Colour());
    for (int32_t n = 0; n < DirectionCount(from.Class()); ++n) {
      const LocalDirection d = LocalDirectionAt(from.Class(), n);
      onto.SetHandle(d, from.Handle(d));
    }
    if (u < source.uMax && (extraRow || v != seamV)) CopyLine(from, source.orientation, onto, kPlusU);
    if (v < source.vMax) CopyLine(from, source.orientation, onto, kPlusV);
  });
}

}  // namespace

MkErr JoinMeshPair(MkArtHandle first, MkArtHandle second, int32_t a1, int32_t b1, int32_t a2, int32_t b2,
                   int32_t extraRow, MkArtHandle* joined) {
  *joined = nullptr;
  const int32_t cells1 = SideCells(first, a1, a2), cells2 = SideCells(second, b1, b2);
  // A side without cells (a mesh whose size cannot be read) cannot be
  // divided into the other's cells.
  if (cells1 < 1 || cells2 < 1) return kMkBadArgumentErr;

  WorkingCopy copy1(first), copy2(second);
  if (MkErr err = copy1.Error()) return err;
  if (MkErr err = copy2.Error()) return err;
  if (cells1 != cells2) {
    const bool secondShorter = cells2 < cells1;
    MkArtHandle target = secondShorter ? copy2.Get() : copy1.Get();
    const bool alongI = secondShorter ? IsIPair(b1, b2) : IsIPair(a1, a2);
    if (MkErr err = EqualiseSide(target, alongI, std::max(cells1, cells2), std::min(cells1, cells2))) return err;
  }

  const OrientedGrid grid1 = SeamGrid(copy1.Get(), a1, a2, SeamRole::kFirst);
  const OrientedGrid grid2 = SeamGrid(copy2.Get(), b1, b2, SeamRole::kSecond);
  const int32_t e = extraRow ? 1 : 0;
  if (!extraRow) PrepareSeam(grid1, grid2);

  // Without the joined mesh's grid the sources must stay: a failure here is
  // returned, so that the caller removes nothing.
  MkArtHandle result = nullptr;
  if (MkErr err = ArtCreate(kMkMeshArt, kMkPlaceAbove, copy1.Get(), &result)) return err;
  if (MkErr err = MeshInitGrid(result, grid1.uMax, grid1.vMax + grid2.vMax + e)) {
    ArtDispose(result);
    return err;
  }
  const OrientedGrid joinedGrid{result, kIdentityOrientation, grid1.uMax, grid1.vMax + grid2.vMax + e};

  CopyMesh(grid1, joinedGrid, 0, grid1.vMax, extraRow != 0);
  CopyMesh(grid2, joinedGrid, grid1.vMax + e, 0, extraRow != 0);
  if (extraRow)
    ShapeNewRow(grid1, grid2, joinedGrid);
  else
    MergeSeam(grid1, grid2, joinedGrid);
  copy1.Dispose();
  copy2.Dispose();
  *joined = result;
  return kMkNoErr;
}

}  // namespace mkp
