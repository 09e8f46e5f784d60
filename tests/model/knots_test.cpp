// Knots of a segment: inserting, deleting, and turning them into vertices.
#include <gtest/gtest.h>

#include <random>

#include "model/fixtures.h"
#include "support/testing.h"

namespace mkh {
namespace {

// Row piece (0, 0) of a bent 1 x 1 grid with `knots` knots, read in the
// given direction.
struct KnotFixture {
  Mesh m = mktest::BentGrid(1, 1);
  SegRef s;
  // Both directions use the same stored segment. The flag decides from which end the controls,
  // pieces and knots passed through s are counted.
  KnotFixture(int knots, bool reversed) {
    s = SegRef{m.rows[0][0].segments[0], reversed};
    m.InsertKnots(s, 0, knots);
    // Move the knots off the old piece so no control is where a fresh
    // insertion would put it.
    for (int e = 1; e <= knots; ++e)
      for (int d = -1; d <= 1; ++d) m.SetSegControl(s, 3 * e + d, m.SegControl(s, 3 * e + d) + Pt{0.3 * e, -0.5 * d});
  }
};

// In reading direction, p is the piece that receives n new knots; it runs from 0 to `knots`, since
// k knots make k + 1 pieces.
struct InsertCase {
  int knots, p, n;
  bool reversed;
};

TEST(MeshKnots, InsertKeepsEveryControlAndPutsNewKnotsOnTheOldPiece) {
  const InsertCase cases[] = {{0, 0, 1, false}, {0, 0, 3, true}, {2, 0, 2, false},
                              {2, 1, 1, true},  {2, 2, 2, false}, {3, 3, 1, true}};
  for (const InsertCase& c : cases) {
    KnotFixture f(c.knots, c.reversed);
    std::vector<Pt> before = f.m.SegControls(f.s);
    Cubic old{{before[3 * c.p], before[3 * c.p + 1], before[3 * c.p + 2], before[3 * c.p + 3]}};
    ASSERT_EQ(f.m.InsertKnots(f.s, c.p, c.n), kMkNoErr);
    std::vector<Pt> after = f.m.SegControls(f.s);
    ASSERT_EQ(after.size(), before.size() + 3 * c.n);
    EXPECT_EQ(f.m.SegKnots(f.s.id), c.knots + c.n);
    for (int i = 0; i < int(before.size()); ++i) {
      // The old piece's first handle, 3p + 1, stays put, and everything from its second handle on
      // moves up by three controls per new knot. With p = 1 and n = 1, control 4 stays and 5
      // becomes 8. The outer handles keep their full length, so insertion alone does not preserve
      // the curve.
      int moved = i <= 3 * c.p + 1 ? i : i + 3 * c.n;
      EXPECT_PT_NEAR(after[moved], before[i], 0) << "control " << i << " case p " << c.p << " n " << c.n;
    }
    for (int m = 1; m <= c.n; ++m) {
      // New knots are evenly spaced in the old piece's parameter: n = 3 gives 1/4, 1/2 and 3/4.
      double t = double(m) / (c.n + 1);
      int at = 3 * (c.p + m);
      EXPECT_PT_NEAR(after[at], CubicPoint(old, t), 1e-12);
      // The handles beside a new knot are those of the exact sub-curves that meet there.
      EXPECT_PT_NEAR(after[at - 1], CubicSub(old, double(m - 1) / (c.n + 1), t).p[2], 1e-12);
      EXPECT_PT_NEAR(after[at + 1], CubicSub(old, t, double(m + 1) / (c.n + 1)).p[1], 1e-12);
    }
    EXPECT_EQ(f.m.Validate(), "");
  }
}

// Inserting knots and making the chain the exact cut of the old piece (what
// a caller does), then deleting them, gives the old piece back.
TEST(MeshKnots, DeleteAfterInsertRestoresTheShape) {
  std::mt19937 rng(20240611);
  for (int round = 0; round < 50; ++round) {
    int knots = int(rng() % 4), p = int(rng() % (knots + 1)), n = 1 + int(rng() % 4);
    KnotFixture f(knots, rng() % 2 == 1);
    std::vector<Pt> before = f.m.SegControls(f.s);
    Cubic old{{before[3 * p], before[3 * p + 1], before[3 * p + 2], before[3 * p + 3]}};
    ASSERT_EQ(f.m.InsertKnots(f.s, p, n), kMkNoErr);
    // Shorten the two outer handles that insertion left at full length. Without this the chain is
    // no cut of `old`, and the fit could not be expected to return it. With n = 1 these are
    // controls 3p + 1 and 3p + 5.
    f.m.SetSegControl(f.s, 3 * p + 1, CubicSub(old, 0, 1.0 / (n + 1)).p[1]);
    f.m.SetSegControl(f.s, 3 * (p + n + 1) - 1, CubicSub(old, double(n) / (n + 1), 1).p[2]);
    ASSERT_EQ(f.m.DeleteKnots(f.s, p, n), kMkNoErr);
    std::vector<Pt> after = f.m.SegControls(f.s);
    ASSERT_EQ(after.size(), before.size()) << "round " << round;
    for (size_t i = 0; i < before.size(); ++i) EXPECT_PT_NEAR(after[i], before[i], 1e-6) << "round " << round << " control " << i;
    EXPECT_EQ(f.m.Validate(), "");
  }
}

// Distance from each point sampled on `chain` to the curve `fit`.
double FitDistance(const std::vector<Pt>& chain, const std::vector<Pt>& fit) {
  double worst = 0;
  for (int k = 0; k <= 100; ++k) {
    Pt q = ChainPoint(chain, k / 100.0);
    double best = 1e300;
    // Takes the nearest sample on the fit, not the one at the same parameter, because the fit may
    // run along the same shape at a different pace. Sampling can only overstate the distance from
    // q.
    for (int u = 0; u <= 4000; ++u) best = std::min(best, Length(ChainPoint(fit, u / 4000.0) - q));
    worst = std::max(worst, best);
  }
  return worst;
}

TEST(MeshKnots, DeleteFitsTheRemovedChain) {
  Mesh m;
  m.InitGrid(1, 1);
  SegRef s{m.rows[0][0].segments[0], false};  // (0, 0) to (10, 0)
  m.SetSegControl(s, 1, {2, 3});
  m.SetSegControl(s, 2, {8, 3});
  m.InsertKnots(s, 0, 1);
  m.SetSegControl(s, 1, {1, 1.5});  // the exact cut at 1/2 ...
  m.SetSegControl(s, 5, {9, 1.5});
  m.SetSegControl(s, 3, {5, 2.25 + 0.5});  // ... with the knot lifted by 0.5
  // These handles are level with the raised knot and 1.5 long, where the exact cut has 2. Equal
  // handles imply a cut at 1/2, whose knot would be at y = 2.25, so the chain is no longer a cut
  // of one cubic and the fit has to approximate.
  m.SetSegControl(s, 2, {3.5, 2.75});
  m.SetSegControl(s, 4, {6.5, 2.75});
  std::vector<Pt> chain = m.SegControls(s);
  ASSERT_EQ(m.DeleteKnots(s, 0, 1), kMkNoErr);
  std::vector<Pt> fit = m.SegControls(s);
  ASSERT_EQ(fit.size(), 4u);
  EXPECT_PT_NEAR(fit[0], chain[0], 0);
  EXPECT_PT_NEAR(fit[3], chain[6], 0);
  // Only slopes are compared, as the fit may change the handles' lengths. The chain's outer
  // handles are (1, 1.5) and (-1, 1.5).
  EXPECT_NEAR((fit[1].y - fit[0].y) / (fit[1].x - fit[0].x), 1.5, 1e-12);  // end tangents kept
  EXPECT_NEAR((fit[2].y - fit[3].y) / (fit[2].x - fit[3].x), -1.5, 1e-12);
  EXPECT_LT(FitDistance(chain, fit), 0.1);
}

// n is the knot's index from 0, counted in the reading direction.
struct KnotToVertexCase {
  bool reversed;
  int n;
};

TEST(MeshKnots, KnotToVertexSplitsTheSegmentAtTheKnot) {
  for (const KnotToVertexCase& c : {KnotToVertexCase{false, 0}, {false, 2}, {true, 0}, {true, 1}}) {
    KnotFixture f(3, c.reversed);  // knots at piece parameters 1/4, 1/2, 3/4
    // Black at one end and white at the other make an interpolated grey equal to the piece
    // parameter, so the new vertex's colour shows where it was placed.
    f.m.vertices[f.m.Node(0, 0)].color = GrayColor(0);
    f.m.vertices[f.m.Node(1, 0)].color = GrayColor(1);
    // Read the knot and both ends before the split, because afterwards f.s stops at the new
    // vertex.
    Pt knot = f.m.SegControl(f.s, 3 * (c.n + 1));
    VertexId start = f.m.SegStart(f.s), end = f.m.SegEnd(f.s);
    ASSERT_EQ(f.m.KnotToVertex(f.s, c.n), kMkNoErr);
    VertexId v = f.m.SegEnd(f.s);
    ASSERT_TRUE(f.m.Alive(v));
    EXPECT_FALSE(f.m.vertices[v].isNode);
    EXPECT_EQ(f.m.SegStart(f.s), start);
    EXPECT_EQ(f.m.SegKnots(f.s.id), c.n);
    EXPECT_PT_NEAR(f.m.vertices[v].at, knot, 0);
    // Colour runs from node (0, 0) whichever way the segment is read, so a reversed index counts
    // back from 1: n = 0 gives 0.75.
    double t = c.reversed ? 1 - 0.25 * (c.n + 1) : 0.25 * (c.n + 1);
    EXPECT_NEAR(f.m.vertices[v].color.c[0], t, 1e-6);
    SegRef after;
    // Side 1 is towards node (1, 0) and side 0 towards node (0, 0). The segment comes back reading
    // away from v, so its end is the old end.
    ASSERT_TRUE(f.m.SegmentAt(v, c.reversed ? 0 : 1, &after));
    EXPECT_EQ(f.m.SegEnd(after), end);
    // One of the three knots became the vertex and n lie before it, which leaves 2 - n.
    EXPECT_EQ(f.m.SegKnots(after.id), 2 - c.n);
    EXPECT_EQ(f.m.Validate(), "");
  }
}

TEST(MeshKnots, VertexToKnotMergesAndRefusesANode) {
  KnotFixture f(3, true);
  ASSERT_EQ(f.m.KnotToVertex(f.s, 1), kMkNoErr);
  VertexId v = f.m.SegEnd(f.s);
  SegRef other;
  // In the reversed reading this is the part beyond v. It must be fetched while v is alive; the
  // merge keeps the id of f.s and retires this one.
  f.m.SegmentAt(v, 0, &other);
  std::vector<Pt> whole = f.m.PieceControls(kAxisI, 0, 0);
  ASSERT_EQ(f.m.VertexToKnot(f.s), kMkNoErr);
  EXPECT_FALSE(f.m.Alive(v));
  EXPECT_FALSE(f.m.SegAlive(other.id));
  EXPECT_EQ(f.m.SegKnots(f.s.id), 3);
  EXPECT_EQ(f.m.SegEnd(f.s), f.m.Node(0, 0));
  // Merging moves no control, so the piece must match with no tolerance at all.
  EXPECT_EQ(mktest::MaxChainDistance(f.m.PieceControls(kAxisI, 0, 0), whole), 0);
  EXPECT_EQ(f.m.VertexToKnot(f.s), kMkBadArgumentErr);  // its end is now a node
  EXPECT_EQ(f.m.SegKnots(f.s.id), 3);
  EXPECT_EQ(f.m.Validate(), "");
}

TEST(MeshKnots, BadArgumentsAreRefused) {
  KnotFixture f(2, false);
  std::vector<Pt> before = f.m.SegControls(f.s);
  // Two knots make pieces 0 to 2, so 3 is the first index out of range.
  EXPECT_EQ(f.m.InsertKnots(f.s, 3, 1), kMkBadArgumentErr);
  EXPECT_EQ(f.m.InsertKnots(f.s, -1, 1), kMkBadArgumentErr);
  EXPECT_EQ(f.m.InsertKnots(f.s, 0, -1), kMkBadArgumentErr);
  // The whole range must lie within knots 0 and 1, and an empty range is refused too, not treated
  // as nothing to do.
  EXPECT_EQ(f.m.DeleteKnots(f.s, 0, 3), kMkBadArgumentErr);
  EXPECT_EQ(f.m.DeleteKnots(f.s, 2, 1), kMkBadArgumentErr);
  EXPECT_EQ(f.m.DeleteKnots(f.s, 0, 0), kMkBadArgumentErr);
  EXPECT_EQ(f.m.KnotToVertex(f.s, 2), kMkBadArgumentErr);
  EXPECT_EQ(f.m.KnotToVertex(f.s, -1), kMkBadArgumentErr);
  EXPECT_EQ(f.m.SegControls(f.s).size(), before.size());
  // An id that names no segment gives kMkGoneErr from the editing calls, while the lookups answer
  // with kNoVertex or kNoSegment.
  SegRef gone{9999, false};
  EXPECT_EQ(f.m.InsertKnots(gone, 0, 1), kMkGoneErr);
  EXPECT_EQ(f.m.VertexToKnot(gone), kMkGoneErr);
  EXPECT_EQ(f.m.SegStart(gone), kNoVertex);
  EXPECT_EQ(f.m.NextSegment(gone.id), kNoSegment);
  EXPECT_EQ(f.m.Validate(), "");
}

}  // namespace
}  // namespace mkh
