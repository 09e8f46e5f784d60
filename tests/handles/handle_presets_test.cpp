// The zero and one-third handle presets and their handle filter.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>

#include "handles/handle_fixture.h"
#include "ops/handles/apply_handle_preset.h"
#include "palette/dispatch.h"

namespace {

using mkh::Pt;
using mkh::VertexId;
using mktest::kTol;

class HandlePresetTest : public mktest::HandleOpsTest {
 protected:
  void Apply(int32_t preset, int32_t between, int32_t alongI, int32_t alongJ) {
    EXPECT_EQ(mkp::ApplyHandlePreset(preset, between, alongI, alongJ), kMkNoErr);
    ExpectNoLiveHandles();
  }
};

TEST_F(HandlePresetTest, ThirdLaysRetractedHandlesOfAStraightSegmentOnTheChord) {
  mkh::Art* art = AddMesh(2, 1);
  mkh::Piece& row = art->mesh->rows[0][0];
  row.out = {0, 0};
  row.in = {10, 0};
  SelectNodes(art, {{0, 0}, {1, 0}});
  Apply(mkp::kHandlesThird, 1, 1, 0);
  EXPECT_PT_NEAR(row.out, (Pt{10.0 / 3, 0}), kTol);
  EXPECT_PT_NEAR(row.in, (Pt{20.0 / 3, 0}), kTol);
}

// The handle keeps its 45 degrees; its length is a third of the 10-unit chord,
// although a knot pulls the segment far off the chord.
TEST_F(HandlePresetTest, ThirdKeepsACurvedHandlesDirectionAndMeasuresTheChord) {
  mkh::Art* art = AddMesh(1, 1);
  mkh::Piece& row = art->mesh->rows[0][0];
  ASSERT_EQ(art->mesh->InsertKnots({row.segments.front(), false}, 0, 1), kMkNoErr);
  row.points[0].at = {5, 30};
  row.out = {1, 1};
  SelectNodes(art, {{0, 0}});
  Apply(mkp::kHandlesThird, 0, 0, 0);
  EXPECT_PT_NEAR(row.out, mktest::Polar({0, 0}, 10.0 / 3, 45), kTol);
  EXPECT_PT_NEAR(row.points[0].at, (Pt{5, 30}), 0);
  EXPECT_PT_NEAR(art->mesh->columns[0][0].out, (Pt{0, 10.0 / 3}), kTol);  // the corner's other handle too
}

struct CloseCase {
  Pt offset;         // of the handle end from its node
  double degrees;    // direction of the handle afterwards; the chord runs at 0
};

class RetractedHandleTest : public HandlePresetTest, public ::testing::WithParamInterface<CloseCase> {};

// Closeness is by distance: (0.4, 0.4) lies 0.57 away and keeps its direction.
TEST_P(RetractedHandleTest, HandlesWithinHalfAUnitTakeTheChordsDirection) {
  mkh::Art* art = AddMesh(1, 1);
  art->mesh->rows[0][0].out = GetParam().offset;
  SelectNodes(art, {{0, 0}});
  Apply(mkp::kHandlesThird, 0, 0, 0);
  EXPECT_PT_NEAR(art->mesh->rows[0][0].out, mktest::Polar({0, 0}, 10.0 / 3, GetParam().degrees), kTol);
}

INSTANTIATE_TEST_SUITE_P(Offsets, RetractedHandleTest,
                         ::testing::Values(CloseCase{{0, 0.4}, 0}, CloseCase{{0, 0}, 0}, CloseCase{{0, 0.6}, 90},
                                           CloseCase{{0.4, 0.4}, 45}, CloseCase{{-0.6, 0}, 180}));

// A 2 x 2 mesh with a selected vertex v on the row piece between the selected
// nodes a = (0, 0) and b = (1, 0), an unselected vertex w on the column piece
// above b, and the selected nodes c = (0, 1) and d = (2, 2); d has no
// selected neighbour. Handles are named "vertex>neighbour".
class HandleFilterTest : public mktest::HandleOpsTest,
                         public ::testing::WithParamInterface<std::tuple<int32_t, uint32_t, uint32_t, std::string>> {
 protected:
  void SetUp() override {
    HandleOpsTest::SetUp();
    art = AddMesh(2, 2);
    v = AddRowVertex(art, 0, 0);
    w = AddColumnVertex(art, 1, 0);
    const mkh::Mesh& m = art->mesh;
    names = {{m.Node(0, 0), "a"}, {v, "v"}, {m.Node(1, 0), "b"}, {w, "w"}, {m.Node(0, 1), "c"},
             {m.Node(2, 2), "d"}, {m.Node(2, 0), "b2"}, {m.Node(1, 1), "n11"}, {m.Node(0, 2), "c2"},
             {m.Node(1, 2), "d1"}, {m.Node(2, 1), "d2"}};
    SelectNodes(art, {{0, 0}, {1, 0}, {0, 1}, {2, 2}});
    art->mesh->Select(v, true);
  }
  std::string Name(VertexId id) const { return names.count(id) ? names.at(id) : "?"; }
  // The handles that differ from before, "a>v b>v ..." in sorted order.
  std::string Changed(const mktest::HandleMap& before) const {
    std::set<std::string> changed;
    for (const auto& [key, end] : mktest::AllHandles(art->mesh))
      if (end != before.at(key)) changed.insert(Name(key.first) + ">" + Name(key.second));
    std::string text;
    for (const std::string& name : changed) text += (text.empty() ? "" : " ") + name;
    return text;
  }

  mkh::Art* art = nullptr;
  VertexId v = 0, w = 0;
  std::map<VertexId, std::string> names;
};

// Both buttons share the filter: the zero preset on the grid's one-third
// handles, the one-third preset on handles all retracted beforehand.
TEST_P(HandleFilterTest, ButtonsSetExactlyTheFilteredHandles) {
  const auto& [key, alt, ctrl, expected] = GetParam();
  if (key == 149) {
    for (VertexId p = art->mesh->FirstVertex(); p != mkh::kNoVertex; p = art->mesh->NextVertex(p))
      for (int k = 0; k < art->mesh->SegmentCount(p); ++k) art->mesh->SetHandle(p, k, At(art, p));
  }
  const mktest::HandleMap before = mktest::AllHandles(art->mesh);
  mkp::RunDispatchEntry(key, alt, ctrl);
  ExpectNoLiveHandles();
  EXPECT_EQ(Changed(before), expected);
  if (key != 151) return;
  for (const auto& [handle, end] : mktest::AllHandles(art->mesh))
    EXPECT_TRUE(end == before.at(handle) || end == At(art, handle.first)) << "not retracted: " << Name(handle.first);
}

const char* const kAll = "a>c a>v b>b2 b>v b>w c>a c>c2 c>n11 d>d1 d>d2 v>a v>b";
const char* const kAlongI = "a>v b>v v>a v>b";
const char* const kAlongJ = "a>c c>a";
const char* const kBoth = "a>c a>v b>v c>a v>a v>b";

INSTANTIATE_TEST_SUITE_P(
    Variants, HandleFilterTest,
    ::testing::Values(std::make_tuple(151, 0u, 0u, kAll), std::make_tuple(151, 0x80u, 0u, kAlongI),
                      std::make_tuple(151, 0u, 0x40u, kAlongJ), std::make_tuple(151, 0x80u, 0x40u, kBoth),
                      std::make_tuple(149, 0u, 0u, kAll), std::make_tuple(149, 0x80u, 0u, kAlongI),
                      std::make_tuple(149, 0u, 0x40u, kAlongJ), std::make_tuple(149, 0x80u, 0x40u, kBoth)));

TEST_F(HandlePresetTest, NothingSelectedChangesNothing) {
  mkh::Art* art = AddMesh(2, 2);
  art->mesh->rows[0][0].out = {1, 1};
  const mktest::HandleMap before = mktest::AllHandles(art->mesh);
  for (int32_t preset : {mkp::kHandlesThird, mkp::kHandlesZero}) {
    Apply(preset, 0, 0, 0);
    EXPECT_TRUE(mktest::AllHandles(art->mesh) == before) << "preset " << preset;
  }
}

TEST_F(HandlePresetTest, EverySelectedMeshIsProcessed) {
  mkh::Art* first = AddMesh(1, 1);
  mkh::Art* second = AddMesh(1, 1);
  SelectNodes(first, {{0, 0}});
  SelectNodes(second, {{1, 1}});
  Apply(mkp::kHandlesZero, 0, 0, 0);
  EXPECT_EQ(first->mesh->rows[0][0].out, (Pt{0, 0}));
  EXPECT_PT_NEAR(first->mesh->rows[0][0].in, (Pt{20.0 / 3, 0}), kTol);  // its unselected end
  EXPECT_EQ(second->mesh->rows[1][0].in, (Pt{10, 10}));
  EXPECT_EQ(second->mesh->columns[1][0].in, (Pt{10, 10}));
}

}  // namespace
