// A one-cell mesh from a path.
//
// The path is read as closed: its last anchor runs back to anchor 0. Four of
// its selected anchors become the corner nodes of the cell, in path order:
// c0 -> node (0, 0), c1 -> (0, 1), c2 -> (1, 1), c3 -> (1, 0). So the side
// c0..c1 is the column i = 0, c1..c2 the row j = 1, c2..c3 the column i = 1
// and c3..c0 the row j = 0. Every anchor between two corners becomes a knot of
// that side with its own handle ends, and each corner node takes its anchor's
// handle ends, so every cubic piece of the path reappears as a cubic piece of
// the cell's outline.
//
// The corners are the sharpest selected anchors: an anchor's corner angle is
// the angle between the directions in which its two pieces leave it, folded
// into 0 .. pi (pi = straight through). A piece with both handles retracted
// first gets handle ends on its chord at one third, which keeps it straight
// and gives its anchors a direction along it.
#include "ops/topology/cell_from_path.h"

#include <algorithm>
#include <array>
#include <vector>

#include "mesh/angles.h"
#include "mesh/art_lookup.h"
#include "mesh/mesh.h"

namespace mkp {

namespace {

constexpr MkReal kThird = 1.0f / 3.0f;
// A retracted handle borrows the direction towards the neighbour's handle
// end; when that end lies closer than this, the direction means nothing and
// the anchor counts as straight through.
constexpr MkReal kShortestDirection = 0.1f;
// Corner angles closer than this are equal. An angle is the difference of two
// single-precision directions of vectors between single-precision points,
// folded once: equal corners of a drawing differ by a few units in the last
// place of pi (about 1e-6) near the origin, and by up to about 1e-4 where
// coordinates in the thousands meet handles a few units long. A thousandth
// of a radian (0.06 degrees) lies above both and far below any difference
// between corners that a drawing means.
constexpr MkReal kEqualAngles = 1e-3f;
// Not a corner candidate, or already taken as a corner.
constexpr MkReal kNoCorner = kTwoPi;
constexpr MkColor kGrey = {kMkThreeColor, {0.8f, 0.8f, 0.8f, 0.0f}};

// One corner of the cell, in path order: its node, which of the node's two
// handles takes the anchor's in-handle end, and which its out-handle end.
// The out-handle's segment is the side towards the next corner.
struct CellCorner {
  int32_t i, j;
  int32_t inHandle, outHandle;
};

constexpr std::array<CellCorner, 4> kCellCorners = {{
    {0, 0, 0, 1},  // c0: +I (towards c3) takes the in-handle, +J (towards c1) the out-handle
    {0, 1, 0, 1},  // c1: -J (towards c0), +I (towards c2)
    {1, 1, 0, 1},  // c2: -I (towards c1), -J (towards c3)
    {1, 0, 1, 0},  // c3: +J (towards c2), -I (towards c0)
}};

std::vector<MkPathAnchor> CopyAnchors(MkArtHandle path) {
  int32_t n = 0;
  if (PathGetAnchorCount(path, &n) != kMkNoErr || n < 0) n = 0;
  std::vector<MkPathAnchor> anchors(size_t(n), MkPathAnchor{});
  if (n > 0) (void)PathGetAnchors(path, 0, n, anchors.data());
  return anchors;
}

// Gives every piece whose two handles are both retracted handle ends on its
// chord at one third, the far anchor passed first.
void PutHandlesOnStraightPieces(std::vector<MkPathAnchor>& anchors) {
  const size_t n = anchors.size();
  for (size_t a = 0; a < n; ++a) {
    MkPathAnchor& from = anchors[a];
    MkPathAnchor& to = anchors[(a + 1) % n];
    if (PointEqual(to.in, to.p) && PointEqual(from.out, from.p)) {
      PointInterpolate(from.p, to.p, kThird, &to.in);
      PointInterpolate(to.p, from.p, kThird, &from.out);
    }
  }
}

// The direction in which a piece leaves `anchor`: towards its own handle end,
// or, when that is retracted, towards the neighbour's handle end on the same
// piece; `reach` is 1 for the own handle, else the distance to that end.
MkReal LeavingAngle(const MkRealPoint& anchor, const MkRealPoint& handle, const MkRealPoint& neighbourHandle,
                    MkReal* reach) {
  if (!PointEqual(handle, anchor)) {
    *reach = 1;
    return PointAngle(anchor, handle);
  }
  *reach = PointDistance(anchor, neighbourHandle);
  return PointAngle(anchor, neighbourHandle);
}

MkReal CornerAngle(const std::vector<MkPathAnchor>& anchors, size_t j) {
  const size_t n = anchors.size();
  const MkPathAnchor& anchor = anchors[j];
  const MkPathAnchor& previous = anchors[(j + n - 1) % n];
  const MkPathAnchor& next = anchors[(j + 1) % n];
  MkReal dIn = 0, dOut = 0;
  const MkReal in = LeavingAngle(anchor.p, anchor.in, previous.out, &dIn);
  const MkReal out = LeavingAngle(anchor.p, anchor.out, next.in, &dOut);
  MkReal d = in - out;
  do {
    if (d < 0) d = -d;
    if (d > kPi) d = kTwoPi - d;
  } while (d < 0);
  if (dIn < kShortestDirection || dOut < kShortestDirection) d = kPi;
  return d;
}

// The four sharpest selected anchors in increasing index order. Each pick is
// the lowest index among the angles within kEqualAngles of the sharpest left,
// so equal angles tie and the lowest index wins. False when fewer than four
// are selected.
bool PickCorners(MkArtHandle path, const std::vector<MkPathAnchor>& anchors, std::array<size_t, 4>* corners) {
  std::vector<MkReal> angle(anchors.size(), kNoCorner);
  size_t candidates = 0;
  for (size_t j = 0; j < anchors.size(); ++j) {
    int32_t selected = 0;
    (void)PathGetAnchorSelection(path, int32_t(j), &selected);
    if (selected != 1) continue;
    ++candidates;
    angle[j] = CornerAngle(anchors, j);
  }
  if (candidates < corners->size()) return false;
  for (size_t& corner : *corners) {
    MkReal sharpest = kNoCorner;
    for (const MkReal a : angle) sharpest = std::min(sharpest, a);
    size_t at = anchors.size();
    for (size_t j = 0; j < angle.size() && at == anchors.size(); ++j)
      if (angle[j] < kNoCorner && angle[j] <= sharpest + kEqualAngles) at = j;
    if (at == anchors.size()) return false;  // an angle that is not a number
    corner = at;
    angle[at] = kNoCorner;
  }
  std::sort(corners->begin(), corners->end());
  return true;
}

// The art the mesh goes directly above: the compound path the path belongs
// to, else the path itself.
MkArtHandle MeshReference(MkArtHandle path) {
  MkArtHandle parent = nullptr;
  int16_t type = 0;
  if (ArtGetParent(path, &parent) == kMkNoErr && parent && ArtGetType(parent, &type) == kMkNoErr &&
      type == kMkCompoundPathArt)
    return parent;
  return path;
}

MkColor CellColour(MkArtHandle path, int32_t colourFromPath) {
  MkColor colour = kGrey;
  MkPathStyle style{};
  if (!colourFromPath || PathGetStyle(path, &style) != kMkNoErr) return colour;
  if (style.fillPaint)
    colour = style.fillColor;
  else if (style.strokePaint)
    colour = style.strokeColor;
  return colour;
}

// The anchors strictly between corner `from` and the next corner become
// knots of the side segment, with their handle ends.
void BuildSide(MkMeshSegment side, const std::vector<MkPathAnchor>& anchors, size_t from, size_t to) {
  const size_t n = anchors.size();
  const int32_t m = int32_t((to + n - from) % n) - 1;  // for c3 -> c0: n + c0 - c3 - 1
  if (m <= 0) return;
  (void)SegmentInsertKnots(side, 0, m);
  for (int32_t e = 1; e <= m; ++e) {
    const MkPathAnchor& knot = anchors[(from + size_t(e)) % n];
    (void)SegmentSetControl(side, 3 * e - 1, knot.in);
    (void)SegmentSetControl(side, 3 * e, knot.p);
    (void)SegmentSetControl(side, 3 * e + 1, knot.out);
  }
}

}  // namespace

MkErr BuildCellMesh(MkArtHandle path, int32_t colourFromPath) {
  std::vector<MkPathAnchor> anchors = CopyAnchors(path);
  PutHandlesOnStraightPieces(anchors);
  std::array<size_t, 4> c{};
  if (!PickCorners(path, anchors, &c)) return 1;

  // Without a mesh the path must stay: the caller removes it on success only.
  MkArtHandle mesh = nullptr;
  if (MkErr err = ArtCreate(kMkMeshArt, kMkPlaceAbove, MeshReference(path), &mesh)) return err;
  if (MkErr err = MeshInitGrid(mesh, 1, 1)) {
    (void)ArtDispose(mesh);
    return err;
  }

  std::array<ScopedVertex, 4> nodes;
  for (size_t k = 0; k < 4; ++k) {
    const CellCorner& corner = kCellCorners[k];
    const MkPathAnchor& anchor = anchors[c[k]];
    (void)MeshGetNode(mesh, corner.i, corner.j, nodes[k].Out());
    (void)VertexSetPoint(nodes[k].Get(), anchor.p);
    for (int32_t handle = 0; handle < 2; ++handle)
      (void)VertexSetHandle(nodes[k].Get(), handle, handle == corner.inHandle ? anchor.in : anchor.out);
  }

  const MkColor colour = CellColour(path, colourFromPath);
  for (size_t k = 0; k < 4; ++k) {
    (void)VertexSetColor(nodes[k].Get(), colour);
    ScopedSegment side;
    (void)VertexGetSegment(nodes[k].Get(), kCellCorners[k].outHandle, side.Out());
    BuildSide(side.Get(), anchors, c[k], c[(k + 1) % 4]);
  }

  (void)ArtSetAttributes(path, kMkArtSelected, 0);
  (void)ArtSetAttributes(mesh, kMkArtSelected, 1);
  return kMkNoErr;
}

MkErr SingleCellMeshFromPath(int32_t keepPath, int32_t colourFromPath) {
  ArtLookup paths(kMkPathArt);
  if (paths.Count() == 0) return paths.Error();
  MkErr result = kMkNoErr;
  for (int32_t k = 0; k < paths.Count(); ++k) {
    result = BuildCellMesh(paths[k], colourFromPath);
    if (result == kMkNoErr && !keepPath) (void)ArtDispose(paths[k]);
  }
  return result;
}

}  // namespace mkp
