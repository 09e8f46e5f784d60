// Right-angle handles.
//
// Every angle and length is a single-precision real, as the host's point
// geometry gives them; angles are radians, angle(P, Q) in -pi .. pi. An axis
// has one direction theta: its forward handle points along theta, its
// backward one along theta - pi. With only a backward handle the axis
// direction is that handle's angle plus pi, brought back into -pi .. pi.
//
// The unsigned angle delta between the axes (0 .. pi) and the side s on which
// J lies from I decide the turn, so an axis pair keeps its orientation: J
// stays on the same side of I. Turning both axes moves each by half of
// (pi/2 - delta); turning one sets it at pi/2 from the other.
#include "ops/handles/right_angle_handles.h"

#include <initializer_list>
#include <utility>

#include "mesh/angles.h"
#include "mesh/axis_segments.h"
#include "mesh/mesh.h"

namespace mkp {

namespace {

MkRealPoint PolarFrom(const MkRealPoint& anchor, MkReal length, MkReal angle) {
  MkRealPoint offset{}, end{};
  PointPolar(length, angle, &offset);
  PointAdd(anchor, offset, &end);
  return end;
}

MkReal Length(const MkRealPoint& anchor, const MkRealPoint* end) { return end ? PointDistance(anchor, *end) : 0; }

// The direction of an axis from its (smoothed) forward handle, else from its
// backward one reversed.
MkReal AxisDirection(const MkRealPoint& anchor, bool hasForward, const MkRealPoint& forward,
                     const MkRealPoint& backward) {
  MkReal theta = hasForward ? PointAngle(anchor, forward) : MkReal(PointAngle(anchor, backward) + kPi);
  if (theta > kPi) theta -= kTwoPi;
  return theta;
}

// Forward handle along theta, backward along theta - pi, present ones only.
void WriteAxis(const MkRealPoint& anchor, MkReal theta, MkRealPoint* forward, MkReal forwardLength,
               MkRealPoint* backward, MkReal backwardLength) {
  if (forward) *forward = PolarFrom(anchor, forwardLength, theta);
  if (backward) *backward = PolarFrom(anchor, backwardLength, MkReal(theta - kPi));
}

// One node: read its present handles, turn them, write them all back, mark
// the changed axes' forward segments smooth.
void RightAngleNode(MkMeshVertex node, int32_t changeJ, int32_t changeI) {
  const AxisSegments segments = GetAxisSegments(node);
  MkRealPoint anchor{};
  VertexGetPoint(node, &anchor);
  MkRealPoint ends[2][2] = {{anchor, anchor}, {anchor, anchor}};
  MkRealPoint* present[2][2] = {};
  for (int32_t axis : {kMkAxisI, kMkAxisJ}) {
    for (int32_t side : {kMkSideForward, kMkSideBackward}) {
      if (!segments.Has(axis, side)) continue;
      VertexGetHandle(node, segments.At(axis, side), &ends[axis][side]);
      present[axis][side] = &ends[axis][side];
    }
  }
  RightAngleNodeHandles(changeJ, changeI, anchor, present[kMkAxisI][kMkSideForward],
                        present[kMkAxisI][kMkSideBackward], present[kMkAxisJ][kMkSideForward],
                        present[kMkAxisJ][kMkSideBackward]);
  for (int32_t axis : {kMkAxisI, kMkAxisJ})
    for (int32_t side : {kMkSideForward, kMkSideBackward})
      if (present[axis][side]) VertexSetHandle(node, segments.At(axis, side), ends[axis][side]);
  if (changeJ && segments.Has(kMkAxisJ, kMkSideForward))
    VertexSetSmooth(node, segments.At(kMkAxisJ, kMkSideForward), true);
  if (changeI && segments.Has(kMkAxisI, kMkSideForward))
    VertexSetSmooth(node, segments.At(kMkAxisI, kMkSideForward), true);
}

}  // namespace

void SmoothHandlePair(const MkRealPoint& anchor, MkRealPoint* a, MkRealPoint* b) {
  const MkReal lengthA = PointDistance(anchor, *a), lengthB = PointDistance(anchor, *b);
  const MkReal angleA = PointAngle(anchor, *a), angleB = PointAngle(anchor, *b);
  const MkReal mean = (angleA + angleB) / 2;
  MkReal towardsA = mean - kHalfPi, towardsB = mean + kHalfPi;
  if (angleA > angleB) std::swap(towardsA, towardsB);
  *a = PolarFrom(anchor, lengthA, towardsA);
  *b = PolarFrom(anchor, lengthB, towardsB);
}

void RightAngleNodeHandles(int32_t changeJ, int32_t changeI, const MkRealPoint& anchor, MkRealPoint* i0,
                           MkRealPoint* i1, MkRealPoint* j0, MkRealPoint* j1) {
  if ((!changeJ && !changeI) || (!i0 && !i1) || (!j0 && !j1)) return;
  const MkReal lengthI0 = Length(anchor, i0), lengthI1 = Length(anchor, i1);
  const MkReal lengthJ0 = Length(anchor, j0), lengthJ1 = Length(anchor, j1);

  // Directions come from collinear copies; an axis left alone keeps its ends.
  MkRealPoint ci0 = i0 ? *i0 : anchor, ci1 = i1 ? *i1 : anchor;
  MkRealPoint cj0 = j0 ? *j0 : anchor, cj1 = j1 ? *j1 : anchor;
  if (i0 && i1) SmoothHandlePair(anchor, &ci0, &ci1);
  if (j0 && j1) SmoothHandlePair(anchor, &cj0, &cj1);
  MkReal thetaI = AxisDirection(anchor, i0 != nullptr, ci0, ci1);
  MkReal thetaJ = AxisDirection(anchor, j0 != nullptr, cj0, cj1);

  MkReal delta = WrapDifference(thetaJ - thetaI);
  const bool jBelowI = delta < 0;  // J at a negative angle from I
  if (jBelowI) delta = -delta;

  if (changeJ && changeI) {
    const MkReal half = MkReal(double(WrapDifference(kHalfPi - delta)) / 2.0);
    thetaI = jBelowI ? MkReal(thetaI + half) : MkReal(thetaI - half);
    thetaJ = jBelowI ? MkReal(thetaJ - half) : MkReal(thetaJ + half);
  } else if (changeJ) {
    thetaJ = jBelowI ? MkReal(thetaI - kHalfPi) : MkReal(thetaI + kHalfPi);
  } else {
    thetaI = jBelowI ? MkReal(thetaJ + kHalfPi) : MkReal(thetaJ - kHalfPi);
  }

  if (changeI) WriteAxis(anchor, thetaI, i0, lengthI0, i1, lengthI1);
  if (changeJ) WriteAxis(anchor, thetaJ, j0, lengthJ0, j1, lengthJ1);
}

MkErr RightAngleMeshHandles(MkArtHandle mesh, int32_t changeJ, int32_t changeI) {
  MeshStart start(mesh);
  if (start.Error() != kMkNoErr || SelectionIsEmpty(start.Selection())) return kMkNoErr;
  if (!changeJ && !changeI) return kMkNoErr;
  for (int32_t i = 0; i <= start.ISize(); ++i) {
    for (int32_t j = 0; j <= start.JSize(); ++j) {
      ScopedVertex node;
      MeshGetNode(mesh, i, j, node.Out());
      if (node && SelectionContainsVertex(start.Selection(), node.Get())) RightAngleNode(node.Get(), changeJ, changeI);
    }
  }
  return kMkNoErr;
}

MkErr MakeHandlesRightAngled(int32_t changeJ, int32_t changeI) {
  return ForEachSelectedMesh([&](MkArtHandle mesh) { return RightAngleMeshHandles(mesh, changeJ, changeI); });
}

}  // namespace mkp
