// Making brush grids: the group's structure, the line pieces, the node cells
// and what happens to the source mesh.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "brush_grid/brush_grid_fixture.h"
#include "frame/suites.h"
#include "ops/visual/brush_grid.h"
#include "palette/dispatch.h"

namespace {

using mkh::Art;
using mkh::Pt;

constexpr double kTol = 1e-4;

class CreateBrushGridTest : public mktest::BrushGridTest {};

struct Size {
  int a, b;
};

class CreateSizesTest : public mktest::BrushGridTest, public ::testing::WithParamInterface<Size> {};

// Counts and styles of the four child groups for meshes of several sizes.
TEST_P(CreateSizesTest, GroupHoldsSizesLinesAndCells) {
  const auto [a, b] = GetParam();
  Art* mesh = AddColouredMesh(a, b);
  const Pt origin = mesh->mesh->vertices[mesh->mesh->Node(0, 0)].at;

  ASSERT_EQ(mkp::CreateBrushGrid(0), kMkNoErr);
  ExpectNoLiveHandles();

  ASSERT_EQ(doc.root.children.size(), 1u);  // the mesh and the temporary copy are gone
  Art* grid = doc.root.children[0];
  EXPECT_EQ(grid->type, mkh::kGroup);
  EXPECT_EQ(grid->name, "MeshGrid");
  EXPECT_TRUE(doc.IsSelected(*grid));
  ASSERT_EQ(grid->children.size(), 4u);
  for (const Art* part : grid->children) {
    EXPECT_EQ(part->type, mkh::kGroup);
    EXPECT_EQ(part->name, "");
  }
  const size_t sizes[] = {size_t(a), size_t(b), size_t(2 * a * b + a + b), size_t((a + 1) * (b + 1))};
  for (size_t k = 0; k < 4; ++k) EXPECT_EQ(Part(grid, k)->children.size(), sizes[k]) << "part " << k;

  for (size_t k = 0; k < 2; ++k) {
    for (const Art* path : Part(grid, k)->children) {
      ASSERT_EQ(path->path.anchors.size(), 1u);
      EXPECT_PT_NEAR(path->path.anchors[0].at, origin, kTol);
      EXPECT_PT_NEAR(path->path.anchors[0].in, origin, kTol);
      EXPECT_FALSE(path->style.fillPaint);
      EXPECT_FLOAT_EQ(float(path->style.width), 0.1f);
      EXPECT_EQ(path->style.cap, 1);
    }
  }
  for (const Art* path : Part(grid, 2)->children) {
    EXPECT_EQ(path->path.anchors.size(), 2u);
    EXPECT_FALSE(path->path.closed);
    EXPECT_FALSE(path->style.fillPaint);
    EXPECT_TRUE(path->style.strokePaint);
    EXPECT_FLOAT_EQ(float(path->style.width), 0.5f);
    EXPECT_EQ(path->style.cap, 1);
  }
  for (const Art* path : Part(grid, 3)->children) {
    EXPECT_TRUE(path->path.closed);
    EXPECT_TRUE(path->style.fillPaint);
    EXPECT_FALSE(path->style.strokePaint);
    for (const mkh::PathAnchor& anchor : path->path.anchors) EXPECT_TRUE(anchor.corner);
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, CreateSizesTest, ::testing::Values(Size{1, 1}, Size{3, 2}, Size{2, 3}));

// Each cell, in rows n = 0 .. jSize of W = 0 .. iSize, is filled with the
// colour of node (W, n) and holds that node: a corner's cell is the quarter
// of its corner cell, an interior node's spans half a cell on each side.
TEST_F(CreateBrushGridTest, CellsSurroundTheirNodesInGridOrder) {
  Art* mesh = AddColouredMesh(2, 2);
  const mkh::Mesh source = mesh->mesh;
  ASSERT_EQ(mkp::CreateBrushGrid(0), kMkNoErr);
  ExpectNoLiveHandles();
  const Art* cells = Part(doc.root.children.at(0), 3);
  ASSERT_EQ(cells->children.size(), 9u);

  const Pt low = source.vertices[source.Node(0, 0)].at, high = source.vertices[source.Node(2, 2)].at;
  const double cellW = (high.x - low.x) / 2, cellH = (high.y - low.y) / 2;
  for (int n = 0; n <= 2; ++n) {
    for (int w = 0; w <= 2; ++w) {
      const Art* cell = cells->children[size_t(n * 3 + w)];
      const mkh::Vertex& node = source.vertices[source.Node(w, n)];
      EXPECT_TRUE(mktest::SameColour(cell->style.fill, node.color)) << w << "," << n;
      double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
      for (const mkh::PathAnchor& p : cell->path.anchors) {
        minX = std::min(minX, p.at.x), maxX = std::max(maxX, p.at.x);
        minY = std::min(minY, p.at.y), maxY = std::max(maxY, p.at.y);
      }
      const double spanX = (w == 1 ? 1.0 : 0.5) * cellW, spanY = (n == 1 ? 1.0 : 0.5) * cellH;
      EXPECT_NEAR(std::abs(maxX - minX), std::abs(spanX), kTol) << w << "," << n;
      EXPECT_NEAR(std::abs(maxY - minY), std::abs(spanY), kTol) << w << "," << n;
      EXPECT_LE(std::min(minX, maxX) - kTol, node.at.x);
      EXPECT_GE(std::max(minX, maxX) + kTol, node.at.x);
      EXPECT_LE(std::min(minY, maxY) - kTol, node.at.y);
      EXPECT_GE(std::max(minY, maxY) + kTol, node.at.y);
    }
  }
}

// The signed area a closed chain of cubics encloses (the integral of x dy,
// exact with three Gauss points: x y' is of degree 5 on each cubic).
double ChainArea(const std::vector<Pt>& c) {
  const double g = std::sqrt(0.6) / 2, ts[3] = {0.5 - g, 0.5, 0.5 + g}, ws[3] = {5 / 18.0, 8 / 18.0, 5 / 18.0};
  double area = 0;
  for (size_t k = 0; k + 3 < c.size(); k += 3) {
    for (int q = 0; q < 3; ++q) {
      const double t = ts[q], s = 1 - t;
      const double x = s * s * s * c[k].x + 3 * s * s * t * c[k + 1].x + 3 * s * t * t * c[k + 2].x + t * t * t * c[k + 3].x;
      const double dy = 3 * (s * s * (c[k + 1].y - c[k].y) + 2 * s * t * (c[k + 2].y - c[k + 1].y) +
                             t * t * (c[k + 3].y - c[k + 2].y));
      area += ws[q] * x * dy;
    }
  }
  return area;
}

double PathArea(const mkh::Path& path) {
  std::vector<Pt> c;
  const size_t n = path.anchors.size();
  for (size_t k = 0; k < n; ++k) {
    const mkh::PathAnchor &a = path.anchors[k], &b = path.anchors[(k + 1) % n];
    if (c.empty()) c.push_back(a.at);
    c.insert(c.end(), {a.out, b.in, b.at});
  }
  return ChainArea(c);
}

// The border of the mesh: row 0, the last column, the last row backwards,
// column 0 backwards.
double BorderArea(const mkh::Mesh& m) {
  std::vector<Pt> c{m.vertices[m.Node(0, 0)].at};
  auto add = [&c](std::vector<Pt> piece, bool backwards) {
    if (backwards) std::reverse(piece.begin(), piece.end());
    c.insert(c.end(), piece.begin() + 1, piece.end());
  };
  for (int i = 0; i < m.iSize; ++i) add(m.PieceControls(mkh::kAxisI, 0, i), false);
  for (int j = 0; j < m.jSize; ++j) add(m.PieceControls(mkh::kAxisJ, m.iSize, j), false);
  for (int i = m.iSize - 1; i >= 0; --i) add(m.PieceControls(mkh::kAxisI, m.jSize, i), true);
  for (int j = m.jSize - 1; j >= 0; --j) add(m.PieceControls(mkh::kAxisJ, 0, j), true);
  return ChainArea(c);
}

// The cells tile the mesh: with every piece bent, knots on an inner column
// and on the border, and a non-node vertex inside, each cell encloses area
// of the same sign and together they enclose what the mesh's border does.
TEST_F(CreateBrushGridTest, CellsTileTheMesh) {
  Art* art = AddColouredMesh(3, 2);
  mkh::Mesh& m = art->mesh;
  for (mkh::Axis axis : {mkh::kAxisI, mkh::kAxisJ}) {
    for (int line = 0; line < m.LineCount(axis); ++line) {
      for (int piece = 0; piece < m.PieceCount(axis); ++piece) {
        mkh::Piece& p = m.PieceOf(axis, line, piece);
        const double w = 1 + line + 2 * piece + 3 * axis;
        p.out = p.out + Pt{0.8 * std::sin(w), 0.6 * std::cos(w)};
        p.in = p.in + Pt{-0.6 * std::cos(w), 0.8 * std::sin(2 * w)};
      }
    }
  }
  AddRowVertex(art, 1, 1);
  ASSERT_EQ(m.InsertKnots({m.columns[2][0].segments[0], false}, 0, 2), kMkNoErr);
  ASSERT_EQ(m.InsertKnots({m.rows[0][2].segments[0], false}, 0, 1), kMkNoErr);
  ASSERT_EQ(m.Validate(), "");
  const double border = BorderArea(m);

  ASSERT_EQ(mkp::CreateBrushGrid(1), kMkNoErr);
  ExpectNoLiveHandles();
  const Art* cells = Part(doc.root.children.at(0), 3);
  ASSERT_EQ(cells->children.size(), 12u);
  double sum = 0, sumOfSizes = 0;
  for (const Art* cell : cells->children) {
    const double a = PathArea(cell->path);
    sum += a;
    sumOfSizes += std::abs(a);
  }
  EXPECT_NEAR(sum, border, 1e-4 * std::abs(border));
  EXPECT_NEAR(sumOfSizes, std::abs(border), 1e-4 * std::abs(border));
}

// A piece through a non-node vertex stays one path, the vertex an inner anchor.
TEST_F(CreateBrushGridTest, PieceThroughAVertexIsOnePath) {
  Art* mesh = AddColouredMesh(3, 2);
  const mkh::VertexId v = AddRowVertex(mesh, 0, 0);
  const Pt at = mesh->mesh->vertices[v].at;
  const Pt start = mesh->mesh->vertices[mesh->mesh->Node(0, 0)].at;
  const Pt end = mesh->mesh->vertices[mesh->mesh->Node(1, 0)].at;
  ASSERT_EQ(mkp::CreateBrushGrid(0), kMkNoErr);
  ExpectNoLiveHandles();

  const Art* lines = Part(doc.root.children.at(0), 2);
  ASSERT_EQ(lines->children.size(), 17u);
  const auto& first = lines->children[0]->path.anchors;
  ASSERT_EQ(first.size(), 3u);
  EXPECT_PT_NEAR(first[0].at, start, kTol);
  EXPECT_PT_NEAR(first[1].at, at, kTol);
  EXPECT_PT_NEAR(first[2].at, end, kTol);
  for (size_t k = 1; k < lines->children.size(); ++k) EXPECT_EQ(lines->children[k]->path.anchors.size(), 2u);
}

// With Alt the mesh stays below its selected brush grid, deselected and
// unchanged; two meshes give two grids, each directly above its mesh.
TEST_F(CreateBrushGridTest, KeptMeshesStayBelowTheirGrids) {
  Art* first = AddColouredMesh(1, 1);
  Art* second = AddColouredMesh(2, 1);
  const std::string meshBefore = mkh::DocumentToJson(doc);
  mkp::RunDispatchEntry(144, 0x80, 0);
  ExpectNoLiveHandles();

  ASSERT_EQ(doc.root.children.size(), 4u);
  for (Art* mesh : {first, second}) {
    const auto& top = doc.root.children;
    const auto at = std::find(top.begin(), top.end(), mesh);
    ASSERT_NE(at, top.end());
    ASSERT_NE(at, top.begin());
    const Art* above = *(at - 1);
    EXPECT_EQ(above->name, "MeshGrid");
    EXPECT_TRUE(doc.IsSelected(*above));
    EXPECT_FALSE(doc.IsSelected(*mesh));
  }
  EXPECT_EQ(Part(*(std::find(doc.root.children.begin(), doc.root.children.end(), second) - 1), 0)->children.size(),
            2u);
  for (Art* mesh : {first, second}) doc.SetSelected(*mesh, true);
  for (Art* grid : TopLevel(mkh::kGroup)) ASSERT_EQ(doc.Dispose(grid), kMkNoErr);
  EXPECT_EQ(mkh::DocumentToJson(doc), meshBefore);
}

// The button cells: no modifier removes the mesh, Alt keeps it.
TEST_F(CreateBrushGridTest, ButtonWithoutAltRemovesTheMesh) {
  AddColouredMesh(1, 1);
  mkp::RunDispatchEntry(144, 0, 0);
  ExpectNoLiveHandles();
  EXPECT_EQ(TopLevel(mkh::kMesh).size(), 0u);
  EXPECT_EQ(TopLevel(mkh::kGroup).size(), 1u);
}

// Without a selected mesh nothing changes.
TEST_F(CreateBrushGridTest, WithoutASelectedMeshNothingChanges) {
  AddSelectedPath();
  AddMesh(1, 1);  // not selected
  const std::string before = mkh::DocumentToJson(doc);
  EXPECT_EQ(mkp::CreateBrushGrid(0), kMkNoErr);
  ExpectNoLiveHandles();
  EXPECT_EQ(mkh::DocumentToJson(doc), before);
}

namespace failure {

// One host operation that refuses from a given call on: the calls before it
// reach the host.
enum class Slot {
  kArtCreate,
  kPathSetAnchorCount,
  kPathSetAnchors,
  kPathGetStyle,
  kPathSetStyle,
  kMeshFirstSegment,
  kMeshInsertLineI,
  kMeshInsertLineJ,
};

constexpr MkErr kRefused = 0x52465344;  // 'RFSD'
int gPasses = 0;
const MkArtSuite* gArt = nullptr;
const MkPathSuite* gPath = nullptr;
const MkPathStyleSuite* gStyle = nullptr;
const MkMeshSuite* gMesh = nullptr;
bool Pass() { return gPasses-- > 0; }

// Puts copies of the suites with one slot replaced in place of the bound
// ones for its lifetime.
class RefuseFrom {
 public:
  RefuseFrom(Slot slot, int passes)
      : art_(*mkp::gSuites.art), path_(*mkp::gSuites.path), style_(*mkp::gSuites.pathStyle),
        mesh_(*mkp::gSuites.mesh) {
    gPasses = passes;
    gArt = mkp::gSuites.art, gPath = mkp::gSuites.path, gStyle = mkp::gSuites.pathStyle, gMesh = mkp::gSuites.mesh;
    switch (slot) {
      case Slot::kArtCreate:
        art_.ArtCreate = [](int16_t t, int16_t p, MkArtHandle r, MkArtHandle* a) {
          return Pass() ? gArt->ArtCreate(t, p, r, a) : kRefused;
        };
        break;
      case Slot::kPathSetAnchorCount:
        path_.PathSetAnchorCount = [](MkArtHandle p, int32_t n) {
          return Pass() ? gPath->PathSetAnchorCount(p, n) : kRefused;
        };
        break;
      case Slot::kPathSetAnchors:
        path_.PathSetAnchors = [](MkArtHandle p, int32_t f, int32_t n, const MkPathAnchor* a) {
          return Pass() ? gPath->PathSetAnchors(p, f, n, a) : kRefused;
        };
        break;
      case Slot::kPathGetStyle:
        style_.PathGetStyle = [](MkArtHandle p, MkPathStyle* s) { return Pass() ? gStyle->PathGetStyle(p, s) : kRefused; };
        break;
      case Slot::kPathSetStyle:
        style_.PathSetStyle = [](MkArtHandle p, const MkPathStyle* s) {
          return Pass() ? gStyle->PathSetStyle(p, s) : kRefused;
        };
        break;
      case Slot::kMeshFirstSegment:
        mesh_.MeshFirstSegment = [](MkArtHandle m, MkMeshSegment* s) {
          return Pass() ? gMesh->MeshFirstSegment(m, s) : kRefused;
        };
        break;
      case Slot::kMeshInsertLineI:
        mesh_.MeshInsertLineI = [](MkArtHandle m, MkReal at) { return Pass() ? gMesh->MeshInsertLineI(m, at) : kRefused; };
        break;
      case Slot::kMeshInsertLineJ:
        mesh_.MeshInsertLineJ = [](MkArtHandle m, MkReal at) { return Pass() ? gMesh->MeshInsertLineJ(m, at) : kRefused; };
        break;
    }
    mkp::gSuites.art = &art_, mkp::gSuites.path = &path_, mkp::gSuites.pathStyle = &style_, mkp::gSuites.mesh = &mesh_;
  }
  ~RefuseFrom() {
    mkp::gSuites.art = gArt, mkp::gSuites.path = gPath, mkp::gSuites.pathStyle = gStyle, mkp::gSuites.mesh = gMesh;
  }
  RefuseFrom(const RefuseFrom&) = delete;
  RefuseFrom& operator=(const RefuseFrom&) = delete;

 private:
  MkArtSuite art_;
  MkPathSuite path_;
  MkPathStyleSuite style_;
  MkMeshSuite mesh_;
};

struct FailureCase {
  const char* name;
  Slot slot;
  int passes;        // calls that reach the host before the refusal
  bool copyMade;     // the refusal comes after the temporary copy was made
};
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

// A 1 x 1 mesh makes its brush grid with 5 groups, then 6 stroked paths (one
// per size group, four lines), each created, given its anchors and styled;
// then the copy, cut by one line along I and one along J, gives 4 cells.
const FailureCase kFailures[] = {
    {"FirstPathNotCreated", Slot::kArtCreate, 5, false},
    {"AnchorCountRefused", Slot::kPathSetAnchorCount, 0, false},
    {"AnchorsRefused", Slot::kPathSetAnchors, 0, false},
    {"StyleNotRead", Slot::kPathGetStyle, 0, false},
    {"StyleNotSet", Slot::kPathSetStyle, 0, false},
    {"SegmentWalkRefused", Slot::kMeshFirstSegment, 0, false},
    {"LineAlongIRefused", Slot::kMeshInsertLineI, 0, true},
    {"LineAlongJRefused", Slot::kMeshInsertLineJ, 0, true},
    {"FirstCellNotCreated", Slot::kArtCreate, 11, true},
    {"CellAnchorsRefused", Slot::kPathSetAnchors, 6, true},
    {"CellStyleNotSet", Slot::kPathSetStyle, 6, true},
};

class CreateFailureTest : public mktest::BrushGridTest, public ::testing::WithParamInterface<FailureCase> {};

// The refused code ends the whole operation: the brush grid made so far and,
// once made, the temporary copy stay; the source mesh stays selected and is
// not removed; the mesh after it in the list gets no brush grid.
TEST_P(CreateFailureTest, StopsAtTheRefusedCall) {
  const FailureCase& c = GetParam();
  Art* later = AddColouredMesh(2, 1);
  Art* first = AddColouredMesh(1, 1);  // the topmost: first in the list
  const mkh::Mesh before = first->mesh;

  MkErr result = kMkNoErr;
  {
    RefuseFrom refusal(c.slot, c.passes);
    result = mkp::CreateBrushGrid(0);
  }
  EXPECT_EQ(result, kRefused);
  ExpectNoLiveHandles();

  EXPECT_TRUE(first->alive);
  EXPECT_TRUE(doc.IsSelected(*first));
  EXPECT_EQ(first->mesh->vertices.size(), before.vertices.size());
  EXPECT_TRUE(later->alive);
  EXPECT_TRUE(doc.IsSelected(*later));
  EXPECT_EQ(TopLevel(mkh::kGroup).size(), 1u) << "only the first mesh's brush grid was begun";
  EXPECT_EQ(TopLevel(mkh::kMesh).size(), c.copyMade ? 3u : 2u);
}

INSTANTIATE_TEST_SUITE_P(Calls, CreateFailureTest, ::testing::ValuesIn(kFailures),
                         [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

}  // namespace failure

}  // namespace
