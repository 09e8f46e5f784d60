// A one-cell mesh from a path: which anchors become the corner nodes, the
// knots on the sides, the colour, and what happens to the path.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "frame/suites.h"
#include "ops/topology/cell_from_path.h"
#include "palette/dispatch.h"
#include "support/plugin_fixture.h"
#include "support/testing.h"

namespace mktest {
namespace {

using mkh::Pt;

mkh::PathAnchor Anchor(Pt at, Pt in, Pt out, bool selected = true) {
  mkh::PathAnchor a;
  a.at = at;
  a.in = in;
  a.out = out;
  a.selected = selected;
  return a;
}

// Both handles retracted.
mkh::PathAnchor Sharp(Pt at) { return Anchor(at, at, at); }

// A cell corner of the new mesh in path order: c0 (0, 0), c1 (0, 1), c2 (1, 1), c3 (1, 0).
constexpr int kCornerI[4] = {0, 0, 1, 1};
constexpr int kCornerJ[4] = {0, 1, 1, 0};

bool SameColour(const MkColor& a, const MkColor& b) {
  return a.kind == b.kind && std::equal(std::begin(a.c), std::end(a.c), std::begin(b.c));
}

class CellFromPathTest : public PluginTest {
 protected:
  mkh::Art* AddPath(const std::vector<mkh::PathAnchor>& anchors, bool closed = true, mkh::Art* parent = nullptr) {
    mkh::Art* art = nullptr;
    const int placement = parent ? kMkPlaceInsideOnTop : kMkPlaceAboveAll;
    EXPECT_EQ(doc.Create(mkh::kPath, placement, parent, &art), kMkNoErr);
    art->path.anchors = anchors;
    art->path.closed = closed;
    return art;
  }

  std::vector<mkh::Art*> Meshes() {
    std::vector<mkh::Art*> meshes;
    for (mkh::Art* art : doc.All())
      if (art->type == mkh::kMesh) meshes.push_back(art);
    return meshes;
  }

  // The only mesh of the document.
  mkh::Mesh& OnlyMesh() {
    const std::vector<mkh::Art*> meshes = Meshes();
    EXPECT_EQ(meshes.size(), 1u);
    static mkh::Mesh none;
    return meshes.empty() ? none : meshes.front()->mesh;
  }

  static Pt NodeAt(const mkh::Mesh& mesh, int i, int j) { return mesh.vertices[mesh.Node(i, j)].at; }

