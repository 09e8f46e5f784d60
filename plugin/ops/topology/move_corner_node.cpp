// Moving a corner node along the outline.
//
// A corner node has two segments: segment 0 starts its first border line,
// segment 1 its second. The part of the outline that changes runs from node
// A, the far node of the first line, inward to the corner and outward along
// the second line to its far node B. It is read into an outline list, one
// entry per anchor (node, vertex or knot) with its in- and out-handle ends in
// the direction A -> B. Both lines are then flattened to one knot-free
// segment each, given as many knots as the list has anchors between A and the
// chosen vertex and between the vertex and B, and written back from the list,
// the corner's end anchor taking the chosen vertex's place. Finally the
// anchors that were vertices (the old corner among them) become vertices
// again. Every anchor and handle end is written back as it was read, so the
// outline keeps its exact shape.
#include "ops/topology/move_corner_node.h"

#include <array>
#include <vector>

#include "mesh/art_lookup.h"
#include "mesh/mesh.h"
#include "ops/topology/grid_corners.h"

namespace mkp {

namespace {

// What an outline entry was and becomes: the ends of the two new lines (node
// A, node B, the chosen vertex), a plain vertex (the old corner included) or
// a knot.
enum EntryKind : int32_t { kLineEnd = 0, kPlainVertex = 1, kKnot = 2 };

struct OutlineEntry {
  MkRealPoint anchor{}, in{}, out{};
  EntryKind kind = kKnot;
};

// Which segment a non-node vertex continues with when walking a border line
// of the corner (0 leads towards the smaller index, 1 towards the larger).
struct BorderWalk {
  int32_t firstOutward, firstInward, secondOutward;
};

constexpr std::array<BorderWalk, kCornerCount> kBorderWalks = {{
    {1, 0, 1},  // corner 0, node (0, 0): +I, then +J
    {0, 1, 1},  // corner 1, node (iSize, 0): -I, then +J
    {0, 1, 0},  // corner 2, node (iSize, jSize): -I, then -J
    {0, 1, 1},  // corner 3, node (0, jSize): -J, then +I
}};

constexpr int32_t kFirstLine = 0, kSecondLine = 1;

// The selection the move needs: exactly one node with two segments (a
// corner) and one non-node vertex, copied into `corner` and `chosen`.
bool FindCornerAndVertex(MkArtHandle mesh, MkMeshSelection selection, MkMeshVertex corner, MkMeshVertex chosen) {
  int32_t count = 0;
  bool haveCorner = false, haveVertex = false, valid = true;
  (void)ForEachVertex(mesh, [&](MkMeshVertex vertex) {
    if (!valid || !SelectionContainsVertex(selection, vertex)) return;
    if (++count > 2) {
      valid = false;
    } else if (VertexIsNode(vertex)) {
      int32_t segments = 0;
      (void)VertexSegmentCount(vertex, &segments);
      valid = segments == 2 && !haveCorner;
      haveCorner = true;
      if (valid) (void)VertexCopy(corner, vertex);
    } else {
      valid = !haveVertex;
      haveVertex = true;
      if (valid) (void)VertexCopy(chosen, vertex);
    }
  });
  return valid && count == 2;
}

// The corner number of a corner node, or -1.
int32_t CornerNumber(MkArtHandle mesh, MkMeshVertex corner) {
  int32_t iSize = 0, jSize = 0;
  (void)MeshGetSize(mesh, &iSize, &jSize);
  for (int32_t q = 0; q < kCornerCount; ++q) {
    const NodeIndex at = CornerNode(q, iSize, jSize);
    ScopedVertex node;
    if (MeshGetNode(mesh, at.i, at.j, node.Out()) == kMkNoErr && VertexIsSame(node.Get(), corner)) return q;
  }
  return -1;
}

// Walks one border line outward from the corner (its segment `line`) to the
// next node. `visit(segment, end)` sees each segment and its end vertex; the
// walk ends at a node, or where the host gives no further segment. `segment`
// is left on the line's last segment.
template <class Visit>
void WalkOutward(MkMeshVertex corner, int32_t line, int32_t outward, ScopedSegment* segment, Visit&& visit) {
  if (VertexGetSegment(corner, line, segment->Out()) != kMkNoErr) return;
  ScopedVertex end;
  for (;;) {
    if (SegmentGetEndVertex(segment->Get(), end.Out()) != kMkNoErr) return;
    visit(segment->Get(), end.Get());
    if (VertexIsNode(end.Get())) return;
    if (VertexGetSegment(end.Get(), outward, segment->Out()) != kMkNoErr) return;
  }
}

// The outline's entry count, 1 + the sum of (knots + 1) over both lines'
// segments, or 0 when the chosen vertex lies on neither line.
size_t MeasureOutline(MkMeshVertex corner, MkMeshVertex chosen, const BorderWalk& walk) {
  size_t count = 1;
  bool found = false;
  auto measure = [&](MkMeshSegment segment, MkMeshVertex end) {
    int32_t knots = 0;
    (void)SegmentCountKnots(segment, &knots);
    count += size_t(knots) + 1;
    if (!VertexIsNode(end) && VertexIsSame(end, chosen)) found = true;
  };
  ScopedSegment segment;
  WalkOutward(corner, kFirstLine, walk.firstOutward, &segment, measure);
  WalkOutward(corner, kSecondLine, walk.secondOutward, &segment, measure);
  return found ? count : 0;
}

// Reads the outline from node A to node B. False when the lines did not hold
// the anchors MeasureOutline counted; nothing has been changed then.
bool ReadOutline(MkMeshVertex corner, MkMeshVertex chosen, const BorderWalk& walk,
                 std::vector<OutlineEntry>* entries) {
  ScopedSegment segment;
  WalkOutward(corner, kFirstLine, walk.firstOutward, &segment, [](MkMeshSegment, MkMeshVertex) {});
  (void)SegmentReverse(segment.Get());  // now runs from node A

  std::vector<OutlineEntry>& list = *entries;
  size_t at = 0;
  (void)SegmentGetControl(segment.Get(), 0, &list[0].anchor);
  list[0].kind = kLineEnd;
  bool onSecondLine = false;
  ScopedVertex end;
  for (;;) {
    int32_t knots = 0;
    if (SegmentCountKnots(segment.Get(), &knots) != kMkNoErr || knots < 0) return false;
    if (at + size_t(knots) + 1 >= list.size()) return false;
    for (int32_t e = 0; e <= knots + 1; ++e) {
      if (e > 0) {
        (void)SegmentGetControl(segment.Get(), 3 * e, &list[at].anchor);
        (void)SegmentGetControl(segment.Get(), 3 * e - 1, &list[at].in);
        list[at].kind = kKnot;
      }
      if (e < knots + 1) {
        (void)SegmentGetControl(segment.Get(), 3 * e + 1, &list[at].out);
        ++at;
      }
    }
    if (SegmentGetEndVertex(segment.Get(), end.Out()) != kMkNoErr) return false;
    list[at].kind = kPlainVertex;
    if (VertexIsNode(end.Get())) {
      const bool isCorner = VertexIsSame(end.Get(), corner);
      if (!isCorner) list[at].kind = kLineEnd;
      if (onSecondLine || !isCorner) return onSecondLine && at + 1 == list.size();
      onSecondLine = true;
      if (VertexGetSegment(corner, kSecondLine, segment.Out()) != kMkNoErr) return false;
    } else {
      if (VertexIsSame(end.Get(), chosen)) list[at].kind = kLineEnd;
      const int32_t next = onSecondLine ? walk.secondOutward : walk.firstInward;
      if (VertexGetSegment(end.Get(), next, segment.Out()) != kMkNoErr) return false;
    }
  }
}

// Turns each line into one segment without knots from the corner to its far
// node: its vertices become knots, then the knots go.
void FlattenLines(MkMeshVertex corner) {
  for (int32_t line : {kFirstLine, kSecondLine}) {
    ScopedSegment segment;
    if (VertexGetSegment(corner, line, segment.Out()) != kMkNoErr) continue;
    ScopedVertex end;
    while (SegmentGetEndVertex(segment.Get(), end.Out()) == kMkNoErr && !VertexIsNode(end.Get()))
      if (SegmentVertexToKnot(segment.Get()) != kMkNoErr) break;
    int32_t knots = 0;
    (void)SegmentCountKnots(segment.Get(), &knots);
    if (knots > 0) (void)SegmentDeleteKnots(segment.Get(), 0, knots);
  }
}

// Gives the anchors e = 0 .. last of a segment the entries first .. first +
// last: anchor and in-handle end for e > 0, out-handle end for e < last.
void WriteEntries(MkMeshSegment segment, const std::vector<OutlineEntry>& entries, size_t first, int32_t last) {
  for (int32_t e = 0; e <= last; ++e) {
    const OutlineEntry& entry = entries[first + size_t(e)];
    if (e > 0) {
      (void)SegmentSetControl(segment, 3 * e, entry.anchor);
      (void)SegmentSetControl(segment, 3 * e - 1, entry.in);
    }
    if (e < last) (void)SegmentSetControl(segment, 3 * e + 1, entry.out);
  }
}

// Walks the rebuilt lines from node A and turns the knots of former vertices
// back into vertices; `split` is the chosen vertex's entry, the new corner.
void RestoreVertices(MkMeshVertex corner, const std::vector<OutlineEntry>& entries, size_t split,
                     const BorderWalk& walk, MkMeshSegment firstFromA) {
  ScopedSegment next;
  MkMeshSegment segment = firstFromA;
  size_t lastVertex = 0;
  bool onSecondLine = false;
  for (size_t entry = 1; entry + 1 < entries.size(); ++entry) {
    if (entry == split) {
      (void)VertexGetSegment(corner, kSecondLine, next.Out());
      onSecondLine = true;
    } else if (entries[entry].kind == kPlainVertex) {
      (void)SegmentKnotToVertex(segment, int32_t(entry - lastVertex - 1));
      ScopedVertex vertex;
      (void)SegmentGetEndVertex(segment, vertex.Out());
      (void)VertexGetSegment(vertex.Get(), onSecondLine ? walk.secondOutward : walk.firstInward, next.Out());
    } else {
      continue;
    }
    segment = next.Get();
    lastVertex = entry;
  }
}

void MoveCorner(MkArtHandle mesh, MkMeshSelection selection) {
  ScopedVertex corner, chosen;
  (void)MeshFirstVertex(mesh, corner.Out());
  (void)MeshFirstVertex(mesh, chosen.Out());
  if (!FindCornerAndVertex(mesh, selection, corner.Get(), chosen.Get())) return;
  const int32_t q = CornerNumber(mesh, corner.Get());
  if (q < 0) return;
  const BorderWalk& walk = kBorderWalks[size_t(q)];

  const size_t count = MeasureOutline(corner.Get(), chosen.Get(), walk);
  if (count == 0) return;
  std::vector<OutlineEntry> entries(count);
  if (!ReadOutline(corner.Get(), chosen.Get(), walk, &entries)) return;
  size_t split = 0;
  for (size_t k = 1; k + 1 < count; ++k)
    if (entries[k].kind == kLineEnd) split = k;
  if (split == 0) return;

  FlattenLines(corner.Get());
  const int32_t count1 = int32_t(split - 1), count2 = int32_t(count - split - 2);
  ScopedSegment first, second;
  (void)VertexGetSegment(corner.Get(), kFirstLine, first.Out());
  (void)VertexGetSegment(corner.Get(), kSecondLine, second.Out());
  if (count1 > 0) (void)SegmentInsertKnots(first.Get(), 0, count1);
  if (count2 > 0) (void)SegmentInsertKnots(second.Get(), 0, count2);
  (void)SegmentReverse(first.Get());  // from node A to the corner
  WriteEntries(first.Get(), entries, 0, count1 + 1);
  WriteEntries(second.Get(), entries, split, count2 + 1);
  RestoreVertices(corner.Get(), entries, split, walk, first.Get());
}

}  // namespace

MkErr MoveCornerNode() {
  ArtLookup meshes(kMkMeshArt);
  if (meshes.Count() != 1) return meshes.Error();
  MkMeshSelection selection = nullptr;
  if (MkErr err = MeshGetSelection(meshes[0], &selection)) return err;
  MoveCorner(meshes[0], selection);
  return SelectionRelease(selection);
}

}  // namespace mkp
