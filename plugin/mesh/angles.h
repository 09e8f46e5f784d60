// Handle directions in single precision, as the host's real math gives them:
// angles in radians, the direction of a vector in -pi .. pi.
#pragma once

#include "mk_types.h"

namespace mkp {

constexpr MkReal kPi = 3.14159265358979323846f;
constexpr MkReal kTwoPi = 2 * kPi;
constexpr MkReal kHalfPi = kPi / 2;

// The four wrap steps: a difference of two directions, in -2pi .. 2pi (or a
// little beyond), brought into -pi .. pi.
inline MkReal WrapDifference(MkReal d) {
  if (d >= kTwoPi) d -= kTwoPi;
  if (d <= -kTwoPi) d += kTwoPi;
  if (d > kPi) d -= kTwoPi;
  if (d < -kPi) d += kTwoPi;
  return d;
}

}  // namespace mkp