  static void ExpectControls(const std::vector<Pt>& got, const std::vector<Pt>& want, const std::string& what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t k = 0; k < got.size(); ++k) EXPECT_PT_NEAR(got[k], want[k], 1e-5) << what << ", control " << k;
  }
};

// A straight piece from a to b with handle ends one third from each anchor.
std::vector<Pt> StraightPiece(Pt a, Pt b) { return {a, mkh::Lerp(a, b, 1.0 / 3), mkh::Lerp(a, b, 2.0 / 3), b}; }

TEST_F(CellFromPathTest, RectangleBecomesGreyCellWithStraightSidesOpenOrClosed) {
  const Pt p0{0, 0}, p1{0, 20}, p2{30, 20}, p3{30, 0};
  for (bool closed : {true, false}) {
    SCOPED_TRACE(closed ? "closed path" : "open path");
    mkh::Art* path = AddPath({Sharp(p0), Sharp(p1), Sharp(p2), Sharp(p3)}, closed);

    EXPECT_EQ(mkp::SingleCellMeshFromPath(0, 0), kMkNoErr);

    EXPECT_FALSE(path->alive);
    mkh::Art* art = Meshes().at(0);
    const mkh::Mesh& mesh = art->mesh;
    ASSERT_EQ(mesh.iSize, 1);
    ASSERT_EQ(mesh.jSize, 1);
    ExpectControls(mesh.PieceControls(mkh::kAxisJ, 0, 0), StraightPiece(p0, p1), "column i = 0");
    ExpectControls(mesh.PieceControls(mkh::kAxisI, 1, 0), StraightPiece(p1, p2), "row j = 1");
    ExpectControls(mesh.PieceControls(mkh::kAxisJ, 1, 0), StraightPiece(p3, p2), "column i = 1");
    ExpectControls(mesh.PieceControls(mkh::kAxisI, 0, 0), StraightPiece(p0, p3), "row j = 0");
    const MkColor grey = mkh::RgbColor(0.8f, 0.8f, 0.8f);
    for (int k = 0; k < 4; ++k)
      EXPECT_TRUE(SameColour(mesh.vertices[mesh.Node(kCornerI[k], kCornerJ[k])].color, grey)) << "corner " << k;
    EXPECT_TRUE(mesh.HasAll()) << "the new mesh is selected";
    ExpectNoLiveHandles();
    ASSERT_EQ(doc.Dispose(art), kMkNoErr);
  }
}

TEST_F(CellFromPathTest, SmoothAnchorsBetweenSharpOnesBecomeKnotsOfTheirSides) {
  // A rectangle with a bulge on its top and its bottom side: anchors 2 and 5
  // are smooth (handles opposite), the other four sharp.
  const std::vector<mkh::PathAnchor> anchors = {
      Sharp({0, 0}),
      Sharp({0, 20}),
      Anchor({15, 25}, {10, 25}, {20, 25}),
      Sharp({30, 20}),
      Sharp({30, 0}),
      Anchor({15, -5}, {20, -5}, {10, -5}),
  };
  mkh::Art* path = AddPath(anchors);

  EXPECT_EQ(mkp::SingleCellMeshFromPath(0, 0), kMkNoErr);

  EXPECT_FALSE(path->alive);
  const mkh::Mesh& mesh = OnlyMesh();
  ASSERT_EQ(mesh.iSize, 1);
  EXPECT_PT_NEAR(NodeAt(mesh, 0, 0), (Pt{0, 0}), 0);
  EXPECT_PT_NEAR(NodeAt(mesh, 0, 1), (Pt{0, 20}), 0);
  EXPECT_PT_NEAR(NodeAt(mesh, 1, 1), (Pt{30, 20}), 0);
  EXPECT_PT_NEAR(NodeAt(mesh, 1, 0), (Pt{30, 0}), 0);
  // The top side c1 -> c2 runs with the path; the bottom row j = 0 runs
  // from c0 to c3, against the path, so its knot's handles swap.
  ExpectControls(mesh.PieceControls(mkh::kAxisI, 1, 0),
                 {{0, 20}, {0, 20}, {10, 25}, {15, 25}, {20, 25}, {30, 20}, {30, 20}}, "row j = 1");
  ExpectControls(mesh.PieceControls(mkh::kAxisI, 0, 0),
                 {{0, 0}, {0, 0}, {10, -5}, {15, -5}, {20, -5}, {30, 0}, {30, 0}}, "row j = 0");
  for (const mkh::Piece* piece : {&mesh.rows[0][0], &mesh.rows[1][0]}) {
    ASSERT_EQ(piece->points.size(), 1u);
    EXPECT_EQ(piece->points[0].vertex, mkh::kNoVertex) << "a knot, not a vertex";
  }
  EXPECT_TRUE(mesh.columns[0][0].points.empty());
  EXPECT_TRUE(mesh.columns[1][0].points.empty());
  EXPECT_EQ(mesh.liveCount, 4u);
  ExpectNoLiveHandles();
}

// Corner choice on six anchors placed around a hexagon, each given a shape:
// 'c' a cusp (both handles the same way, angle 0), 'r' a right angle, 's'
// smooth (angle pi), 'u' a cusp left unselected, 'n' an anchor whose
// retracted in-handle borrows the direction of the previous anchor's
// out-handle end 0.05 away (so it counts as straight, though it would be
// sharper than 'r').
struct CornerCase {
  const char* shapes;
  std::vector<int> corners;  // empty: no mesh, result 1
};

class CornerChoiceTest : public CellFromPathTest, public ::testing::WithParamInterface<CornerCase> {};

TEST_P(CornerChoiceTest, SharpestSelectedAnchorsBecomeCornersInPathOrder) {
  const Pt places[6] = {{0, 0}, {0, 20}, {10, 30}, {20, 20}, {20, 0}, {10, -10}};
  const std::string shapes = GetParam().shapes;
  std::vector<mkh::PathAnchor> anchors;
  for (size_t k = 0; k < shapes.size(); ++k) {
    const Pt p = places[k];
    switch (shapes[k]) {
      case 'c': anchors.push_back(Anchor(p, p + Pt{2, 3}, p + Pt{2, 3})); break;
      case 'u': anchors.push_back(Anchor(p, p + Pt{2, 3}, p + Pt{2, 3}, false)); break;
      case 'r': anchors.push_back(Anchor(p, p + Pt{-3, 0}, p + Pt{0, 3})); break;
      case 's': anchors.push_back(Anchor(p, p + Pt{-3, 0}, p + Pt{3, 0})); break;
      case 'n': anchors.push_back(Anchor(p, p, p + Pt{2, 3})); break;
    }
  }
  for (size_t k = 0; k < shapes.size(); ++k)
    if (shapes[k] == 'n') anchors[(k + shapes.size() - 1) % shapes.size()].out = places[k] + Pt{0.05, 0};
  mkh::Art* path = AddPath(anchors);

  const MkErr result = mkp::SingleCellMeshFromPath(0, 0);

  const std::vector<int>& corners = GetParam().corners;
  if (corners.empty()) {
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(Meshes().empty());
    EXPECT_TRUE(path->alive);
    EXPECT_TRUE(doc.IsSelected(*path)) << "the path stays selected";
  } else {
    EXPECT_EQ(result, kMkNoErr);
    const mkh::Mesh& mesh = OnlyMesh();
    ASSERT_EQ(mesh.iSize, 1);
    for (int k = 0; k < 4; ++k)
      EXPECT_PT_NEAR(NodeAt(mesh, kCornerI[k], kCornerJ[k]), places[corners[size_t(k)]], 0) << "corner " << k;
  }
  ExpectNoLiveHandles();
}

INSTANTIATE_TEST_SUITE_P(Anchors, CornerChoiceTest,
                         ::testing::Values(CornerCase{"cccccc", {0, 1, 2, 3}},   // ties: lowest indices
                                           CornerCase{"sscccc", {2, 3, 4, 5}},   // the sharpest win
                                           CornerCase{"scccuu", {0, 1, 2, 3}},   // c0 is the lowest index chosen
                                           CornerCase{"ccuccc", {0, 1, 3, 4}},   // only selected anchors
                                           CornerCase{"cccunr", {0, 1, 2, 5}},   // a near neighbour means straight
                                           CornerCase{"cccuuu", {}},             // three selected
                                           CornerCase{"ccc", {}}));              // three anchors

// An L of six straight sides, every anchor a right angle (five outer, one
// inner), turned and moved: all six corner angles are equal, so the four
// lowest indices are the corners, however the angles round.
struct LCase {
  const char* name;
  double turn;  // degrees
  Pt at;
};
void PrintTo(const LCase& c, std::ostream* os) { *os << c.name; }

class EqualCornersTest : public CellFromPathTest, public ::testing::WithParamInterface<LCase> {};

TEST_P(EqualCornersTest, LowestIndicesWinAmongEqualAngles) {
  const LCase& c = GetParam();
  const Pt shape[6] = {{0, 0}, {0, 30}, {10, 30}, {10, 10}, {20, 10}, {20, 0}};
  const double r = c.turn * 3.14159265358979323846 / 180;
  std::vector<mkh::PathAnchor> anchors;
  std::vector<Pt> places;
  for (const Pt& p : shape) {
    places.push_back({c.at.x + p.x * std::cos(r) - p.y * std::sin(r), c.at.y + p.x * std::sin(r) + p.y * std::cos(r)});
    anchors.push_back(Sharp(places.back()));
  }
  AddPath(anchors);

  ASSERT_EQ(mkp::SingleCellMeshFromPath(0, 0), kMkNoErr);
  const mkh::Mesh& mesh = OnlyMesh();
  ASSERT_EQ(mesh.iSize, 1);
  // Within the host's single-precision rounding of the places.
  for (int k = 0; k < 4; ++k)
    EXPECT_PT_NEAR(NodeAt(mesh, kCornerI[k], kCornerJ[k]), places[size_t(k)], 1e-3) << "corner " << k;
  ExpectNoLiveHandles();
}

INSTANTIATE_TEST_SUITE_P(Turns, EqualCornersTest,
                         ::testing::Values(LCase{"Upright", 0, {0, 0}}, LCase{"Turned30", 30, {0, 0}},
                                           LCase{"Turned45Far", 45, {1000, 700}}, LCase{"Turned120", 120, {-40, 15}},
                                           LCase{"Turned200Far", 200, {3000, -2500}}),
                         [](const ::testing::TestParamInfo<LCase>& info) { return info.param.name; });

struct ColourCase {
  const char* name;
  int32_t colourFromPath;
  bool fill, stroke;
  MkColor want;
};

class CellColourTest : public CellFromPathTest, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(CellColourTest, NodesTakeGreyOrThePathsPaint) {
  mkh::Art* path = AddPath({Sharp({0, 0}), Sharp({0, 10}), Sharp({10, 10}), Sharp({10, 0})});
  path->style.fillPaint = GetParam().fill;
  path->style.fill = mkh::RgbColor(1, 0, 0);
  path->style.strokePaint = GetParam().stroke;
  path->style.stroke = mkh::CmykColor(0.9f, 0.5f, 0, 0.25f);

