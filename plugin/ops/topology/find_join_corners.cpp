/*
 * Picks which corners of two meshes meet by searching twice for the nearest pair of marked
 * corners. Each mesh's node selection is first turned into marks on its four sides and corners.
 * The first search fixes one anchor corner per mesh, the marks are then cut down to each anchor's
 * neighbours, and the second search over the same distances fixes the far ends. The neighbours
 * left over describe the alternative pair of sides. The order matters, because narrowing needs the
 * anchors and overwrites the marks that chose them.
 */
#include "ops/topology/find_join_corners.h"

#include "mesh/mesh.h"
#include "ops/topology/grid_corners.h"

namespace mkp {

namespace {

// The candidate sides and corners of one mesh.
struct Marks {
  bool side[kCornerCount] = {};
  bool corner[kCornerCount] = {};

  int32_t Sides() const { return side[0] + side[1] + side[2] + side[3]; }
  int32_t Corners() const { return corner[0] + corner[1] + corner[2] + corner[3]; }
  void MarkAll() {
    for (int32_t k = 0; k < kCornerCount; ++k) side[k] = corner[k] = true;
  }
};

bool NodeSelected(MkArtHandle mesh, MkMeshSelection selection, int32_t i, int32_t j) {
  ScopedVertex node;
  MeshGetNode(mesh, i, j, node.Out());
  // An empty node handle counts as not selected.
  return node && SelectionContainsVertex(selection, node.Get());
}

// Marks from the mesh's node selection. Only nodes strictly inside a side
// mark it; a corner that lies on no marked side loses its mark, and when
// marked sides leave no corner, their own corners take part.
void MarksFromSelection(MkArtHandle mesh, MkMeshSelection selection, int32_t iSize, int32_t jSize, Marks* marks) {
  // The loop leaves out both ends, so a side one cell long has no inner node and cannot be marked
  // here.
  for (int32_t k = 1; k < iSize; ++k) {
    if (NodeSelected(mesh, selection, k, 0)) marks->side[0] = true;
    if (NodeSelected(mesh, selection, k, jSize)) marks->side[2] = true;
  }
  for (int32_t k = 1; k < jSize; ++k) {
    if (NodeSelected(mesh, selection, 0, k)) marks->side[3] = true;
    if (NodeSelected(mesh, selection, iSize, k)) marks->side[1] = true;
  }
  for (int32_t q = 0; q < kCornerCount; ++q) {
    const NodeIndex at = CornerNode(q, iSize, jSize);
    if (NodeSelected(mesh, selection, at.i, at.j)) marks->corner[q] = true;
  }
  // With no side marked, the selected corners stand as they are.
  if (marks->Sides() == 0) return;
  for (int32_t q = 0; q < kCornerCount; ++q)
    if (!marks->side[SideToNext(q)] && !marks->side[SideToPrevious(q)]) marks->corner[q] = false;
  // For example, with side 0 marked and only corner 3 selected, corner 3 is dropped because it
  // touches sides 2 and 3, and corners 0 and 1 are marked instead.
  if (marks->Corners() > 0) return;
  for (int32_t k = 0; k < kCornerCount; ++k)
    if (marks->side[k]) marks->corner[SideStart(k)] = marks->corner[SideEnd(k)] = true;
}

// The result has at least one marked corner: marked sides bring in their own ends, and a mesh
// without any mark gets all of them.
Marks MeshMarks(MkArtHandle mesh, int32_t iSize, int32_t jSize) {
  Marks marks;
  ScopedSelection selection;
  MeshGetSelection(mesh, selection.Out());
  const bool none = SelectionHasNone(selection.Get());
  if (!none) MarksFromSelection(mesh, selection.Get(), iSize, jSize, &marks);
  // A full selection needs its own test: on a 1 x 3 mesh the inner nodes would mark only sides 1
  // and 3. The last test catches selections that hold no border node.
  if (none || SelectionHasAll(selection.Get()) || (marks.Sides() == 0 && marks.Corners() == 0)) marks.MarkAll();
  return marks;
}

// Keeps only the anchor's neighbours as candidates: those on a marked side
// to the anchor, or, with no such side, those already marked; both when
// nothing is left.
void NarrowToNeighbours(int32_t anchor, Marks* marks) {
  // Clearing the anchor keeps the second search from choosing it again; the opposite corner shares
  // no side with it. For anchor 0, corners 3 and 1 and sides 3 and 0 can stay marked.
  marks->corner[anchor] = marks->corner[OppositeCorner(anchor)] = false;
  marks->side[FarSideA(anchor)] = marks->side[FarSideB(anchor)] = false;
  const int32_t neighbour[2] = {PreviousCorner(anchor), NextCorner(anchor)};
  const int32_t sideTo[2] = {SideToPrevious(anchor), SideToNext(anchor)};
  if (marks->Sides() == 0) {
    if (marks->Corners() == 0) marks->corner[neighbour[0]] = marks->corner[neighbour[1]] = true;
    return;
  }
  for (int32_t n = 0; n < 2; ++n)
    if (!marks->side[sideTo[n]]) marks->corner[neighbour[n]] = false;
  // A marked side whose end was not marked still offers that end, so at least one neighbour
  // remains for the second search.
  if (marks->Corners() > 0) return;
  for (int32_t n = 0; n < 2; ++n)
    if (marks->side[sideTo[n]]) marks->corner[neighbour[n]] = true;
}

struct CornerPoints {
  MkRealPoint at[kCornerCount] = {};
};

CornerPoints CornerPositions(MkArtHandle mesh, int32_t iSize, int32_t jSize) {
  CornerPoints points;
  for (int32_t q = 0; q < kCornerCount; ++q) {
    const NodeIndex at = CornerNode(q, iSize, jSize);
    ScopedVertex node;
    MeshGetNode(mesh, at.i, at.j, node.Out());
    VertexGetPoint(node.Get(), &points.at[q]);
  }
  return points;
}

// The nearest pair of marked corners; a later pair wins only when strictly
// nearer. Both meshes always have a marked corner.
void NearestPair(const MkReal (&distance)[kCornerCount][kCornerCount], const Marks& first, const Marks& second,
                 int32_t* a, int32_t* b) {
  // The flag lets the first marked pair win at any distance, so the starting value of best is not
  // compared.
  bool found = false;
  MkReal best = 0;
  for (int32_t p = 0; p < kCornerCount; ++p) {
    for (int32_t q = 0; q < kCornerCount; ++q) {
      if (!first.corner[p] || !second.corner[q]) continue;
      if (found && !(distance[p][q] < best)) continue;
      found = true;
      best = distance[p][q];
      *a = p;
      *b = q;
    }
  }
}

// For anchor 0 and end 1 this gives corner 3; for end 3 it gives corner 1.
int32_t OtherNeighbour(int32_t anchor, int32_t end) {
  const int32_t next = NextCorner(anchor);
  return next == end ? PreviousCorner(anchor) : next;
}

}  // namespace

MkErr FindJoinCorners(MkArtHandle first, MkArtHandle second, JoinCorners* corners) {
  int32_t iSize1 = 0, jSize1 = 0, iSize2 = 0, jSize2 = 0;
  MeshGetSize(first, &iSize1, &jSize1);
  MeshGetSize(second, &iSize2, &jSize2);

  const CornerPoints points1 = CornerPositions(first, iSize1, jSize1);
  const CornerPoints points2 = CornerPositions(second, iSize2, jSize2);
  // Narrowing changes only the marks, so one table serves both searches.
  MkReal distance[kCornerCount][kCornerCount];
  for (int32_t a = 0; a < kCornerCount; ++a)
    for (int32_t b = 0; b < kCornerCount; ++b) distance[a][b] = PointDistance(points1.at[a], points2.at[b]);

  Marks marks1 = MeshMarks(first, iSize1, jSize1);
  Marks marks2 = MeshMarks(second, iSize2, jSize2);

  JoinCorners found{0, 0, 0, 0, 0, 0};
  NearestPair(distance, marks1, marks2, &found.corner1, &found.corner2);
  NarrowToNeighbours(found.corner1, &marks1);
  NarrowToNeighbours(found.corner2, &marks2);
  // Both far ends are chosen together, as the closest pair across the meshes, not separately for
  // each anchor.
  NearestPair(distance, marks1, marks2, &found.end1, &found.end2);
  found.otherEnd1 = OtherNeighbour(found.corner1, found.end1);
  found.otherEnd2 = OtherNeighbour(found.corner2, found.end2);
  *corners = found;
  return kMkNoErr;
}

}  // namespace mkp
