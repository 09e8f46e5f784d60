// Right-angle handles and the pair smoothing they rest on.
#include <gtest/gtest.h>

#include <iterator>

#include "handles/handle_fixture.h"
#include "ops/handles/right_angle_handles.h"
#include "palette/dispatch.h"

namespace {

using mkh::Pt;
using mktest::kTol;
using mktest::Polar;

constexpr int kI = kMkAxisI, kJ = kMkAxisJ, kFwd = kMkSideForward, kBack = kMkSideBackward;

MkRealPoint Real(Pt p) { return {MkReal(p.x), MkReal(p.y)}; }
Pt FromReal(MkRealPoint p) { return {p.h, p.v}; }

struct PairCase {
  double lengthA, degreesA, lengthB, degreesB;
  double expectedA, expectedB;
};

class SmoothPairTest : public mktest::PluginTest, public ::testing::WithParamInterface<PairCase> {};

TEST_P(SmoothPairTest, MakesThePairOppositeKeepingLengths) {
  const PairCase& c = GetParam();
  const Pt anchor{10, 20};
  MkRealPoint a = Real(Polar(anchor, c.lengthA, c.degreesA)), b = Real(Polar(anchor, c.lengthB, c.degreesB));
  mkp::SmoothHandlePair(Real(anchor), &a, &b);
  EXPECT_PT_NEAR(FromReal(a), Polar(anchor, c.lengthA, c.expectedA), kTol);
  EXPECT_PT_NEAR(FromReal(b), Polar(anchor, c.lengthB, c.expectedB), kTol);
  ExpectNoLiveHandles();
}

INSTANTIATE_TEST_SUITE_P(Pairs, SmoothPairTest,
                         ::testing::Values(PairCase{3, 10, 5, 200, 15, -165},    // nearly opposite
                                           PairCase{2, 0, 4, 170, -5, 175},      // a below b
                                           PairCase{3, 30, 4, -150, 30, -150},   // already opposite
                                           PairCase{2, 170, 2, -170, 90, -90},   // the same way: perpendicular
                                           PairCase{2, -170, 3, 10, -170, 10}));  // opposite, a below b

// A 2 x 2 mesh; node (1, 1) is selected, its handles at 0 and 180 degrees
// along I and 80 and 260 along J, each of its own length.
class RightAngleTest : public mktest::HandleOpsTest {
 protected:
  void SetUp() override {
    HandleOpsTest::SetUp();
    art = AddMesh(2, 2);
    center = art->mesh->Node(1, 1);
    SetHandle(art, center, kI, kFwd, 3, 0);
    SetHandle(art, center, kI, kBack, 4, 180);
    SetHandle(art, center, kJ, kFwd, 5, 80);
    SetHandle(art, center, kJ, kBack, 6, 260);
    SelectNodes(art, {{1, 1}});
  }
  void Run(int32_t changeJ, int32_t changeI) {
    EXPECT_EQ(mkp::MakeHandlesRightAngled(changeJ, changeI), kMkNoErr);
    ExpectNoLiveHandles();
  }

