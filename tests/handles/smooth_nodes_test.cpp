// Node smoothing through the palette button and its modifier variants.
#include <gtest/gtest.h>

#include "handles/handle_fixture.h"
#include "ops/handles/smooth_nodes.h"
#include "palette/dispatch.h"

namespace {

constexpr int kI = kMkAxisI, kJ = kMkAxisJ, kFwd = kMkSideForward, kBack = kMkSideBackward;
constexpr int32_t kSmoothButton = 148;

// A 2 x 2 mesh; the inner node (1, 1) is selected with its I handles at 0 and
// 170 degrees and its J handles at 80 and 250; corner (0, 0) is selected with
// its handles at 10 (I) and 60 (J); corner (2, 2) is unselected, at 190 and 250.
class SmoothNodesTest : public mktest::HandleOpsTest {
 protected:
  void SetUp() override {
    HandleOpsTest::SetUp();
    art = AddMesh(2, 2);
    center = art->mesh->Node(1, 1);
    corner = art->mesh->Node(0, 0);
    far = art->mesh->Node(2, 2);
    SetHandle(art, center, kI, kFwd, 3, 0);
    SetHandle(art, center, kI, kBack, 4, 170);
    SetHandle(art, center, kJ, kFwd, 5, 80);
    SetHandle(art, center, kJ, kBack, 2, 250);
    SetHandle(art, corner, kI, kFwd, 3, 10);
    SetHandle(art, corner, kJ, kFwd, 4, 60);
    SetHandle(art, far, kI, kBack, 3, 190);
    SetHandle(art, far, kJ, kBack, 4, 250);
    SelectNodes(art, {{1, 1}, {0, 0}});
  }
  void Click(uint32_t alt, uint32_t ctrl) {
    mkp::RunDispatchEntry(kSmoothButton, alt, ctrl);
    ExpectNoLiveHandles();
  }
  void ExpectCornersKept() {
    ExpectHandle(art, corner, kI, kFwd, 3, 10);
    ExpectHandle(art, corner, kJ, kFwd, 4, 60);
    ExpectHandle(art, far, kI, kBack, 3, 190);
    ExpectHandle(art, far, kJ, kBack, 4, 250);
  }

  mkh::Art* art = nullptr;
  mkh::VertexId center = 0, corner = 0, far = 0;
};

struct Variant {
  uint32_t alt, ctrl;
  bool smoothI, smoothJ;
};

class SmoothAxisTest : public SmoothNodesTest, public ::testing::WithParamInterface<Variant> {};

TEST_P(SmoothAxisTest, MakesTheChosenPairsOppositeAndLeavesCornersAlone) {
  const Variant& c = GetParam();
  Click(c.alt, c.ctrl);
  ExpectHandle(art, center, kI, kFwd, 3, c.smoothI ? -5 : 0);
  ExpectHandle(art, center, kI, kBack, 4, c.smoothI ? 175 : 170);
  ExpectHandle(art, center, kJ, kFwd, 5, c.smoothJ ? 75 : 80);
  ExpectHandle(art, center, kJ, kBack, 2, c.smoothJ ? 255 : 250);
  EXPECT_EQ(art->mesh->vertices[center].smoothI, c.smoothI);
  EXPECT_EQ(art->mesh->vertices[center].smoothJ, c.smoothJ);
  ExpectCornersKept();
}

INSTANTIATE_TEST_SUITE_P(Modifiers, SmoothAxisTest,
                         ::testing::Values(Variant{0, 0, true, true}, Variant{0x80, 0, true, false},
                                           Variant{0, 0x40, false, true}));

// Ctrl+Alt: the selected corner's handles at 10 and 60 degrees become opposite
// across their bisector at 35; the inner node and the unselected corner stay.
TEST_F(SmoothNodesTest, CtrlAltSmoothsOnlySelectedCorners) {
  Click(0x80, 0x40);
  ExpectHandle(art, corner, kI, kFwd, 3, -55);
  ExpectHandle(art, corner, kJ, kFwd, 4, 125);
  EXPECT_TRUE(art->mesh->vertices[corner].smoothI);
  ExpectHandle(art, center, kI, kBack, 4, 170);
  ExpectHandle(art, center, kJ, kFwd, 5, 80);
  ExpectHandle(art, far, kI, kBack, 3, 190);
}

TEST_F(SmoothNodesTest, ASelectedVertexIsSmoothedAlongItsLine) {
  const mkh::VertexId vertex = AddRowVertex(art, 0, 2);
  SetHandle(art, vertex, kI, kFwd, 2, 20);
  SetHandle(art, vertex, kI, kBack, 3, 180);
  art->mesh->SelectAll(false);
  art->mesh->Select(vertex, true);
  Click(0, 0);
  ExpectHandle(art, vertex, kI, kFwd, 2, 10);
  ExpectHandle(art, vertex, kI, kBack, 3, 190);
  EXPECT_TRUE(art->mesh->vertices[vertex].smoothI);
  ExpectHandle(art, center, kI, kFwd, 3, 0);
}

TEST_F(SmoothNodesTest, NothingSelectedChangesNothing) {
  art->mesh->SelectAll(false);
  const mktest::HandleMap before = mktest::AllHandles(art->mesh);
  EXPECT_EQ(mkp::SmoothMeshNodes(1, 1, 1), kMkNoErr);
  ExpectNoLiveHandles();
  EXPECT_TRUE(mktest::AllHandles(art->mesh) == before);
}

}  // namespace
