// The seam steps of joining: side equalisation, matching the knots of two
// seam lines, seam vertices, the new row's handles and merged colours.
#include <gtest/gtest.h>

#include <cmath>

#include "join_check.h"
#include "ops/topology/join_meshes.h"
#include "ops/topology/join_seam.h"
#include "ops/handles/along_path_pieces.h"  // SplitCounts

namespace jointest {
namespace {

TEST(SplitCounts, SpreadsTheExtraPartsAwayFromCellZero) {
  const struct {
    int total, cells;
    std::vector<int32_t> counts;
  } cases[] = {
      {5, 2, {2, 3}}, {7, 3, {2, 3, 2}}, {8, 3, {2, 3, 3}}, {10, 4, {2, 3, 3, 2}},
      {3, 1, {3}},    {6, 3, {2, 2, 2}}, {4, 4, {1, 1, 1, 1}}, {9, 5, {1, 2, 2, 2, 2}},
  };
  for (const auto& c : cases) EXPECT_EQ(mkp::SplitCounts(c.total, c.cells), c.counts) << c.total << " / " << c.cells;
}

MkColor Grey(float g) { return mkh::GrayColor(g); }
MkColor Rgb(float r, float g, float b) { return mkh::RgbColor(r, g, b); }
MkColor Cmyk(float c, float m, float y, float k) { return mkh::CmykColor(c, m, y, k); }

TEST(MergeSeamColours, MeansPerChannelAfterMatchingKinds) {
  const struct {
    const char* name;
    MkColor a, b, merged;
  } cases[] = {
      {"grey", Grey(0.2f), Grey(0.6f), Grey(0.4f)},
      {"three-colour", Rgb(0, 0.5f, 1), Rgb(1, 0.5f, 0), Rgb(0.5f, 0.5f, 0.5f)},
      {"four-colour", Cmyk(0, 0.2f, 0.4f, 1), Cmyk(1, 0.4f, 0, 0), Cmyk(0.5f, 0.3f, 0.2f, 0.5f)},
      // Grey ink 0.25 is three-colour lightness 0.75 in every channel.
      {"grey meets three-colour", Grey(0.25f), Rgb(0.25f, 0.5f, 0.75f), Rgb(0.5f, 0.625f, 0.75f)},
      {"three-colour meets grey", Rgb(0.25f, 0.5f, 0.75f), Grey(0.25f), Rgb(0.5f, 0.625f, 0.75f)},
      // Grey ink is black ink in four-colour.
      {"grey meets four-colour", Grey(0.5f), Cmyk(0.2f, 0.4f, 0.6f, 0.1f), Cmyk(0.1f, 0.2f, 0.3f, 0.3f)},
      // Neither grey: the second in the first's kind by the naive complement.
      {"three-colour meets four-colour", Rgb(1, 1, 1), Cmyk(0.5f, 0, 0.25f, 0.25f), Rgb(0.625f, 0.875f, 0.75f)},
      // Whites stay white and blacks black across kinds.
      {"white grey meets white three-colour", Grey(0), Rgb(1, 1, 1), Rgb(1, 1, 1)},
      {"white three-colour meets white grey", Rgb(1, 1, 1), Grey(0), Rgb(1, 1, 1)},
      {"black grey meets black three-colour", Grey(1), Rgb(0, 0, 0), Rgb(0, 0, 0)},
      {"black four-colour meets black grey", Cmyk(0, 0, 0, 1), Grey(1), Cmyk(0, 0, 0, 1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectSameColour(mkp::MergeSeamColours(c.a, c.b), c.merged, 1e-6f);
  }
}

class JoinSeamTest : public JoinTest {
 protected:
  // Adds `second` then `first` above it, so that `first` is the front-most,
  // the first entry of the selected list, and selects both.
  void AddPair(mkh::Art* secondMesh, mkh::Art* firstMesh) {
    first = firstMesh;
    second = secondMesh;
    doc.SetSelected(*first, true);
    doc.SetSelected(*second, true);
  }
  mkh::Art* Joined() {
    EXPECT_EQ(doc.root.children.size(), 1u);
    return doc.root.children.empty() ? nullptr : doc.root.children.front();
  }
  mkh::Art *first = nullptr, *second = nullptr;
};

// A 2-cell side meets a 5-cell side: the 2-cell mesh gets lines at 1 + 2/3,
// 1 + 1/2 and 1/2 of its own cells (cell 0 in two, cell 1 in three); the
// other mesh is copied unchanged.
TEST_F(JoinSeamTest, ShorterSideGetsNewLines) {
  mkh::Art* wide = AddMesh(5, 1);
  Translate(wide->mesh, {0, 10});
  mkh::Art* narrow = AddMesh(2, 1);
  AddPair(wide, narrow);
  // Inner nodes of the facing sides steer the seam: the narrow mesh's side 2
  // and the wide mesh's side 0.
  first->mesh->SelectAll(false);
  second->mesh->SelectAll(false);
  SelectNodes(first, {{1, 1}});
  SelectNodes(second, {{1, 0}});
  const mkh::Mesh wideBefore = wide->mesh;

  ASSERT_EQ(mkp::JoinMeshes(0, 0, 0), kMkNoErr);
  ExpectNoLiveHandles();
  mkh::Art* joined = Joined();
  ASSERT_NE(joined, nullptr);
  const mkh::Mesh& mesh = joined->mesh;
  ASSERT_EQ(mesh.iSize, 5);
  ASSERT_EQ(mesh.jSize, 2);
  const double narrowX[6] = {0, 5, 10, 40 / 3.0, 50 / 3.0, 20};
  for (int u = 0; u <= 5; ++u) {
    EXPECT_PT_NEAR(Position(mesh, u, 0), (mkh::Pt{narrowX[u], 0}), 1e-3) << u;
    EXPECT_PT_NEAR(Position(mesh, u, 1), (mkh::Pt{(narrowX[u] + 10 * u) / 2, 10}), 1e-3) << u;
  }
  ExpectRowsCopied(mesh, wideBefore, [](int u, int v) { return NodeAt{u, v}; }, 2, 2, 1);
}

// A cubic split in half by de Casteljau's construction: 7 controls.
std::vector<mkh::Pt> Halve(const std::vector<mkh::Pt>& c) {
  const mkh::Pt ab = Mid(c[0], c[1]), bc = Mid(c[1], c[2]), cd = Mid(c[2], c[3]);
  const mkh::Pt abc = Mid(ab, bc), bcd = Mid(bc, cd), m = Mid(abc, bcd);
  return {c[0], ab, abc, m, bcd, cd, c[3]};
}

// Gives a row piece the chain of cubics `controls` (3k + 4 of them).
void SetRowPiece(mkh::Mesh& mesh, int i, int j, const std::vector<mkh::Pt>& controls) {
  mkh::Piece& piece = mesh.rows[j][i];
  const int knots = int(controls.size() - 4) / 3;
  ASSERT_EQ(mesh.InsertKnots({piece.segments.front(), false}, 0, knots), kMkNoErr);
  piece.out = controls[1];
  piece.in = controls[controls.size() - 2];
  for (int k = 0; k < knots; ++k)
    piece.points[size_t(k)] = {controls[3 * k + 3], controls[3 * k + 2], controls[3 * k + 4], mkh::kNoVertex};
}

// Seam lines with 1 and 3 knots that trace the same curve: the first line's
// two pieces are halved, so the merged line, the mean of the two, is that
// curve with the second line's 3 knots.
TEST_F(JoinSeamTest, SeamLinesWithDifferentKnotsAreMatched) {
  mkh::Art* upper = AddMesh(1, 1);
  Translate(upper->mesh, {0, 10});
  mkh::Art* lower = AddMesh(1, 1);
  const std::vector<mkh::Pt> halves = Halve({{0, 10}, {2, 14}, {9, 7}, {10, 10}});
  std::vector<mkh::Pt> quarters = Halve({halves.begin(), halves.begin() + 4});
  const std::vector<mkh::Pt> right = Halve({halves.begin() + 3, halves.end()});
  quarters.insert(quarters.end(), right.begin() + 1, right.end());
  SetRowPiece(lower->mesh, 0, 1, halves);
  SetRowPiece(upper->mesh, 0, 0, quarters);
  ASSERT_EQ(lower->mesh->Validate(), "");
  ASSERT_EQ(upper->mesh->Validate(), "");
  AddPair(upper, lower);
  const mkh::Mesh upperBefore = upper->mesh;

  ASSERT_EQ(mkp::JoinMeshes(0, 0, 0), kMkNoErr);
  ExpectNoLiveHandles();
  mkh::Art* joined = Joined();
  ASSERT_NE(joined, nullptr);
  ASSERT_EQ(joined->mesh->jSize, 2);
  // Corners 2 and 1 anchor the seam, so the joined I runs from i = 1 to 0.
  const LineShape merged = LineBetween(joined->mesh, {0, 1}, {1, 1});
  const LineShape want = LineBetween(upperBefore, {1, 0}, {0, 0});
  EXPECT_EQ(merged.isVertex, (std::vector<bool>{false, false, false}));
  ExpectSameLine(merged, want, 1e-4);
}

// A non-node vertex on a seam line: a knot of the merged line (its colour
// gone), or, with the extra row, still a vertex on its own mesh's seam row.
TEST_F(JoinSeamTest, SeamVertexBecomesAKnotOnlyWhenMerged) {
  for (int extraRow : {0, 1}) {
    SCOPED_TRACE(extraRow ? "extra row" : "merged");
    for (mkh::Art* art : std::vector<mkh::Art*>(doc.root.children.begin(), doc.root.children.end())) doc.Dispose(art);
    mkh::Art* upper = AddPlacedMesh(2, 1, {0, 10}, 2);
    mkh::Art* lower = AddPlacedMesh(2, 1, {0, 0}, 1);
    AddRowVertex(lower, 1, 1);
    AddPair(upper, lower);
    const mkh::Mesh lowerBefore = lower->mesh;

    ASSERT_EQ(mkp::JoinMeshes(0, 0, extraRow), kMkNoErr);
    ExpectNoLiveHandles();
    mkh::Art* joined = Joined();
    ASSERT_NE(joined, nullptr);
    // The lower mesh's cell 1 on the seam is joined cell 0 (I from i = 2).
    const LineShape seam = LineBetween(joined->mesh, {0, 1}, {1, 1});
    EXPECT_EQ(seam.isVertex, std::vector<bool>{extraRow == 1});
    EXPECT_EQ(NonNodeVertices(joined->mesh), size_t(extraRow));
    if (extraRow) ExpectSameLine(seam, LineBetween(lowerBefore, {2, 1}, {1, 1}), 1e-4);
  }
}

// A cross handle retracted onto its node has no direction to continue: the
// new row's handle then points at the matched node.
TEST_F(JoinSeamTest, RetractedCrossHandlePointsAcrossTheNewRow) {
  mkh::Art* upper = AddMesh(1, 1);
  Translate(upper->mesh, {0, 16});
  mkh::Art* lower = AddMesh(1, 1);
  lower->mesh->columns[0][0].in = lower->mesh->vertices[lower->mesh->Node(0, 1)].at;  // (0, 10)
  AddPair(upper, lower);

  ASSERT_EQ(mkp::JoinMeshes(0, 0, 1), kMkNoErr);
  ExpectNoLiveHandles();
  mkh::Art* joined = Joined();
  ASSERT_NE(joined, nullptr);
  // Joined I runs from the lower's corner 2 (i = 1) to corner 3 (i = 0).
  EXPECT_PT_NEAR(HandleTowards(joined->mesh, 1, 1, 1, 2), (mkh::Pt{0, 12}), 1e-4);
  EXPECT_PT_NEAR(HandleTowards(joined->mesh, 1, 2, 1, 1), (mkh::Pt{0, 14}), 1e-4);
  // The other seam node continues its straight column.
  EXPECT_PT_NEAR(HandleTowards(joined->mesh, 0, 1, 0, 2), (mkh::Pt{10, 12}), 1e-4);
}

}  // namespace
}  // namespace jointest
