// The real math and Bezier suites as the operations call them.
#pragma once

#include "frame/suites.h"

namespace mkp {

// --- AI Real Math Suite -----------------------------------------------------------
inline void PointAdd(const MkRealPoint& a, const MkRealPoint& b, MkRealPoint* sum) { gSuites.math->PointAdd(&a, &b, sum); }
inline void PointSubtract(const MkRealPoint& a, const MkRealPoint& b, MkRealPoint* difference) { gSuites.math->PointSubtract(&a, &b, difference); }
inline bool PointEqual(const MkRealPoint& a, const MkRealPoint& b) { return gSuites.math->PointEqual(&a, &b) != 0; }
// Unlike PointEqual, this takes the tolerance from the caller, in the same single precision as the
// coordinates.
inline bool PointClose(const MkRealPoint& a, const MkRealPoint& b, MkReal tolerance) { return gSuites.math->PointClose(&a, &b, tolerance) != 0; }
// The difference of two such directions can leave -pi .. pi and needs WrapDifference before it is
// compared: 3.0 and -3.0 differ by 6.0, which wraps to about -0.283, the short way round.
inline MkReal PointAngle(const MkRealPoint& a, const MkRealPoint& b) { return gSuites.math->PointAngle(&a, &b); }
inline MkReal PointDistance(const MkRealPoint& a, const MkRealPoint& b) { return gSuites.math->PointDistance(&a, &b); }
// Length comes before angle, and the angle is in radians; both are MkReal, so a swapped pair
// compiles.
inline void PointPolar(MkReal length, MkReal angle, MkRealPoint* point) { gSuites.math->PointPolar(length, angle, point); }
// b + t (a - b): t is measured from b.
inline void PointInterpolate(const MkRealPoint& a, const MkRealPoint& b, MkReal t, MkRealPoint* point) { gSuites.math->PointInterpolate(&a, &b, t, point); }
// Works in place: the argument is both input and result, so copy the matrix first if the original
// is still needed, and check the code before using it.
inline MkErr MatrixInvert(MkRealMatrix* matrix) { return gSuites.math->MatrixInvert(matrix); }
inline MkReal RealRoundToMultiple(MkReal value, MkReal multiple, bool round) { return gSuites.math->RealRoundToMultiple(value, multiple, round ? 1 : 0); }

// --- AI Real Bezier Suite -----------------------------------------------------------
inline void BezierDivide(const MkBezier& bezier, MkReal t, MkBezier* left, MkBezier* right) { gSuites.bezier->BezierDivide(&bezier, t, left, right); }

}  // namespace mkp
