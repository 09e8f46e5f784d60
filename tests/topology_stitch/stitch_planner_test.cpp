// Stitching rows and grids of meshes that meet at their corners (the stitch
// button without Alt on other than two meshes).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "../topology_join/join_check.h"
#include "ops/topology/stitch_meshes.h"
#include "ops/topology/stitch_planner.h"
#include "palette/dispatch.h"

namespace jointest {
namespace {

constexpr int kStitch = 138;
constexpr uint32_t kCtrl = 0x40;

// Meshes of 2 x 1 cells, 20 x 10 units, placed by the (column, row) of their
// node (0, 0) in a grid of such places, added in the listed order.
struct ArrangementCase {
  std::string name;
  std::vector<std::pair<int, int>> places;
  int columns, rows;  // the arrangement's extent in meshes
};

void PrintTo(const ArrangementCase& c, std::ostream* os) { *os << c.name; }

class StitchPlannerTest : public JoinTest {
 protected:
  std::vector<mkh::Art*> Place(const std::vector<std::pair<int, int>>& places, double shiftLast = 0) {
    std::vector<mkh::Art*> meshes;
    for (size_t k = 0; k < places.size(); ++k) {
      const double shift = k + 1 == places.size() ? shiftLast : 0;
      meshes.push_back(AddPlacedMesh(2, 1, {20.0 * places[k].first + shift, 10.0 * places[k].second},
                                     static_cast<int>(k)));
      doc.SetSelected(*meshes.back(), true);
    }
    return meshes;
  }
  std::vector<mkh::Art*> Left() {
    std::vector<mkh::Art*> left;
    for (mkh::Art* art : doc.root.children) left.push_back(art);
    return left;
  }
};

class StitchArrangementTest : public StitchPlannerTest, public testing::WithParamInterface<ArrangementCase> {};

// Merged seams: the result's nodes are exactly the sources' node positions
// (coinciding corners and seam nodes counted once), and it is selected.
TEST_P(StitchArrangementTest, StitchesIntoOneMesh) {
  const ArrangementCase& c = GetParam();
  std::vector<mkh::Art*> sources = Place(c.places);
  std::vector<mkh::Pt> want;
  for (mkh::Art* art : sources)
    for (int i = 0; i <= 2; ++i)
      for (int j = 0; j <= 1; ++j) want.push_back(Position(art->mesh, i, j));

  mkp::RunDispatchEntry(kStitch, 0, 0);
  ExpectNoLiveHandles();
  for (mkh::Art* art : sources) EXPECT_FALSE(art->alive);
  const std::vector<mkh::Art*> left = Left();
  ASSERT_EQ(left.size(), 1u);
  ASSERT_EQ(left[0]->type, mkh::kMesh);
  EXPECT_TRUE(doc.IsSelected(*left[0]));
  const mkh::Mesh& mesh = left[0]->mesh;
  EXPECT_EQ(mesh.Validate(), "");
  const int a = 2 * c.columns, b = c.rows;
  EXPECT_TRUE((mesh.iSize == a && mesh.jSize == b) || (mesh.iSize == b && mesh.jSize == a))
      << mesh.iSize << " x " << mesh.jSize;
  for (const mkh::Pt& p : want) {
    bool found = false;
    for (int i = 0; i <= mesh.iSize && !found; ++i)
      for (int j = 0; j <= mesh.jSize && !found; ++j) {
        const mkh::Pt q = Position(mesh, i, j);
        found = std::hypot(q.x - p.x, q.y - p.y) < 1e-4;
      }
    EXPECT_TRUE(found) << "no node at (" << p.x << ", " << p.y << ")";
  }
}

const ArrangementCase kArrangements[] = {
    {"RowInOrder", {{0, 0}, {1, 0}, {2, 0}}, 3, 1},
    {"RowMiddleFirst", {{1, 0}, {2, 0}, {0, 0}}, 3, 1},
    {"RowEndsFirst", {{0, 0}, {2, 0}, {1, 0}}, 3, 1},
    {"RowOfFour", {{3, 0}, {1, 0}, {0, 0}, {2, 0}}, 4, 1},
    {"Grid2x2", {{0, 0}, {1, 0}, {0, 1}, {1, 1}}, 2, 2},
    {"Grid2x2Shuffled", {{1, 1}, {0, 0}, {1, 0}, {0, 1}}, 2, 2},
    {"Grid3x3", {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}}, 3, 3},
    {"Grid3x2", {{2, 1}, {0, 0}, {1, 1}, {2, 0}, {0, 1}, {1, 0}}, 3, 2},
};

INSTANTIATE_TEST_SUITE_P(Arrangements, StitchArrangementTest, testing::ValuesIn(kArrangements),
                         [](const testing::TestParamInfo<ArrangementCase>& info) { return info.param.name; });

// Meshes of 20 x 10 units with cells of their own, each numbered by one of
// the eight turns of its grid (Renumbered), so that sides meet with unequal
// cell counts and in every direction; some arrangements turned as a whole.
struct MixedMesh {
  int column, row;  // the place of its node (0, 0) before the turn
  int a, b, turn;
};

struct MixedCase {
  std::string name;
  std::vector<MixedMesh> meshes;
  bool isRow;
  double degrees;  // the whole arrangement turned about the origin
};

void PrintTo(const MixedCase& c, std::ostream* os) { *os << c.name; }

class StitchMixedTest : public StitchPlannerTest, public testing::WithParamInterface<MixedCase> {};

// One mesh results, selected, and the sources are gone. In a row the corners
// of every source are nodes of the result (each seam pairs the ends of two
// whole sides); in a grid the arrangement's four outer corners are the
// result's corners.
TEST_P(StitchMixedTest, StitchesIntoOneMesh) {
  const MixedCase& c = GetParam();
  std::vector<mkh::Art*> sources;
  std::vector<mkh::Pt> corners;
  for (size_t k = 0; k < c.meshes.size(); ++k) {
    const MixedMesh& m = c.meshes[k];
    mkh::Art* art = AddSizedMesh(m.a, m.b, 20, 10, {20.0 * m.column, 10.0 * m.row}, int(k));
    art->mesh = Renumbered(art->mesh, m.turn);
    Rotate(art->mesh, c.degrees);
    ASSERT_EQ(art->mesh->Validate(), "");
    doc.SetSelected(*art, true);
    sources.push_back(art);
    for (const NodeAt& q : {NodeAt{0, 0}, NodeAt{art->mesh->iSize, 0}, NodeAt{0, art->mesh->jSize},
                            NodeAt{art->mesh->iSize, art->mesh->jSize}})
      corners.push_back(Position(art->mesh, q.first, q.second));
  }

  mkp::RunDispatchEntry(kStitch, 0, 0);
  ExpectNoLiveHandles();
  for (mkh::Art* art : sources) EXPECT_FALSE(art->alive);
  const std::vector<mkh::Art*> left = Left();
  ASSERT_EQ(left.size(), 1u);
  ASSERT_EQ(left[0]->type, mkh::kMesh);
  EXPECT_TRUE(doc.IsSelected(*left[0]));
  const mkh::Mesh& mesh = left[0]->mesh;
  ASSERT_EQ(mesh.Validate(), "");
  auto isNode = [&](mkh::Pt p) {
    for (int i = 0; i <= mesh.iSize; ++i)
      for (int j = 0; j <= mesh.jSize; ++j) {
        const mkh::Pt q = Position(mesh, i, j);
        if (std::hypot(q.x - p.x, q.y - p.y) < 1e-4) return true;
      }
    return false;
  };
  if (c.isRow) {
    for (const mkh::Pt& p : corners) EXPECT_TRUE(isNode(p)) << "no node at (" << p.x << ", " << p.y << ")";
    return;
  }
  // The outer corners: the four source corners that no other source shares.
  std::vector<mkh::Pt> outer;
  for (const mkh::Pt& p : corners)
    if (std::count_if(corners.begin(), corners.end(),
                      [&](mkh::Pt q) { return std::hypot(q.x - p.x, q.y - p.y) < 1e-4; }) == 1)
      outer.push_back(p);
  ASSERT_EQ(outer.size(), 4u);
  for (const NodeAt& q : {NodeAt{0, 0}, NodeAt{mesh.iSize, 0}, NodeAt{0, mesh.jSize}, NodeAt{mesh.iSize, mesh.jSize}}) {
    const mkh::Pt p = Position(mesh, q.first, q.second);
    const auto at = std::find_if(outer.begin(), outer.end(),
                                 [&](mkh::Pt o) { return std::hypot(o.x - p.x, o.y - p.y) < 1e-4; });
    ASSERT_NE(at, outer.end()) << "corner (" << p.x << ", " << p.y << ") is no outer corner";
    outer.erase(at);
  }
}

const MixedCase kMixed[] = {
    {"RowOfUnequalCells", {{0, 0, 2, 1, 0}, {1, 0, 1, 3, 5}, {2, 0, 3, 2, 6}}, true, 0},
    {"RowEveryTurn", {{0, 0, 2, 1, 1}, {1, 0, 2, 1, 2}, {2, 0, 2, 1, 3}, {3, 0, 2, 1, 4}, {4, 0, 2, 1, 7}}, true, 0},
    {"RowTurned30Degrees", {{0, 0, 2, 1, 0}, {1, 0, 1, 3, 5}, {2, 0, 3, 2, 6}}, true, 30},
    {"Grid2x2UnequalCells", {{0, 0, 2, 1, 1}, {1, 0, 1, 1, 2}, {0, 1, 3, 2, 4}, {1, 1, 2, 2, 7}}, false, 0},
    {"Grid2x2Turned135Degrees", {{0, 0, 2, 1, 1}, {1, 0, 1, 1, 2}, {0, 1, 3, 2, 4}, {1, 1, 2, 2, 7}}, false, 135},
    {"Grid3x2Turned", {{2, 1, 2, 1, 3}, {0, 0, 1, 2, 5}, {1, 1, 2, 1, 6}, {2, 0, 3, 1, 0}, {0, 1, 2, 2, 1}, {1, 0, 2, 1, 7}},
     false, 0},
};

INSTANTIATE_TEST_SUITE_P(Arrangements, StitchMixedTest, testing::ValuesIn(kMixed),
                         [](const testing::TestParamInfo<MixedCase>& info) { return info.param.name; });

// Ctrl: a new row of cells at every seam.
TEST_F(StitchPlannerTest, ExtraRowsInARow) {
  Place({{0, 0}, {1, 0}, {2, 0}});
  mkp::RunDispatchEntry(kStitch, 0, kCtrl);
  ExpectNoLiveHandles();
  const std::vector<mkh::Art*> left = Left();
  ASSERT_EQ(left.size(), 1u);
  const mkh::Mesh& mesh = left[0]->mesh;
  EXPECT_EQ(std::max(mesh.iSize, mesh.jSize), 8);
  EXPECT_EQ(std::min(mesh.iSize, mesh.jSize), 1);
}

// Arrangements that are no row or grid are refused and change nothing.
struct RefusalCase {
  std::string name;
  std::vector<std::pair<int, int>> places;
  double shiftLast;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class StitchRefusalTest : public StitchPlannerTest, public testing::WithParamInterface<RefusalCase> {};

TEST_P(StitchRefusalTest, ChangesNothing) {
  const RefusalCase& c = GetParam();
  std::vector<mkh::Art*> sources = Place(c.places, c.shiftLast);
  std::vector<mkh::Mesh> before;
  for (mkh::Art* art : sources) before.push_back(art->mesh);

  EXPECT_EQ(mkp::StitchMeshes(0, 0), mkp::kStitchRefused);
  ExpectNoLiveHandles();
  EXPECT_EQ(Left().size(), sources.size());
  for (size_t k = 0; k < sources.size(); ++k) {
    ASSERT_TRUE(sources[k]->alive);
    EXPECT_TRUE(doc.IsSelected(*sources[k]));
    for (size_t v = 0; v < before[k].vertices.size(); ++v)
      EXPECT_PT_NEAR(sources[k]->mesh->vertices[v].at, before[k].vertices[v].at, 0);
  }
}

const RefusalCase kRefusals[] = {
    {"SingleMesh", {{0, 0}}, 0},
    {"RowOfFourAndALoneMesh", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {6, 3}}, 0},
    {"LShape", {{0, 0}, {1, 0}, {0, 1}}, 0},
    {"CornersTooFarApart", {{0, 0}, {1, 0}, {2, 0}}, 0.6},
    {"ThreeApart", {{0, 0}, {2, 0}, {4, 0}}, 0},
};

INSTANTIATE_TEST_SUITE_P(Arrangements, StitchRefusalTest, testing::ValuesIn(kRefusals),
                         [](const testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

// Corners 0.4 apart still count as one point.
TEST_F(StitchPlannerTest, CornersWithinTheToleranceMeet) {
  Place({{0, 0}, {1, 0}, {2, 0}}, 0.4);
  EXPECT_EQ(mkp::StitchMeshes(0, 0), kMkNoErr);
  ExpectNoLiveHandles();
  ASSERT_EQ(Left().size(), 1u);
}

}  // namespace
}  // namespace jointest