  EXPECT_EQ(mkp::SingleCellMeshFromPath(0, GetParam().colourFromPath), kMkNoErr);

  const mkh::Mesh& mesh = OnlyMesh();
  for (int k = 0; k < 4; ++k)
    EXPECT_TRUE(SameColour(mesh.vertices[mesh.Node(kCornerI[k], kCornerJ[k])].color, GetParam().want))
        << "corner " << k;
  ExpectNoLiveHandles();
}

const MkColor kGrey = mkh::RgbColor(0.8f, 0.8f, 0.8f);

INSTANTIATE_TEST_SUITE_P(
    Paint, CellColourTest,
    ::testing::Values(ColourCase{"GreyWithoutAlt", 0, true, true, kGrey},
                      ColourCase{"FillFirst", 128, true, true, mkh::RgbColor(1, 0, 0)},
                      ColourCase{"StrokeWithoutFill", 128, false, true, mkh::CmykColor(0.9f, 0.5f, 0, 0.25f)},
                      ColourCase{"GreyWithoutPaint", 128, false, false, kGrey}),
    [](const ::testing::TestParamInfo<ColourCase>& info) { return std::string(info.param.name); });

TEST_F(CellFromPathTest, CtrlKeepsThePathDeselectedUnderTheSelectedMesh) {
  mkh::Art* path = AddPath({Sharp({0, 0}), Sharp({0, 10}), Sharp({10, 10}), Sharp({10, 0})});

  EXPECT_EQ(mkp::SingleCellMeshFromPath(64, 0), kMkNoErr);

  ASSERT_TRUE(path->alive);
  EXPECT_FALSE(doc.IsSelected(*path));
  ASSERT_EQ(doc.root.children.size(), 2u);
  mkh::Art* mesh = doc.root.children[0];
  EXPECT_EQ(mesh->type, mkh::kMesh);
  EXPECT_EQ(doc.root.children[1], path);
  EXPECT_TRUE(mesh->mesh->HasAll());
  ExpectNoLiveHandles();
}

TEST_F(CellFromPathTest, MeshGoesAboveTheCompoundPathButInsideAGroup) {
  mkh::Art* compound = nullptr;
  mkh::Art* group = nullptr;
  ASSERT_EQ(doc.Create(mkh::kCompound, kMkPlaceAboveAll, nullptr, &compound), kMkNoErr);
  ASSERT_EQ(doc.Create(mkh::kGroup, kMkPlaceAboveAll, nullptr, &group), kMkNoErr);
  const std::vector<mkh::PathAnchor> square = {Sharp({0, 0}), Sharp({0, 10}), Sharp({10, 10}), Sharp({10, 0})};
  mkh::Art* inCompound = AddPath(square, true, compound);
  mkh::Art* inGroup = AddPath(square, true, group);

  EXPECT_EQ(mkp::SingleCellMeshFromPath(64, 0), kMkNoErr);

  // The layer: the group, the compound path's mesh, the compound path.
  ASSERT_EQ(doc.root.children.size(), 3u);
  EXPECT_EQ(doc.root.children[0], group);
  EXPECT_EQ(doc.root.children[1]->type, mkh::kMesh);
  EXPECT_EQ(doc.root.children[2], compound);
  ASSERT_EQ(group->children.size(), 2u);
  EXPECT_EQ(group->children[0]->type, mkh::kMesh);
  EXPECT_EQ(group->children[1], inGroup);
  ASSERT_EQ(compound->children.size(), 1u);
  EXPECT_EQ(compound->children[0], inCompound);
  ExpectNoLiveHandles();
}

TEST_F(CellFromPathTest, EveryPathIsTriedAndTheLastResultReturned) {
  mkh::Art* triangle = AddPath({Sharp({0, 0}), Sharp({0, 10}), Sharp({10, 0})});
  mkh::Art* square = AddPath({Sharp({0, 0}), Sharp({0, 10}), Sharp({10, 10}), Sharp({10, 0})});

  // The square is front-most and handled first; the triangle's 1 comes last.
  EXPECT_EQ(mkp::SingleCellMeshFromPath(0, 0), 1);

  EXPECT_FALSE(square->alive);
  EXPECT_TRUE(triangle->alive);
  EXPECT_TRUE(doc.IsSelected(*triangle));
  EXPECT_EQ(Meshes().size(), 1u);
  ExpectNoLiveHandles();
}

TEST_F(CellFromPathTest, NoSelectedPathDoesNothing) {
  mkh::Art* path = AddPath({Sharp({0, 0}), Sharp({0, 10}), Sharp({10, 10}), Sharp({10, 0})});
  doc.SetSelected(*path, false);

  EXPECT_EQ(mkp::SingleCellMeshFromPath(0, 0), kMkNoErr);

  EXPECT_TRUE(path->alive);
  EXPECT_TRUE(Meshes().empty());
  ExpectNoLiveHandles();
}

MkErr RefuseArtCreate(int16_t, int16_t, MkArtHandle, MkArtHandle*) { return kMkBadArgumentErr; }

TEST_F(CellFromPathTest, PathStaysWhenTheMeshCannotBeCreated) {
  mkh::Art* path = AddPath({Sharp({0, 0}), Sharp({0, 10}), Sharp({10, 10}), Sharp({10, 0})});
  MkArtSuite refusing = *mkp::gSuites.art;
  refusing.ArtCreate = RefuseArtCreate;
  const MkArtSuite* bound = mkp::gSuites.art;
  mkp::gSuites.art = &refusing;

  const MkErr result = mkp::SingleCellMeshFromPath(0, 0);

  mkp::gSuites.art = bound;
  EXPECT_EQ(result, kMkBadArgumentErr);
  EXPECT_TRUE(path->alive);
  EXPECT_TRUE(doc.IsSelected(*path));
  EXPECT_TRUE(Meshes().empty());
  ExpectNoLiveHandles();
}

// The palette passes Ctrl (64) as keepPath and Alt (128) as colourFromPath.
TEST_F(CellFromPathTest, ButtonPassesCtrlThenAlt) {
  struct Click {
    uint32_t alt, ctrl;
    bool kept, red;
  };
  for (const Click click : {Click{0, 0, false, false}, Click{128, 0, false, true}, Click{0, 64, true, false},
                            Click{128, 64, true, true}}) {
    SCOPED_TRACE("alt " + std::to_string(click.alt) + ", ctrl " + std::to_string(click.ctrl));
    mkh::Art* path = AddPath({Sharp({0, 0}), Sharp({0, 10}), Sharp({10, 10}), Sharp({10, 0})});
    path->style.fillPaint = true;
    path->style.fill = mkh::RgbColor(1, 0, 0);

    mkp::RunDispatchEntry(141, click.alt, click.ctrl);

    EXPECT_EQ(path->alive, click.kept);
    mkh::Art* mesh = Meshes().at(0);
    const MkColor want = click.red ? mkh::RgbColor(1, 0, 0) : kGrey;
    EXPECT_TRUE(SameColour(mesh->mesh->vertices[mesh->mesh->Node(0, 0)].color, want));
    ExpectNoLiveHandles();
    ASSERT_EQ(doc.Dispose(mesh), kMkNoErr);
    if (path->alive) {
      ASSERT_EQ(doc.Dispose(path), kMkNoErr);
    }
  }
}

}  // namespace
}  // namespace mktest
