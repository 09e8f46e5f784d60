// Joining the first two selected meshes, through the palette's dispatch of
// the two join buttons and their four modifier variants.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "join_check.h"
#include "ops/topology/join_meshes.h"
#include "palette/dispatch.h"

namespace jointest {
namespace {

constexpr int kJoinMove = 163, kJoinExtraRow = 164;
constexpr uint32_t kAlt = 0x80, kCtrl = 0x40;

enum Layout {
  // Two 2 x 1 meshes, 20 x 10 units: the first at the origin, the second to
  // its right, the first's side 1 on the second's side 3. A non-node vertex
  // in the top row of each and a knot in the first's left column, none on a
  // seam.
  kSideBySide,
  // Two 3 x 2 meshes, 30 x 20 units, the second on top of the first.
  kStacked,
};

struct VariantCase {
  std::string name;
  Layout layout;
  int key;
  uint32_t alt, ctrl;
  int u, v1, v2;      // the joined grid: u x (v1 + v2 + e) cells
  SourceMap first;    // joined (u, v) for v <= v1 from the first mesh's node
  SourceMap second;   // joined (u, v1 + e + v) from the second mesh's node
};

void PrintTo(const VariantCase& c, std::ostream* os) { *os << c.name; }

// Side by side the seam is the first's side 1 from corner 1 and the second's
// side 3 from corner 0 (corner1 = 1, corner2 = 0, end1 = 2, end2 = 3); the
// other pair is side 0 of both (otherEnd1 = 0, otherEnd2 = 1).
const SourceMap kAcross = [](int u, int v) { return NodeAt{v, u}; };              // along J from j = 0
const SourceMap kAcrossTwisted = [](int u, int v) { return NodeAt{v, 1 - u}; };   // along J from j = 1
const SourceMap kFirstBottomRow = [](int u, int v) { return NodeAt{2 - u, 1 - v}; };
const SourceMap kSecondBottomRow = [](int u, int v) { return NodeAt{u, v}; };
const SourceMap kSecondBottomRowTwisted = [](int u, int v) { return NodeAt{2 - u, v}; };
// Stacked: corner1 = 2, corner2 = 1, end1 = 3, end2 = 0.
const SourceMap kStackedMap = [](int u, int v) { return NodeAt{3 - u, v}; };

std::vector<VariantCase> Cases() {
  std::vector<VariantCase> cases;
  for (int key : {kJoinMove, kJoinExtraRow}) {
    const std::string mode = key == kJoinMove ? "Move" : "ExtraRow";
    cases.push_back({mode + "Plain", kSideBySide, key, 0, 0, 1, 2, 2, kAcross, kAcross});
    cases.push_back({mode + "Twist", kSideBySide, key, kAlt, 0, 1, 2, 2, kAcross, kAcrossTwisted});
    cases.push_back({mode + "SecondPair", kSideBySide, key, 0, kCtrl, 2, 1, 1, kFirstBottomRow, kSecondBottomRow});
    cases.push_back({mode + "TwistSecondPair", kSideBySide, key, kAlt, kCtrl, 2, 1, 1, kFirstBottomRow,
                     kSecondBottomRowTwisted});
    cases.push_back({mode + "Stacked", kStacked, key, 0, 0, 3, 2, 2, kStackedMap, kStackedMap});
  }
  return cases;
}

class JoinVariantTest : public JoinTest, public testing::WithParamInterface<VariantCase> {
 protected:
  void SetUp() override {
    JoinTest::SetUp();
    const VariantCase& c = GetParam();
    if (c.layout == kSideBySide) {
      second = AddPlacedMesh(2, 1, {20, 0}, 2);
      first = AddPlacedMesh(2, 1, {0, 0}, 1);
      AddRowVertex(first, 0, 1);
      AddRowVertex(second, 1, 1);
      mkh::Mesh& m = first->mesh;
      ASSERT_EQ(m.InsertKnots({m.columns[0][0].segments.front(), false}, 0, 1), kMkNoErr);
    } else {
      second = AddPlacedMesh(3, 2, {0, 20}, 2);
      first = AddPlacedMesh(3, 2, {0, 0}, 1);
    }
    doc.SetSelected(*first, true);
    doc.SetSelected(*second, true);
    before1 = first->mesh;
    before2 = second->mesh;
  }

  mkh::Art* Joined() {
    mkh::Art* found = nullptr;
    for (mkh::Art* art : doc.root.children) {
      EXPECT_EQ(found, nullptr) << "more than one art left";
      found = art;
    }
    return found;
  }