  mkh::Art* art = nullptr;
  mkh::VertexId center = 0;
};

struct Variant {
  int32_t changeJ, changeI;
  double i0, i1, j0, j1;  // degrees afterwards
};

class RightAngleVariantTest : public RightAngleTest, public ::testing::WithParamInterface<Variant> {};

TEST_P(RightAngleVariantTest, TurnsTheChangedAxesToARightAngle) {
  const Variant& c = GetParam();
  Run(c.changeJ, c.changeI);
  ExpectHandle(art, center, kI, kFwd, 3, c.i0);
  ExpectHandle(art, center, kI, kBack, 4, c.i1);
  ExpectHandle(art, center, kJ, kFwd, 5, c.j0);
  ExpectHandle(art, center, kJ, kBack, 6, c.j1);
  EXPECT_EQ(art->mesh->vertices[center].smoothI, c.changeI != 0);
  EXPECT_EQ(art->mesh->vertices[center].smoothJ, c.changeJ != 0);
}

INSTANTIATE_TEST_SUITE_P(Flags, RightAngleVariantTest,
                         ::testing::Values(Variant{1, 1, -5, 175, 85, 265},   // both axes half way
                                           Variant{1, 0, 0, 180, 90, 270},    // Alt: J only
                                           Variant{0, 1, -10, 170, 80, 260},  // Ctrl: I only
                                           Variant{0, 0, 0, 180, 80, 260}));  // nothing

TEST_F(RightAngleTest, CtrlAltOnTheButtonRunsNothingAndAltTurnsJOnly) {
  mkp::RunDispatchEntry(172, 0x80, 0x40);
  ExpectHandle(art, center, kJ, kFwd, 5, 80);
  mkp::RunDispatchEntry(172, 0x80, 0);
  ExpectNoLiveHandles();
  ExpectHandle(art, center, kI, kFwd, 3, 0);
  ExpectHandle(art, center, kJ, kFwd, 5, 90);
}

// Corner (0, 0) has one handle per axis: 10 and 60 degrees, 50 apart, so
// each turns by 20; no opposite handle appears.
TEST_F(RightAngleTest, CornerNodeGetsItsTwoHandlesAtARightAngle) {
  const mkh::VertexId corner = art->mesh->Node(0, 0);
  SetHandle(art, corner, kI, kFwd, 3, 10);
  SetHandle(art, corner, kJ, kFwd, 4, 60);
  SelectNodes(art, {{0, 0}});
  Run(1, 1);
  ExpectHandle(art, corner, kI, kFwd, 3, -10);
  ExpectHandle(art, corner, kJ, kFwd, 4, 80);
  EXPECT_EQ(art->mesh->SegmentCount(corner), 2);
}

// Border node (1, 0): the I pair at 10 and 170 degrees is first read as one
// axis at 0; with J at 100 both turn by -5.
TEST_F(RightAngleTest, BorderNodeMakesItsPairCollinearAndCrossesTheSingleHandle) {
  const mkh::VertexId border = art->mesh->Node(1, 0);
  SetHandle(art, border, kI, kFwd, 3, 10);
  SetHandle(art, border, kI, kBack, 2, 170);
  SetHandle(art, border, kJ, kFwd, 4, 100);
  SelectNodes(art, {{1, 0}});
  Run(1, 1);
  ExpectHandle(art, border, kI, kFwd, 3, 5);
  ExpectHandle(art, border, kI, kBack, 2, -175);
  ExpectHandle(art, border, kJ, kFwd, 4, 95);
}

// Corner (2, 2) has only backward handles, at 170 and 120 degrees: the I axis
// runs at -10 and J at -60, 50 below it; each turns 20 away from the other
// and J stays below I.
TEST_F(RightAngleTest, AxesFromBackwardHandlesKeepTheirOrientation) {
  const mkh::VertexId corner = art->mesh->Node(2, 2);
  SetHandle(art, corner, kI, kBack, 3, 170);  // I axis at -10
  SetHandle(art, corner, kJ, kBack, 4, 120);  // J axis at -60, 50 below I
  SelectNodes(art, {{2, 2}});
  Run(1, 1);
  ExpectHandle(art, corner, kI, kBack, 3, 190);   // I axis at 10
  ExpectHandle(art, corner, kJ, kBack, 4, 100);   // J axis at -80
}

TEST_F(RightAngleTest, OnlySelectedNodesChange) {
  const mkh::VertexId vertex = AddRowVertex(art, 0, 1);
  SetHandle(art, vertex, kI, kFwd, 2, 30);
  art->mesh->Select(vertex, true);
  mktest::HandleMap before = mktest::AllHandles(art->mesh);
  Run(1, 1);
  mktest::HandleMap after = mktest::AllHandles(art->mesh);
  for (auto* map : {&before, &after})
    for (auto it = map->begin(); it != map->end();) it = it->first.first == center ? map->erase(it) : std::next(it);
  EXPECT_TRUE(after == before);
  ExpectHandle(art, center, kJ, kFwd, 5, 85);
}

TEST_F(RightAngleTest, NothingSelectedChangesNothing) {
  art->mesh->SelectAll(false);
  const mktest::HandleMap before = mktest::AllHandles(art->mesh);
  Run(1, 1);
  EXPECT_TRUE(mktest::AllHandles(art->mesh) == before);
}

}  // namespace
