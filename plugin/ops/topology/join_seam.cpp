#include "ops/topology/join_seam.h"

#include <algorithm>
#include <vector>

#include "mesh/math_calls.h"
#include "mesh/split_counts.h"

namespace mkp {

namespace {

MkRealPoint Mid(const MkRealPoint& a, const MkRealPoint& b) { return {(a.h + b.h) / 2, (a.v + b.v) / 2}; }
MkRealPoint Plus(const MkRealPoint& a, const MkRealPoint& b) { return {a.h + b.h, a.v + b.v}; }
MkRealPoint Minus(const MkRealPoint& a, const MkRealPoint& b) { return {a.h - b.h, a.v - b.v}; }
MkRealPoint Lerp(const MkRealPoint& a, const MkRealPoint& b, MkReal t) {
  return {a.h + t * (b.h - a.h), a.v + t * (b.v - a.v)};
}

int32_t ChannelCount(int32_t kind) {
  switch (kind) {
    case kMkGrayColor: return 1;
    case kMkFourColor: return 4;
    case kMkThreeColor: return 3;
    default: return 0;
  }
}

// A grey ink level (1 = black) in another kind: no ink in the three other
// four-colour inks, or the same lightness in each three-colour channel.
MkColor GreyAs(const MkColor& grey, int32_t kind) {
  const MkReal ink = grey.c[0];
  MkColor c{};
  c.kind = kind;
  if (kind == kMkFourColor) c.c[3] = ink;
  if (kind == kMkThreeColor) c.c[0] = c.c[1] = c.c[2] = 1 - ink;
  return c;
}

// A four-colour value as three-colour (naive complement) and back.
MkColor ExpressAs(const MkColor& colour, int32_t kind) {
  if (colour.kind == kind) return colour;
  if (colour.kind == kMkGrayColor) return GreyAs(colour, kind);
  MkColor c{};
  c.kind = kind;
  if (colour.kind == kMkFourColor && kind == kMkThreeColor) {
    for (int k = 0; k < 3; ++k) c.c[k] = 1 - std::min<MkReal>(1, colour.c[k] + colour.c[3]);
  } else if (colour.kind == kMkThreeColor && kind == kMkFourColor) {
    for (int k = 0; k < 3; ++k) c.c[k] = 1 - colour.c[k];
  } else {
    return colour;
  }
  return c;
}

// Merges the non-node vertices of the line that starts with `segment` into
// it, so the segment runs node to node.
void AbsorbVertices(MkMeshSegment segment) {
  for (;;) {
    ScopedVertex end;
    if (SegmentGetEndVertex(segment, end.Out()) != kMkNoErr || VertexIsNode(end.Get())) return;
    if (SegmentVertexToKnot(segment) != kMkNoErr) return;
  }
}

int32_t KnotCount(MkMeshSegment segment) {
  int32_t knots = 0;
  SegmentCountKnots(segment, &knots);
  return knots;
}

// The cubic of piece p of a segment, split at t by de Casteljau's steps into
// left[0..3] and right[0..3], left[3] = right[0].
struct SplitCubic {
  MkRealPoint left[4], right[4];
};

SplitCubic SplitPiece(MkMeshSegment segment, int32_t p, MkReal t) {
  MkRealPoint c[4];
  for (int32_t k = 0; k < 4; ++k) SegmentGetControl(segment, 3 * p + k, &c[k]);
  const MkRealPoint ab = Lerp(c[0], c[1], t), bc = Lerp(c[1], c[2], t), cd = Lerp(c[2], c[3], t);
  const MkRealPoint abc = Lerp(ab, bc, t), bcd = Lerp(bc, cd, t);
  const MkRealPoint mid = Lerp(abc, bcd, t);
  return {{c[0], ab, abc, mid}, {mid, bcd, cd, c[3]}};
}

// The direction of a cross handle continued through its node: from the
// handle end to the node. A handle retracted onto its node has no direction;
// the new handle then points at the matched node across the new row.
MkReal ContinuedAngle(const MkRealPoint& handle, const MkRealPoint& node, const MkRealPoint& across) {
  if (handle.h == node.h && handle.v == node.v) return PointAngle(node, across);
  return PointAngle(handle, node);
}

}  // namespace

MkColor MergeSeamColours(const MkColor& first, const MkColor& second) {
  MkColor a = first, b = second;
  if (a.kind != b.kind) {
    if (a.kind == kMkGrayColor && ChannelCount(b.kind) > 0)
      a = GreyAs(a, b.kind);
    else
      b = ExpressAs(b, a.kind);
  }
  if (a.kind != b.kind) return a;
  MkColor merged = a;
  for (int32_t k = 0; k < ChannelCount(a.kind); ++k) merged.c[k] = (a.c[k] + b.c[k]) / 2;
  return merged;
}

void SplitPiecesEvenly(MkMeshSegment segment, int32_t pieces, int32_t target) {
  std::vector<int32_t> counts = SplitCounts(target, pieces);
  // From the last piece down, so the numbers of the pieces still to split
  // stay as they were; within a piece from its far end, each cut at m / n of
  // what is left, which leaves n pieces of equal parameter length.
  for (int32_t p = pieces - 1; p >= 0; --p) {
    const int32_t parts = counts[size_t(p)];
    for (int32_t m = parts - 1; m >= 1; --m) {
      const MkReal t = MkReal(m) / MkReal(counts[size_t(p)]);
      --counts[size_t(p)];
      const SplitCubic s = SplitPiece(segment, p, t);
      if (SegmentInsertKnots(segment, p, 1) != kMkNoErr) continue;
      SegmentSetControl(segment, 3 * p + 1, s.left[1]);
      SegmentSetControl(segment, 3 * p + 2, s.left[2]);
      SegmentSetControl(segment, 3 * p + 3, s.left[3]);
      SegmentSetControl(segment, 3 * p + 4, s.right[1]);
      SegmentSetControl(segment, 3 * p + 5, s.right[2]);
    }
  }
}

void PrepareSeam(const OrientedGrid& first, const OrientedGrid& second) {
  for (int32_t s = 0; s < first.uMax; ++s) {
    const LocalNode node1(first, s, first.vMax), node2(second, s, 0);
    ScopedSegment line1, line2;
    node1.Segment(kPlusU, line1.Out());
    node2.Segment(kPlusU, line2.Out());
    AbsorbVertices(line1.Get());
    AbsorbVertices(line2.Get());
    const int32_t k1 = KnotCount(line1.Get()), k2 = KnotCount(line2.Get());
    if (k1 == k2) continue;
    MkMeshSegment fewer = k2 < k1 ? line2.Get() : line1.Get();
    SplitPiecesEvenly(fewer, std::min(k1, k2) + 1, std::max(k1, k2) + 1);
  }
}

void MergeSeam(const OrientedGrid& first, const OrientedGrid& second, const OrientedGrid& joined) {
  const int32_t seamRow = first.vMax, last = first.uMax;
  for (int32_t s = 0; s <= last; ++s) {
    const LocalNode node1(first, s, seamRow), node2(second, s, 0), target(joined, s, seamRow);
    const MkRealPoint p1 = node1.Point(), p2 = node2.Point();
    const MkColor colour = MergeSeamColours(node1.Colour(), node2.Colour());
    const MkRealPoint mid = Mid(p1, p2);
    // Cross handles keep their vectors and move with their nodes.
    const MkRealPoint back = Plus(node1.Handle(kMinusV), Minus(mid, p1));
    const MkRealPoint on = Plus(node2.Handle(kPlusV), Minus(mid, p2));
    VertexSetColor(target.Get(), colour);
    VertexSetPoint(target.Get(), mid);
    target.SetHandle(kMinusV, back);
    target.SetHandle(kPlusV, on);
    if (s > 0) target.SetHandle(kMinusU, Mid(node1.Handle(kMinusU), node2.Handle(kMinusU)));
    if (s < last) target.SetHandle(kPlusU, Mid(node1.Handle(kPlusU), node2.Handle(kPlusU)));
  }
  for (int32_t s = 0; s < last; ++s) {
    const LocalNode node1(first, s, seamRow), node2(second, s, 0), target(joined, s, seamRow);
    ScopedSegment line1, line2, merged;
    node1.Segment(kPlusU, line1.Out());
    node2.Segment(kPlusU, line2.Out());
    target.Segment(kPlusU, merged.Out());
    SegmentInsertKnots(merged.Get(), 0, KnotCount(line1.Get()));
    int32_t controls = 0;
    SegmentCountControls(line1.Get(), &controls);
    for (int32_t t = 0; t < controls; ++t) {
      MkRealPoint c1{0, 0}, c2{0, 0};
      SegmentGetControl(line1.Get(), t, &c1);
      SegmentGetControl(line2.Get(), t, &c2);
      SegmentSetControl(merged.Get(), t, Mid(c1, c2));
    }
  }
}

void ShapeNewRow(const OrientedGrid& first, const OrientedGrid& second, const OrientedGrid& joined) {
  const int32_t seamRow = first.vMax;
  for (int32_t s = 0; s <= first.uMax; ++s) {
    const LocalNode node1(first, s, seamRow), node2(second, s, 0);
    const MkRealPoint p1 = node1.Point(), p2 = node2.Point();
    const MkReal angle1 = ContinuedAngle(node1.Handle(kMinusV), p1, p2);
    const MkReal angle2 = ContinuedAngle(node2.Handle(kPlusV), p2, p1);
    const MkReal length = PointDistance(p1, p2) / 3.0f;
    MkRealPoint step1{0, 0}, step2{0, 0};
    PointPolar(length, angle1, &step1);
    PointPolar(length, angle2, &step2);
    const LocalNode below(joined, s, seamRow), above(joined, s, seamRow + 1);
    below.SetHandle(kPlusV, Plus(p1, step1));
    above.SetHandle(kMinusV, Plus(p2, step2));
  }
}

}  // namespace mkp
