// The real math and Bezier suites.
#include <cmath>
#include <cstring>
#include <random>

#include "suites/fixture.h"
#include "support/testing.h"

namespace {

using mktest::SuitesTest;

TEST_F(SuitesTest, PointInterpolateIsMeasuredFromTheSecondPoint) {
  // A straight piece gets its handle end a third of the chord from its own
  // anchor when the far anchor comes first.
  MkRealPoint nearAnchor{0, 0}, farAnchor{30, 60}, out{};
  // At 1/3 the result is nearAnchor + (farAnchor - nearAnchor) / 3 = (10, 20). Measured from the
  // first argument it would be (20, 40), so swapped arguments show.
  math->PointInterpolate(&farAnchor, &nearAnchor, 1.0f / 3, &out);
  EXPECT_REALPT_NEAR(out, (MkRealPoint{10, 20}), 1e-5);
  // Parameter 0 must give the second point exactly, hence the tolerance of 0.
  math->PointInterpolate(&farAnchor, &nearAnchor, 0, &out);
  EXPECT_REALPT_NEAR(out, nearAnchor, 0);
}

TEST_F(SuitesTest, PointCloseComparesTheDistance) {
  MkRealPoint a{0, 0};
  struct Case {
    MkRealPoint b;
    MkReal tolerance;
    bool close;
  };
  // (0.8, 0.8) is about 1.13 from the origin and (0.6, 0.7) about 0.92. (3, 4) lies at exactly 5,
  // so a distance equal to the tolerance still counts as close, and 4.99 is just too little.
  for (Case c : {Case{{0.8f, 0.8f}, 1, false},  // each coordinate within 1, the distance not
                 Case{{0.6f, 0.7f}, 1, true}, Case{{3, 4}, 5, true}, Case{{3, 4}, 4.99f, false},
                 Case{{-1, 0}, 1, true}})
    EXPECT_EQ(bool(math->PointClose(&a, &c.b, c.tolerance)), c.close) << c.b.h << ", " << c.b.v;
}

TEST_F(SuitesTest, PointAngleIsTheDirectionFromAToB) {
  MkRealPoint a{1, 1}, up{1, 3}, left{-1, 1};
  EXPECT_NEAR(math->PointAngle(&a, &up), M_PI / 2, 1e-6);
  // Pi and -pi are the same direction, so either sign is accepted here.
  EXPECT_NEAR(std::fabs(math->PointAngle(&a, &left)), M_PI, 1e-6);
}

TEST_F(SuitesTest, MatrixInvertRefusesASingularMatrixAndLeavesIt) {
  // The determinant a * d - b * c is 1 * 4 - 2 * 2 = 0 for the first matrix, 0 for the second,
  // whose linear part is all zero, and infinite for the third.
  for (MkRealMatrix m : {MkRealMatrix{1, 2, 2, 4, 5, 6}, MkRealMatrix{0, 0, 0, 0, 1, 1},
                         MkRealMatrix{INFINITY, 0, 0, 1, 0, 0}}) {
    MkRealMatrix before = m;
    EXPECT_EQ(math->MatrixInvert(&m), kMkSingularMatrixErr);
    // The bytes are compared, so a refused matrix has to come back bit for bit, its translation
    // included.
    EXPECT_EQ(std::memcmp(&m, &before, sizeof m), 0);
  }
}

TEST_F(SuitesTest, MatrixInvertUndoesTheMapping) {
  // The fixed seed gives the same matrices on each run, so a failure can be repeated.
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> d(-5, 5);
  for (int k = 0; k < 50; ++k) {
    MkRealMatrix m{d(rng), d(rng), d(rng), d(rng), d(rng), d(rng)};
    // The entries of the inverse grow as the determinant shrinks, and single-precision errors grow
    // with them. Matrices near singular would miss the 1e-3 tolerance without the inversion being
    // wrong.
    if (std::fabs(m.a * m.d - m.b * m.c) < 0.5f) continue;
    MkRealMatrix inv = m;
    ASSERT_EQ(math->MatrixInvert(&inv), kMkNoErr);
    MkRealPoint p{d(rng), d(rng)};
    // The mapping is written out by hand, h from a, c and tx, v from b, d and ty, so the inverse
    // is checked against this convention and not against another suite call.
    MkRealPoint q{m.a * p.h + m.c * p.v + m.tx, m.b * p.h + m.d * p.v + m.ty};
    MkRealPoint back{inv.a * q.h + inv.c * q.v + inv.tx, inv.b * q.h + inv.d * q.v + inv.ty};
    EXPECT_REALPT_NEAR(back, p, 1e-3);
  }
}

TEST_F(SuitesTest, RealRoundToMultipleRoundsHalvesAwayFromZero) {
  struct Case {
    MkReal value, multiple;
    MkBool round;
    MkReal expected;
  };
  // 2.5 to 3 rules out rounding halves to even, which would give 2. 7.5 to a multiple of 5 is 1.5
  // multiples, rounded to 2, so 10; truncating -7.5 goes toward zero, to -5. The sign of the
  // multiple has no effect, and a multiple of 0 returns the value as it is.
  const Case cases[] = {
      {2.5f, 1, 1, 3},    {-2.5f, 1, 1, -3},   {3.5f, 1, 1, 4},     {-0.5f, 1, 1, -1}, {7.5f, 5, 1, 10},
      {-7.5f, 5, 1, -10}, {7.4f, 5, 1, 5},     {0.75f, 0.5f, 1, 1}, {2.5f, -1, 1, 3},  {2.9f, 1, 0, 2},
      {-2.9f, 1, 0, -2},  {-7.5f, 5, 0, -5},   {4, 0, 1, 4},
  };
  for (const Case& c : cases)
    EXPECT_EQ(math->RealRoundToMultiple(c.value, c.multiple, c.round), c.expected)
        << c.value << " to a multiple of " << c.multiple << (c.round ? ", rounding" : ", truncating");
}

TEST_F(SuitesTest, BezierDivideSplitsAtTheParameter) {
  const MkRealBezierSuite* bezier = mktest::Bind<MkRealBezierSuite>(host, kMkRealBezierSuite, kMkRealBezierSuiteVersion);
  MkBezier c{{0, 0}, {0, 3}, {3, 3}, {3, 0}}, left{}, right{};
  bezier->BezierDivide(&c, 0.25f, &left, &right);
  // The curve point at t = 1/4: (1 - t)^3 p0 + 3 (1 - t)^2 t p1 + 3 (1 - t) t^2 p2 + t^3 p3.
  MkRealPoint at{3 * 0.75f * 0.0625f * 3 + 0.015625f * 3, 3 * 0.5625f * 0.25f * 3 + 3 * 0.75f * 0.0625f * 3};
  // At 1/4 this is (0.46875, 1.6875), and both halves must meet there.
  EXPECT_REALPT_NEAR(left.p3, at, 1e-5);
  EXPECT_REALPT_NEAR(right.p0, at, 1e-5);
  EXPECT_REALPT_NEAR(left.p0, c.p0, 0);
  EXPECT_REALPT_NEAR(right.p3, c.p3, 0);
  // The first handle of the left part lies a quarter of the way from p0 to p1: 0.25 * 3 = 0.75.
  EXPECT_REALPT_NEAR(left.p1, (MkRealPoint{0, 0.75f}), 1e-6);
}

}  // namespace
