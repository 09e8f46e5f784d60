// Reading brush grids back into meshes: which groups pass, what mesh they
// give, and what happens to the group.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <ostream>
#include <string>

#include "brush_grid/brush_grid_fixture.h"
#include "../topology_cut/cut_fixture.h"
#include "ops/visual/brush_grid.h"
#include "palette/dispatch.h"

namespace {

using mkh::Art;
using mkh::Pt;

// Positions are compared within this absolute distance, while colours go through SameColour, which
// wants the four components exactly equal.
constexpr double kTol = 1e-4;
// RunDispatchEntry takes the two modifiers as separate arguments, Alt second and Ctrl third, so
// the bits are not or-ed together.
constexpr uint32_t kAlt = 0x80, kCtrl = 0x40;

// ShapesTest and QuietTest derive from this class and add a parameter, which lets plain and
// parameterised tests share AddBrushGrid.
class MeshFromBrushGridTest : public mktest::BrushGridTest {
 protected:
  // The brush grid of a new a x b mesh, the mesh removed; the grid selected.
  Art* AddBrushGrid(int a, int b) {
    AddColouredMesh(a, b);
    // Argument 0 removes the source mesh, so the grid is left as the sole child. The document must
    // therefore be empty when this helper is called. The checks are EXPECT because ASSERT returns
    // without a value and cannot be used in a function that returns one.
    EXPECT_EQ(mkp::CreateBrushGrid(0), kMkNoErr);
    EXPECT_EQ(doc.root.children.size(), 1u);
    return doc.root.children.at(0);
  }
};

// A free function, since the captureless lambdas in the Shape table have no fixture to call. The
// placement is relative to the reference: beside it for kMkPlaceAbove, among its children for the
// inside placements.
Art* NewPath(mkh::Document& doc, int placement, Art* reference) {
  Art* path = nullptr;
  EXPECT_EQ(doc.Create(mkh::kPath, placement, reference, &path), kMkNoErr);
  return path;
}

// A 3 x 2 mesh with a non-node vertex, through its brush grid and back: the
// same size, node positions and colours, the vertex now a knot of its piece;
// the grid group is gone and the new mesh selected.
TEST_F(MeshFromBrushGridTest, RoundTripKeepsShapeAndColours) {
  Art* mesh = AddColouredMesh(3, 2);
  const mkh::VertexId v = AddRowVertex(mesh, 0, 0);
  // A copy, because making the brush grid takes the mesh out of the document.
  const mkh::Mesh source = mesh->mesh;
  const Pt vertexAt = source.vertices[v].at;
  ASSERT_EQ(mkp::CreateBrushGrid(0), kMkNoErr);

  // With neither modifier the entry reads the selected grid and removes its group, so one child is
  // expected afterwards.
  mkp::RunDispatchEntry(143, 0, 0);
  ExpectNoLiveHandles();

  ASSERT_EQ(doc.root.children.size(), 1u);
  const Art* made = doc.root.children[0];
  ASSERT_EQ(made->type, mkh::kMesh);
  EXPECT_TRUE(doc.IsSelected(*made));
  const mkh::Mesh& back = made->mesh;
  // The sizes are asserted before the loop because the node lookups below rely on both meshes
  // having the same range.
  ASSERT_EQ(back.iSize, 3);
  ASSERT_EQ(back.jSize, 2);
  for (int j = 0; j <= 2; ++j) {
    for (int i = 0; i <= 3; ++i) {
      const mkh::Vertex& was = source.vertices[source.Node(i, j)];
      const mkh::Vertex& is = back.vertices[back.Node(i, j)];
      EXPECT_PT_NEAR(is.at, was.at, kTol) << i << "," << j;
      EXPECT_TRUE(mktest::SameColour(is.color, was.color)) << i << "," << j;
    }
  }
  // AddRowVertex put the vertex on piece 0 of row 0. The brush grid holds it merely as an inner
  // anchor of a line path, with no cell of its own, so it returns as a point with a place but no
  // vertex id.
  const mkh::Piece& row = back.rows[0][0];
  ASSERT_EQ(row.points.size(), 1u);
  EXPECT_EQ(row.points[0].vertex, mkh::kNoVertex);
  EXPECT_PT_NEAR(row.points[0].at, vertexAt, kTol);
  // Column 1 is an inner line with cells on both sides; its first piece runs from node (1, 0) to
  // node (1, 1).
  const std::vector<Pt> wasControls = source.PieceControls(mkh::kAxisJ, 1, 0);
  const std::vector<Pt> isControls = back.PieceControls(mkh::kAxisJ, 1, 0);
  ASSERT_EQ(isControls.size(), wasControls.size());
  for (size_t k = 0; k < isControls.size(); ++k) EXPECT_PT_NEAR(isControls[k], wasControls[k], kTol) << k;
}

// Curved grids with knots and non-node vertices through their brush grids
// and back: every grid line between two nodes keeps its controls, its
// vertices coming back as knots, and every node its place and colour.
struct CurvedCase {
  const char* name;
  int a, b;
  std::vector<std::string> patterns;  // per piece in turn, as cuttest::PatternOf
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CurvedCase.
void PrintTo(const CurvedCase& c, std::ostream* os) { *os << c.name; }

class CurvedRoundTripTest : public mktest::BrushGridTest, public ::testing::WithParamInterface<CurvedCase> {};

TEST_P(CurvedRoundTripTest, EveryLineKeepsItsShape) {
  const CurvedCase& c = GetParam();
  Art* art = AddColouredMesh(c.a, c.b);
  mkh::Mesh& mesh = art->mesh;
  // Columns bend and rows slant, so no two nodes of a line share a coordinate by accident of a
  // square grid: node (3, 2) lands at (30.5, 19.25).
  for (int j = 0; j <= c.b; ++j)
    for (int i = 0; i <= c.a; ++i) mesh.vertices[mesh.Node(i, j)].at = Pt{10.0 * i + 0.125 * j * j, 10.0 * j - 0.25 * i};
  // The counter runs on from rows to columns, so the patterns are dealt out over the whole mesh.
  // ThreeByTwo has 9 row pieces and 8 column pieces; the first column piece has k = 9 and takes
  // pattern 9 % 5 = 4, "kk". OneCell has four pieces and four patterns, so each is used once.
  size_t k = 0;
  for (mkh::Axis axis : {mkh::kAxisI, mkh::kAxisJ})
    for (int line = 0; line < mesh.LineCount(axis); ++line)
      for (int piece = 0; piece < mesh.PieceCount(axis); ++piece, ++k)
        cuttest::ShapePiece(mesh, axis, line, piece, c.patterns[k % c.patterns.size()], int(k),
                            mkh::RgbColor(0, 0, 1));
  ASSERT_EQ(mesh.Validate(), "");
  // Taken after shaping and validation, as the reference to compare with once the mesh has been
  // replaced.
  const mkh::Mesh source = mesh;

  ASSERT_EQ(mkp::CreateBrushGrid(0), kMkNoErr);
  ExpectNoLiveHandles();
  mkp::RunDispatchEntry(143, 0, 0);
  ExpectNoLiveHandles();

  ASSERT_EQ(doc.root.children.size(), 1u);
  const mkh::Mesh& back = doc.root.children[0]->mesh;
  ASSERT_EQ(back.iSize, c.a);
  ASSERT_EQ(back.jSize, c.b);
  EXPECT_EQ(back.Validate(), "");
  for (int j = 0; j <= c.b; ++j)
    for (int i = 0; i <= c.a; ++i) {
      EXPECT_PT_NEAR(back.vertices[back.Node(i, j)].at, source.vertices[source.Node(i, j)].at, kTol) << i << "," << j;
      EXPECT_TRUE(mktest::SameColour(back.vertices[back.Node(i, j)].color, source.vertices[source.Node(i, j)].color))
          << i << "," << j;
    }
  for (mkh::Axis axis : {mkh::kAxisI, mkh::kAxisJ})
    for (int line = 0; line < source.LineCount(axis); ++line)
      for (int piece = 0; piece < source.PieceCount(axis); ++piece) {
        SCOPED_TRACE(testing::Message() << (axis == mkh::kAxisI ? "row " : "column ") << line << " piece " << piece);
        // Vertices and knots both come back as knots, so the number of points must hold but not
        // their kind: "vkv" is expected back as "kkk".
        EXPECT_EQ(cuttest::PatternOf(back.PieceOf(axis, line, piece)),
                  std::string(source.PieceOf(axis, line, piece).points.size(), 'k'));
        // Neighbouring cubics share an end, so a piece with n inner points has 3(n + 1) + 1
        // controls: 4 for a plain piece, 13 for "vkv".
        const std::vector<Pt> was = source.PieceControls(axis, line, piece);
        const std::vector<Pt> is = back.PieceControls(axis, line, piece);
        ASSERT_EQ(is.size(), was.size());
        for (size_t x = 0; x < is.size(); ++x) EXPECT_PT_NEAR(is[x], was[x], kTol) << "control " << x;
      }
}

INSTANTIATE_TEST_SUITE_P(Grids, CurvedRoundTripTest,
                         ::testing::Values(CurvedCase{"ThreeByTwo", 3, 2, {"", "v", "k", "vkv", "kk"}},
                                           CurvedCase{"OneCell", 1, 1, {"kvk", "vv", "k", "kkk"}},
                                           CurvedCase{"TwoByThree", 2, 3, {"k", "", "vk", "kv"}}),
                         [](const ::testing::TestParamInfo<CurvedCase>& info) { return info.param.name; });

// With Alt the group stays, below the new mesh.
TEST_F(MeshFromBrushGridTest, AltKeepsTheGroup) {
  // The pointer is kept so that the test can tell the same group stayed, not a copy of it.
  Art* grid = AddBrushGrid(1, 1);
  mkp::RunDispatchEntry(143, kAlt, 0);
  ExpectNoLiveHandles();
  ASSERT_EQ(doc.root.children.size(), 2u);
  EXPECT_EQ(doc.root.children[0]->type, mkh::kMesh);
  EXPECT_EQ(doc.root.children[1], grid);
  EXPECT_EQ(grid->children.size(), 4u);
}

// Changes to a 1 x 1 brush grid against whether it still passes, and the
// size read.
struct Shape {
  const char* what;
  // Runs on the finished grid, before its size is read.
  std::function<void(mkh::Document&, Art*)> change;
  bool passes;
  // Compared with the result just for shapes that pass, but iCount also picks the grid to build,
  // so refused rows need a value too.
  int iCount, jCount;
};

class ShapesTest : public MeshFromBrushGridTest, public ::testing::WithParamInterface<Shape> {};

TEST_P(ShapesTest, PassesOnlyWithTheBrushGridShape) {
  const Shape& s = GetParam();
  // An iCount of 2 asks for a 2 x 1 grid; other rows start from 1 x 1.
  Art* grid = AddBrushGrid(s.iCount == 2 ? 2 : 1, 1);
  s.change(doc, grid);
  // Taken after the change, so a refused group must stay exactly as the change left it.
  const std::string before = mkh::DocumentToJson(doc);

  // Starting at -1 makes a count that was never written fail the comparison.
  int32_t iCount = -1, jCount = -1;
  EXPECT_EQ(mkp::ReadBrushGridSize(Handle(grid), &iCount, &jCount), s.passes);
  if (s.passes) {
    EXPECT_EQ(iCount, s.iCount);
    EXPECT_EQ(jCount, s.jCount);
  }
  // The grid is still selected from its creation. A group that does not pass is skipped without an
  // error, so the result is kMkNoErr either way.
  EXPECT_EQ(mkp::MeshFromBrushGrid(0), kMkNoErr);
  ExpectNoLiveHandles();
  if (s.passes) {
    ASSERT_EQ(doc.root.children.size(), 1u);
    EXPECT_EQ(doc.root.children[0]->mesh->iSize, s.iCount);
  } else {
    EXPECT_EQ(mkh::DocumentToJson(doc), before);
  }
}

using D = mkh::Document;
INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapesTest,
    ::testing::Values(
        Shape{"unchanged", [](D&, Art*) {}, true, 1, 1},
        Shape{"size group made a path",
              [](D& d, Art* g) {
                // The path goes in before the group is disposed of, since the group is its
                // reference; it then takes over index 0. A lone path there reads as size 1.
                Art* sizeI = g->children[0];
                NewPath(d, kMkPlaceAbove, sizeI);
                EXPECT_EQ(d.Dispose(sizeI), kMkNoErr);
              },
              true, 1, 1},
        Shape{"two columns", [](D&, Art*) {}, true, 2, 1},
        Shape{"fifth child a path", [](D& d, Art* g) { NewPath(d, kMkPlaceInsideOnBottom, g); }, true, 1, 1},
        Shape{"fifth child a group",
              [](D& d, Art* g) {
                // One extra path is accepted as fifth child, so here it is the type that causes
                // the refusal.
                Art* group = nullptr;
                EXPECT_EQ(d.Create(mkh::kGroup, kMkPlaceInsideOnBottom, g, &group), kMkNoErr);
              },
              false, 1, 1},
        Shape{"six children",
              [](D& d, Art* g) {
                // Two paths, because a single extra one still passes.
                NewPath(d, kMkPlaceInsideOnBottom, g);
                NewPath(d, kMkPlaceInsideOnBottom, g);
              },
              false, 1, 1},
        Shape{"a line path too many", [](D& d, Art* g) { NewPath(d, kMkPlaceInsideOnBottom, g->children[2]); },
              false, 1, 1},
        Shape{"a line path too few", [](D& d, Art* g) { EXPECT_EQ(d.Dispose(g->children[2]->children[0]), kMkNoErr); },
              false, 1, 1},
        Shape{"a cell that is a group",
              [](D& d, Art* g) {
                // One cell is swapped for a group, so the count stays at the expected four and the
                // type alone decides.
                Art* cells = g->children[3];
                EXPECT_EQ(d.Dispose(cells->children[0]), kMkNoErr);
                Art* group = nullptr;
                EXPECT_EQ(d.Create(mkh::kGroup, kMkPlaceInsideOnTop, cells, &group), kMkNoErr);
              },
              false, 1, 1},
        Shape{"lines not a group",
              [](D& d, Art* g) {
                // The same swap as for the size group, but the lines must be a group: a 1 x 1 grid
                // needs 2 * 1 * 1 + 1 + 1 = 4 line paths in it.
                Art* lines = g->children[2];
                NewPath(d, kMkPlaceAbove, lines);
                EXPECT_EQ(d.Dispose(lines), kMkNoErr);
              },
              false, 1, 1}),
    [](const ::testing::TestParamInfo<Shape>& info) {
      // GoogleTest does not accept spaces in parameter names, so "two columns" becomes
      // "twocolumns". Descriptions must still differ once stripped. The cast is needed because
      // isalnum is undefined for negative char values.
      std::string name;
      for (const char* c = info.param.what; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
      return name;
    });

// Node colours from the cells: fill alone, stroke alone, grey for neither,
// the new grid's own colour for both.
TEST_F(MeshFromBrushGridTest, CellPaintGivesNodeColours) {
  Art* grid = AddBrushGrid(1, 1);
  Art* cells = grid->children[3];
  const MkColor red = mkh::RgbColor(1, 0, 0), blue = mkh::RgbColor(0, 0, 1);
  // Cells follow the nodes row by row, so children 0 to 3 belong to nodes (0, 0), (1, 0), (0, 1)
  // and (1, 1). Each starts filled and without a stroke, and the lines below change just what
  // their case needs.
  cells->children[0]->style.fill = red;  // fill alone
  mkh::Style& strokeOnly = cells->children[1]->style;
  strokeOnly.fillPaint = false, strokeOnly.strokePaint = true, strokeOnly.stroke = blue;
  cells->children[2]->style.fillPaint = false;  // neither
  mkh::Style& both = cells->children[3]->style;
  both.strokePaint = true, both.stroke = blue;

  // The expected colour is read from a newly made mesh instead of being written out here. That
  // mesh is disposed of again so that the result is the document's sole child.
  Art* fresh = AddMesh(1, 1);
  const MkColor plain = fresh->mesh->vertices[fresh->mesh->Node(1, 1)].color;
  ASSERT_EQ(doc.Dispose(fresh), kMkNoErr);

  ASSERT_EQ(mkp::MeshFromBrushGrid(0), kMkNoErr);
  ExpectNoLiveHandles();
  ASSERT_EQ(doc.root.children.size(), 1u);
  const mkh::Mesh& m = doc.root.children[0]->mesh;
  EXPECT_TRUE(mktest::SameColour(m.vertices[m.Node(0, 0)].color, red));
  EXPECT_TRUE(mktest::SameColour(m.vertices[m.Node(1, 0)].color, blue));
  EXPECT_TRUE(mktest::SameColour(m.vertices[m.Node(0, 1)].color, mkh::RgbColor(0.8f, 0.8f, 0.8f)));
  EXPECT_TRUE(mktest::SameColour(m.vertices[m.Node(1, 1)].color, plain));
}

// A line path with retracted handles gives a segment with its handle ends on
// the chord, a third of the way from each end.
TEST_F(MeshFromBrushGridTest, StraightLinePathGivesHandlesOnTheChord) {
  Art* grid = AddBrushGrid(1, 1);
  // Child 0 of the lines is the first piece of row 0, from node (0, 0) to node (1, 0), which is
  // read back below as piece 0 of row 0.
  auto& anchors = grid->children[2]->children[0]->path.anchors;
  ASSERT_EQ(anchors.size(), 2u);
  // The ends stay: the other pieces through these nodes put them back.
  const Pt a = anchors[0].at, b = anchors[1].at;
  anchors[0].in = anchors[0].out = a;
  anchors[1].in = anchors[1].out = b;

  ASSERT_EQ(mkp::MeshFromBrushGrid(0), kMkNoErr);
  ExpectNoLiveHandles();
  const std::vector<Pt> controls = doc.root.children.at(0)->mesh->PieceControls(mkh::kAxisI, 0, 0);
  ASSERT_EQ(controls.size(), 4u);
  EXPECT_PT_NEAR(controls[0], a, kTol);
  // With ends at 0 and 30 along the chord, the handle ends are expected at 10 and 20, not on the
  // nodes where the path had them.
  EXPECT_PT_NEAR(controls[1], a + (1.0 / 3) * (b - a), kTol);
  EXPECT_PT_NEAR(controls[2], b + (1.0 / 3) * (a - b), kTol);
  EXPECT_PT_NEAR(controls[3], b, kTol);
}

// Wrong selections and the Ctrl cells change nothing.
struct Quiet {
  const char* what;
  uint32_t alt, ctrl;
  bool selectGrid;
};

class QuietTest : public MeshFromBrushGridTest, public ::testing::WithParamInterface<Quiet> {};

TEST_P(QuietTest, ChangesNothing) {
  const Quiet& q = GetParam();
  // The grid comes first because AddBrushGrid expects to leave a single child in the document.
  Art* grid = AddBrushGrid(1, 1);
  // With the grid deselected, the other selected art must not set off the operation; with it
  // selected, Ctrl alone has to hold it back.
  doc.SetSelected(*grid, q.selectGrid);
  Art* mesh = AddMesh(1, 1);
  doc.SetSelected(*mesh, true);
  AddSelectedPath();
  Art* plain = nullptr;
  // A selected group that is no brush grid: it has one child where four parts are needed.
  ASSERT_EQ(doc.Create(mkh::kGroup, kMkPlaceAboveAll, nullptr, &plain), kMkNoErr);
  NewPath(doc, kMkPlaceInsideOnTop, plain);
  doc.SetSelected(*plain, true);
  // Taken once all the art and selections are in place, so the comparison covers the decoys as
  // well as the grid.
  const std::string before = mkh::DocumentToJson(doc);

  mkp::RunDispatchEntry(143, q.alt, q.ctrl);
  ExpectNoLiveHandles();
  EXPECT_EQ(mkh::DocumentToJson(doc), before);
}

INSTANTIATE_TEST_SUITE_P(Cells, QuietTest,
                         ::testing::Values(Quiet{"no grid selected", 0, 0, false}, Quiet{"ctrl", 0, kCtrl, true},
                                           Quiet{"ctrl alt", kAlt, kCtrl, true}));

}  // namespace