  // The merged seam row: midpoints, mean colours, cross handles moved with
  // their nodes, along-seam handles and seam lines the means of both.
  void ExpectMergedSeam(const mkh::Mesh& joined) {
    const VariantCase& c = GetParam();
    for (int u = 0; u <= c.u; ++u) {
      SCOPED_TRACE(testing::Message() << "seam node " << u);
      const NodeAt n1 = c.first(u, c.v1), n2 = c.second(u, 0);
      const mkh::Pt p1 = Position(before1, n1.first, n1.second), p2 = Position(before2, n2.first, n2.second);
      const mkh::Pt m = Mid(p1, p2);
      EXPECT_PT_NEAR(Position(joined, u, c.v1), m, 1e-4);
      const MkColor r1 = before1.vertices[before1.Node(n1.first, n1.second)].color;
      const MkColor r2 = before2.vertices[before2.Node(n2.first, n2.second)].color;
      MkColor mean = r1;
      for (int k = 0; k < 3; ++k) mean.c[k] = (r1.c[k] + r2.c[k]) / 2;
      ExpectSameColour(joined.vertices[joined.Node(u, c.v1)].color, mean, 1e-6f);
      const NodeAt below = c.first(u, c.v1 - 1), above = c.second(u, 1);
      EXPECT_PT_NEAR(HandleTowards(joined, u, c.v1, u, c.v1 - 1),
                     HandleTowards(before1, n1.first, n1.second, below.first, below.second) + (m - p1), 1e-4);
      EXPECT_PT_NEAR(HandleTowards(joined, u, c.v1, u, c.v1 + 1),
                     HandleTowards(before2, n2.first, n2.second, above.first, above.second) + (m - p2), 1e-4);
      if (u == c.u) continue;
      const LineShape got = LineBetween(joined, {u, c.v1}, {u + 1, c.v1});
      const LineShape l1 = LineBetween(before1, n1, c.first(u + 1, c.v1));
      const LineShape l2 = LineBetween(before2, n2, c.second(u + 1, 0));
      ASSERT_EQ(got.controls.size(), l1.controls.size());
      for (size_t k = 0; k < got.controls.size(); ++k)
        EXPECT_PT_NEAR(got.controls[k], Mid(l1.controls[k], l2.controls[k]), 1e-4) << "control " << k;
    }
  }

  // The new row's cross handles: a third of the seam nodes' distance long,
  // straight on from each mesh's cross handle.
  void ExpectNewRow(const mkh::Mesh& joined) {
    const VariantCase& c = GetParam();
    for (int u = 0; u <= c.u; ++u) {
      SCOPED_TRACE(testing::Message() << "new row column " << u);
      const NodeAt n1 = c.first(u, c.v1), n2 = c.second(u, 0);
      const NodeAt below = c.first(u, c.v1 - 1), above = c.second(u, 1);
      const mkh::Pt p1 = Position(before1, n1.first, n1.second), p2 = Position(before2, n2.first, n2.second);
      const mkh::Pt h1 = HandleTowards(before1, n1.first, n1.second, below.first, below.second);
      const mkh::Pt h2 = HandleTowards(before2, n2.first, n2.second, above.first, above.second);
      const double third = std::hypot(p2.x - p1.x, p2.y - p1.y) / 3;
      const mkh::Pt d1 = p1 - h1, d2 = p2 - h2;
      const mkh::Pt x1 = p1 + (third / std::hypot(d1.x, d1.y)) * d1;
      const mkh::Pt x2 = p2 + (third / std::hypot(d2.x, d2.y)) * d2;
      EXPECT_PT_NEAR(HandleTowards(joined, u, c.v1, u, c.v1 + 1), x1, 1e-3);
      EXPECT_PT_NEAR(HandleTowards(joined, u, c.v1 + 1, u, c.v1), x2, 1e-3);
    }
  }

  mkh::Art *first = nullptr, *second = nullptr;
  mkh::Mesh before1, before2;
};

TEST_P(JoinVariantTest, JoinsThroughTheButton) {
  const VariantCase& c = GetParam();
  const bool extra = c.key == kJoinExtraRow;
  const int e = extra ? 1 : 0;
  mkp::RunDispatchEntry(c.key, c.alt, c.ctrl);
  ExpectNoLiveHandles();

  EXPECT_FALSE(first->alive);
  EXPECT_FALSE(second->alive);
  mkh::Art* joined = Joined();
  ASSERT_NE(joined, nullptr);
  ASSERT_EQ(joined->type, mkh::kMesh);
  const mkh::Mesh& mesh = joined->mesh;
  ASSERT_EQ(mesh.iSize, c.u);
  ASSERT_EQ(mesh.jSize, c.v1 + c.v2 + e);
  EXPECT_EQ(mesh.Validate(), "");
  EXPECT_TRUE(mesh.HasAll());
  EXPECT_EQ(NonNodeVertices(mesh), NonNodeVertices(before1) + NonNodeVertices(before2));

  const int top = c.v1 + c.v2 + e;
  {
    SCOPED_TRACE("first mesh");
    ExpectRowsCopied(mesh, before1, c.first, 0, extra ? c.v1 : c.v1 - 1, 0);
  }
  {
    SCOPED_TRACE("second mesh");
    ExpectRowsCopied(mesh, before2, c.second, c.v1 + e + (extra ? 0 : 1), top, c.v1 + e);
  }
  if (extra)
    ExpectNewRow(mesh);
  else
    ExpectMergedSeam(mesh);
}

INSTANTIATE_TEST_SUITE_P(Buttons, JoinVariantTest, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<VariantCase>& info) { return info.param.name; });

}  // namespace
}  // namespace jointest
