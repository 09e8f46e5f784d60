// The marker routines on their own: without a group a marker goes above all
// art, and a name passed is given to the path.
#include <gtest/gtest.h>

#include "ops/visual/marker_paths.h"
#include "visual_ops/visual_fixture.h"

namespace {

using mkh::Art;
using mkh::Pt;
using mktest::kTol;

class MarkerPathsTest : public mktest::VisualTest {};

TEST_F(MarkerPathsTest, WithoutAGroupMarkersGoAboveAllArtWithTheirNames) {
  Art* group = nullptr;
  ASSERT_EQ(doc.Create(mkh::kGroup, kMkPlaceAboveAll, nullptr, &group), kMkNoErr);
  AddMesh(1, 1);
  // The model's art pointer serves as the host handle, so the cast is enough to name this group as
  // the line's destination.
  const MkArtHandle inside = reinterpret_cast<MkArtHandle>(group);

  EXPECT_EQ(mkp::AddPointPath({1, 2}, nullptr, "dot"), kMkNoErr);
  EXPECT_EQ(mkp::AddLinePath({0, 0}, {3, 4}, inside, nullptr, 0.5f, 0.25f, 1, 2), kMkNoErr);
  EXPECT_EQ(mkp::AddSquarePath({10, 20}, 2, nullptr, "square", 0, 1, 0, 0.5f), kMkNoErr);
  ExpectNoLiveHandles();

  // Group, mesh, dot and square make four; the line is missing here because it went inside the
  // group. Index 0 is the top, so the square, made last, precedes the dot.
  ASSERT_EQ(doc.root.children.size(), 4u);
  const Art* square = doc.root.children[0];
  const Art* dot = doc.root.children[1];
  EXPECT_EQ(dot->name, "dot");
  ASSERT_EQ(dot->path.anchors.size(), 1u);
  EXPECT_PT_NEAR(dot->path.anchors[0].at, (Pt{1, 2}), kTol);
  EXPECT_PT_NEAR(dot->path.anchors[0].in, (Pt{1, 2}), kTol);
  EXPECT_PT_NEAR(dot->path.anchors[0].out, (Pt{1, 2}), kTol);
  EXPECT_EQ(square->name, "square");
  EXPECT_TRUE(square->path.closed);
  // 0.5 is exact in binary, so the float passed in can be compared without a tolerance.
  EXPECT_EQ(square->style.width, 0.5);
  // The size argument is half a side: from centre (10, 20), the second corner is (10 - 2, 20 + 2).
  EXPECT_PT_NEAR(square->path.anchors[1].at, (Pt{8, 22}), kTol);

  ASSERT_EQ(group->children.size(), 1u);
  const Art* line = group->children[0];
  ExpectStroke(line, mktest::Stroke{0.5f, 0.25f, 1, 2, 0, false});
  ASSERT_EQ(line->path.anchors.size(), 2u);
  EXPECT_PT_NEAR(line->path.anchors[1].at, (Pt{3, 4}), kTol);
  EXPECT_PT_NEAR(line->path.anchors[1].in, (Pt{3, 4}), kTol);
}

}  // namespace
