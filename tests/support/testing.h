// Near-comparisons that print both values and the tolerance.
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "geometry.h"
#include "mk_types.h"

namespace mktest {

// The distance is the straight line between the points, not the difference per coordinate. Google
// Test passes the source text of the arguments first, then their values.
inline ::testing::AssertionResult PtNear(const char* ea, const char* eb, const char*, mkh::Pt a, mkh::Pt b,
                                         double tol) {
  double d = std::hypot(a.x - b.x, a.y - b.y);
  // A distance equal to the tolerance passes, so 0 demands equal points. A NaN coordinate fails,
  // because the comparison is then false.
  if (d <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << ea << " = (" << a.x << ", " << a.y << ") and " << eb << " = (" << b.x
                                       << ", " << b.y << ") are " << d << " apart, tolerance " << tol;
}

inline ::testing::AssertionResult RealPtNear(const char* ea, const char* eb, const char* et, MkRealPoint a,
                                             MkRealPoint b, double tol) {
  return PtNear(ea, eb, et, mkh::Pt{a.h, a.v}, mkh::Pt{b.h, b.v}, tol);
}

}  // namespace mktest

// Each argument is evaluated once, and a failure does not end the test.
#define EXPECT_PT_NEAR(a, b, tol) EXPECT_PRED_FORMAT3(::mktest::PtNear, a, b, tol)
#define EXPECT_REALPT_NEAR(a, b, tol) EXPECT_PRED_FORMAT3(::mktest::RealPtNear, a, b, tol)
