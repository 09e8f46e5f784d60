/*
 * Checks the cubic helpers against one another: splitting, cutting out a sub-range, evaluating and
 * differentiating a chain, and fitting one cubic to a chain. A chain of n pieces holds 3n + 1
 * points, because neighbouring pieces share their joint. The tests share only the constant curve
 * kS.
 */
#include <gtest/gtest.h>

#include <random>

#include "support/testing.h"

namespace mkh {
namespace {

const Cubic kS{{{0, 0}, {10, 20}, {30, -15}, {40, 5}}};

TEST(Geometry, SplitHalvesFollowTheCurve) {
  for (double t : {0.0, 0.25, 0.6, 1.0}) {
    Cubic l, r;
    CubicSplit(kS, t, &l, &r);
    for (double u : {0.0, 0.3, 1.0}) {
      EXPECT_PT_NEAR(CubicPoint(l, u), CubicPoint(kS, t * u), 1e-12);
      EXPECT_PT_NEAR(CubicPoint(r, u), CubicPoint(kS, t + (1 - t) * u), 1e-12);
    }
  }
  Cubic sub = CubicSub(kS, 0.2, 0.7);
  // The middle of the range 0.2 to 0.7 is 0.45 on the whole curve.
  EXPECT_PT_NEAR(CubicPoint(sub, 0.5), CubicPoint(kS, 0.45), 1e-12);
}

TEST(Geometry, ChainGivesEachPieceAnEqualShare) {
  Cubic l, r;
  CubicSplit(kS, 0.3, &l, &r);
  std::vector<Pt> chain = {l.p[0], l.p[1], l.p[2], l.p[3], r.p[1], r.p[2], r.p[3]};
  // Each of the two pieces owns half of s although the cut was at 0.3, so s = 0.25 is the middle
  // of l.
  EXPECT_PT_NEAR(ChainPoint(chain, 0.25), CubicPoint(l, 0.5), 1e-12);
  EXPECT_PT_NEAR(ChainPoint(chain, 0.75), CubicPoint(r, 0.5), 1e-12);
  EXPECT_PT_NEAR(ChainPoint(chain, 1.0), kS.p[3], 1e-12);
  const double h = 1e-6;
  for (double s : {0.1, 0.4, 0.8}) {
    // The samples avoid the joint at s = 0.5, where the derivative jumps because the pieces cover
    // unequal parts of kS.
    Pt fd = (1 / (2 * h)) * (ChainPoint(chain, s + h) - ChainPoint(chain, s - h));
    EXPECT_PT_NEAR(ChainDerivative(chain, s), fd, 1e-5);
  }
}

// A chain that is a cubic cut into pieces is fitted back to that cubic.
TEST(Geometry, FitRecoversACutCubic) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> coord(-50, 50), cut(0.1, 0.9);
  for (int round = 0; round < 20; ++round) {
    Cubic c{{{coord(rng), coord(rng)}, {coord(rng), coord(rng)}, {coord(rng), coord(rng)}, {coord(rng), coord(rng)}}};
    double t = cut(rng);
    Cubic l, r;
    CubicSplit(c, t, &l, &r);
    Cubic fit = FitCubicToChain({l.p[0], l.p[1], l.p[2], l.p[3], r.p[1], r.p[2], r.p[3]});
    for (int k = 1; k < 3; ++k) EXPECT_PT_NEAR(fit.p[k], c.p[k], 1e-6) << "round " << round;
  }
}

TEST(Geometry, FitKeepsTangentsOfZeroHandlesOnTheChord) {
  // All handles have zero length, so they give no tangent direction.
  Cubic fit = FitCubicToChain({{0, 0}, {0, 0}, {10, 0}, {10, 0}, {10, 0}, {20, 0}, {20, 0}});
  EXPECT_NEAR(fit.p[1].y, 0, 1e-12);
  EXPECT_NEAR(fit.p[2].y, 0, 1e-12);
  EXPECT_GT(fit.p[1].x, 0);
  EXPECT_LT(fit.p[2].x, 20);
}

}  // namespace
}  // namespace mkh
