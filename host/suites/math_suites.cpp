// The real math and Bezier suites: single precision at the boundary, double
// inside, so that a result is the correctly rounded value of the exact one
// wherever the inputs allow.
#include <cmath>

#include "access.h"

namespace mkh {
namespace suites {
namespace {

// Both sums are formed before the store, so sum may be a or b itself. Null leaves the output as it
// was.
void PointAdd(const MkRealPoint* a, const MkRealPoint* b, MkRealPoint* sum) {
  if (!a || !b || !sum) return;
  *sum = {a->h + b->h, a->v + b->v};
}

void PointSubtract(const MkRealPoint* a, const MkRealPoint* b, MkRealPoint* difference) {
  if (!a || !b || !difference) return;
  *difference = {a->h - b->h, a->v - b->v};
}

// Exact comparison: a NaN coordinate makes a point unequal even to itself, and two nulls are not
// equal.
MkBool PointEqual(const MkRealPoint* a, const MkRealPoint* b) {
  return a && b && a->h == b->h && a->v == b->v;
}

// The limit is inclusive: points 3 and 4 apart on the axes are close at tolerance 5.
MkBool PointClose(const MkRealPoint* a, const MkRealPoint* b, MkReal tolerance) {
  if (!a || !b) return 0;
  return std::hypot(double(a->h) - b->h, double(a->v) - b->v) <= double(tolerance);
}

// Direction from a to b in radians, between -pi and pi; coinciding points give 0.
MkReal PointAngle(const MkRealPoint* a, const MkRealPoint* b) {
  if (!a || !b) return 0;
  return MkReal(std::atan2(double(b->v) - a->v, double(b->h) - a->h));
}

MkReal PointDistance(const MkRealPoint* a, const MkRealPoint* b) {
  if (!a || !b) return 0;
  return MkReal(std::hypot(double(b->h) - a->h, double(b->v) - a->v));
}

void PointPolar(MkReal length, MkReal angle, MkRealPoint* point) {
  if (!point) return;
  *point = {MkReal(length * std::cos(double(angle))), MkReal(length * std::sin(double(angle)))};
}

// The weight t belongs to a, the reverse of Mid below: with a at 10, b at 20 and t 0.25 the result
// is 17.5, where Mid gives 12.5.
void PointInterpolate(const MkRealPoint* a, const MkRealPoint* b, MkReal t, MkRealPoint* point) {
  if (!a || !b || !point) return;
  *point = {MkReal(b->h + double(t) * (double(a->h) - b->h)), MkReal(b->v + double(t) * (double(a->v) - b->v))};
}

// Example: a 2, d 4, tx 6, ty 8 and b, c zero give det 8, so the inverse has a 0.5, d 0.25, tx -3
// and ty -2.
MkErr MatrixInvert(MkRealMatrix* m) {
  if (!m) return kMkBadArgumentErr;
  double a = m->a, b = m->b, c = m->c, d = m->d, tx = m->tx, ty = m->ty;
  double det = a * d - b * c;
  if (det == 0 || !std::isfinite(det)) return kMkSingularMatrixErr;
  MkRealMatrix inv = {MkReal(d / det),
                      MkReal(-b / det),
                      MkReal(-c / det),
                      MkReal(a / det),
                      MkReal((c * ty - d * tx) / det),
                      MkReal((b * tx - a * ty) / det)};
  // A tiny det can push an entry past single precision. Testing before the store leaves the
  // caller's matrix unchanged on failure.
  for (MkReal x : {inv.a, inv.b, inv.c, inv.d, inv.tx, inv.ty})
    if (!std::isfinite(x)) return kMkSingularMatrixErr;
  *m = inv;
  return kMkNoErr;
}

// For 7 and multiple 2 the quotient is 3.5: rounding gives 8, truncating 6. For -7 they give -8
// and -6. A multiple of zero returns the value as it came.
MkReal RealRoundToMultiple(MkReal value, MkReal multiple, MkBool round) {
  if (multiple == 0 || !std::isfinite(multiple) || !std::isfinite(value)) return value;
  double q = double(value) / multiple;
  double n = round ? std::round(q) : std::trunc(q);  // std::round: halves away from zero
  return MkReal(n * multiple);
}

const MkRealMathSuite kMathTable = {PointAdd,      PointSubtract, PointEqual,       PointClose,   PointAngle,
                                    PointDistance, PointPolar,    PointInterpolate, MatrixInvert, RealRoundToMultiple};

MkRealPoint Mid(const MkRealPoint& a, const MkRealPoint& b, double t) {
  return {MkReal(a.h + t * (double(b.h) - a.h)), MkReal(a.v + t * (double(b.v) - a.v))};
}

// Repeated interpolation at t. With coordinates 0, 0, 8, 8 and t 0.5 the halves are 0, 0, 2, 4 and
// 4, 6, 8, 8; they share the point p, so no gap opens between them.
void BezierDivide(const MkBezier* bezier, MkReal t, MkBezier* left, MkBezier* right) {
  if (!bezier) return;
  const MkBezier c = *bezier;  // left or right may be the input itself
  MkRealPoint p01 = Mid(c.p0, c.p1, t), p12 = Mid(c.p1, c.p2, t), p23 = Mid(c.p2, c.p3, t);
  MkRealPoint p012 = Mid(p01, p12, t), p123 = Mid(p12, p23, t);
  MkRealPoint p = Mid(p012, p123, t);
  // Either output may be null when the caller wants one half.
  if (left) *left = {c.p0, p01, p012, p};
  if (right) *right = {p, p123, p23, c.p3};
}

const MkRealBezierSuite kBezierTable = {BezierDivide};

}  // namespace

const MkRealMathSuite& RealMathSuite() { return kMathTable; }
const MkRealBezierSuite& RealBezierSuite() { return kBezierTable; }

}  // namespace suites
}  // namespace mkh
