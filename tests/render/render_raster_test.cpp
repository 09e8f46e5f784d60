// The patches a raster picture draws a mesh with: cells far below a pixel
// resampled into a coarser mesh that looks the same, regular meshes drawn
// exactly, degenerate patches bounded one by one.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "fixtures.h"
#include "io/render.h"
#include "io/render_raster.h"
#include "support/testing.h"

namespace {

using namespace mkrender;
using mkh::Pt;

// The exact picture: every sub-patch of the mesh through one cairo mesh
// pattern, filling the mesh's outline.
cairo_surface_t* ExactPicture(const mkh::Mesh& mesh, const mkh::View& view, int w, int h) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(s);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_matrix_t m = mkh::ViewMatrix(view, w, h);
  cairo_set_matrix(cr, &m);
  cairo_pattern_t* pattern = cairo_pattern_create_mesh();
  mkh::AddMeshPatches(mesh, pattern);
  cairo_set_source(cr, pattern);
  mkh::AppendMeshOutline(cr, mesh);
  cairo_fill(cr);
  cairo_pattern_destroy(pattern);
  cairo_destroy(cr);
  cairo_surface_flush(s);
  return s;
}

MkColor Smooth(int i, int j, int n) {
  const double x = double(i) / n, y = double(j) / n;
  return mkh::RgbColor(float(0.5 + 0.4 * std::sin(6 * x)), float(0.2 + 0.6 * y * y),
                       float(0.5 + 0.4 * std::sin(4 * x + 5 * y)));
}

// The patch whose (u0, v0) corner is at `corner`; patches are found by place,
// not by their order in the list (the order is the drawing's).
const mkh::SubPatch* PatchAt(const std::vector<mkh::SubPatch>& patches, Pt corner) {
  for (const mkh::SubPatch& s : patches)
    if (s.south.p[0] == corner) return &s;
  return nullptr;
}

bool IsBackground(const Pixel& p) { return p.r == 255 && p.g == 255 && p.b == 255; }

struct FineCase {
  const char* name;
  int cells;  // n x n
  int width;  // picture pixels
  bool knots;
};

// A mesh of cells well below a pixel drawn coarse looks like the mesh drawn
// patch by patch: within a colour step on average, and with no background
// showing through inside it (no seam between coarse cells).
TEST(RasterPicture, FineMeshDrawnCoarseMatchesTheExactPicture) {
  const FineCase cases[] = {
      {"plain cells at a third of a pixel", 300, 100, false},
      {"plain cells at two thirds of a pixel", 240, 160, false},
      {"knots and a vertex", 200, 120, true},
  };
  for (const FineCase& c : cases) {
    mkh::Document doc;
    mkh::Mesh& mesh = doc.Append(nullptr, mkh::kMesh)->mesh;
    const int n = c.cells;
    BentMesh(&mesh, n, n, [n](int i, int j) { return Smooth(i, j, n); });
    if (c.knots) AddKnotsAndVertex(&mesh);
    ASSERT_EQ(mesh.Validate(), "") << c.name;
    mkh::View view;
    int w = 0, h = 0;
    std::string error;
    ASSERT_TRUE(mkh::ResolveView(doc, {c.width, 0, false, {}}, &view, &w, &h, &error)) << c.name;
    const cairo_matrix_t toDevice = mkh::ViewMatrix(view, w, h);
    const mkh::CoarseGrid grid = mkh::PictureGrid(mesh, toDevice);
    ASSERT_TRUE(grid.Coarser(mesh)) << c.name;
    EXPECT_LT(mkh::PicturePatches(mesh, toDevice).size(), mkh::MeshSubPatches(mesh).size() / 4) << c.name;

    cairo_surface_t* ours = mkh::RenderDocument(doc, view, w, h);
    cairo_surface_t* exact = ExactPicture(mesh, view, w, h);
    EXPECT_LE(MeanDifference(ours, exact), 1.0) << c.name;
    int seams = 0;
    for (int y = 1; y + 1 < h; ++y)
      for (int x = 1; x + 1 < w; ++x) {
        bool inside = true;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) inside = inside && !IsBackground(At(exact, x + dx, y + dy));
        if (inside && IsBackground(At(ours, x, y))) ++seams;
      }
    EXPECT_EQ(seams, 0) << c.name;
    cairo_surface_destroy(ours);
    cairo_surface_destroy(exact);
  }
}

// A one-row mesh whose node columns are `gaps` device pixels apart (the
// device is the document at scale 1), 10 px tall, handles on the chords.
void GappedRow(mkh::Mesh* mesh, const std::vector<double>& gaps) {
  mesh->InitGrid(int(gaps.size()), 1);
  double x = 0;
  for (int i = 0; i <= mesh->iSize; ++i) {
    for (int j = 0; j <= 1; ++j) mesh->vertices[mesh->Node(i, j)].at = Pt{x, 10.0 * j};
    if (i < mesh->iSize) x += gaps[size_t(i)];
  }
  for (int axis = mkh::kAxisI; axis <= mkh::kAxisJ; ++axis) {
    int lines = axis == mkh::kAxisI ? 2 : mesh->iSize + 1, pieces = axis == mkh::kAxisI ? mesh->iSize : 1;
    for (int line = 0; line < lines; ++line)
      for (int k = 0; k < pieces; ++k) {
        mkh::Piece& p = mesh->PieceOf(mkh::Axis(axis), line, k);
        Pt s = mesh->vertices[mesh->PieceStart(mkh::Axis(axis), line, k)].at;
        Pt e = mesh->vertices[mesh->PieceEnd(mkh::Axis(axis), line, k)].at;
        p.out = mkh::Lerp(s, e, 1.0 / 3), p.in = mkh::Lerp(s, e, 2.0 / 3);
      }
  }
}

struct GridCase {
  const char* name;
  std::vector<double> gaps;
  double bulge;  // the top piece over gap 1 has its handles pushed up so far
  std::vector<int> lines;
};

// Runs of gaps are merged while they add up to kCoarseSide pixels; a gap is
// as wide as its widest piece over every line across it.
TEST(PictureGrid, MergesRunsOfNarrowGapsOnly) {
  const GridCase cases[] = {
      {"wide gaps stay", {4, 4, 4}, 0, {0, 1, 2, 3}},
      {"narrow runs merge up to the limit", {1, 1, 1, 5, 0.5, 0.5}, 0, {0, 3, 4, 6}},
      {"a dozen quarter pixels make one cell", std::vector<double>(12, 0.25), 0, {0, 12}},
      {"a bulging piece on one line keeps its gap", {1, 1, 1}, 3, {0, 1, 2, 3}},
  };
  cairo_matrix_t identity;
  cairo_matrix_init_identity(&identity);
  for (const GridCase& c : cases) {
    mkh::Mesh mesh;
    GappedRow(&mesh, c.gaps);
    if (c.bulge > 0) {
      mkh::Piece& top = mesh.rows[1][1];
      top.out.y += c.bulge, top.in.y += c.bulge;
    }
    ASSERT_EQ(mesh.Validate(), "") << c.name;
    const mkh::CoarseGrid grid = mkh::PictureGrid(mesh, identity);
    EXPECT_EQ(grid.iLines, c.lines) << c.name;
    EXPECT_EQ(grid.jLines, (std::vector<int>{0, 1})) << c.name;
    EXPECT_EQ(grid.Coarser(mesh), c.lines.size() < c.gaps.size() + 1) << c.name;
  }
}

// The resampled mesh keeps the nodes on its lines, with their colours, and
// draws a coarse cell of one mesh cell as that cell.
TEST(ResampledPatches, CornersAreTheKeptNodesAndSingleCellsStayExact) {
  mkh::Mesh mesh;
  BentMesh(&mesh, 6, 4, Ramp);
  const mkh::CoarseGrid grid{{0, 3, 4, 6}, {0, 1, 4}};
  const std::vector<mkh::SubPatch> patches = mkh::ResampledPatches(mesh, grid);
  ASSERT_EQ(patches.size(), 6u);
  const std::vector<mkh::SubPatch> exact = mkh::MeshSubPatches(mesh);
  auto node = [&](int i, int j) -> const mkh::Vertex& { return mesh.vertices[mesh.Node(i, j)]; };
  auto same = [](const mkh::Cubic& a, const mkh::Cubic& b) {
    for (int k = 0; k < 4; ++k)
      if (a.p[k] != b.p[k]) return false;
    return true;
  };
  for (size_t b = 0; b + 1 < grid.jLines.size(); ++b)
    for (size_t a = 0; a + 1 < grid.iLines.size(); ++a) {
      const int i0 = grid.iLines[a], i1 = grid.iLines[a + 1], j0 = grid.jLines[b], j1 = grid.jLines[b + 1];
      const mkh::SubPatch* found = PatchAt(patches, node(i0, j0).at);
      ASSERT_NE(found, nullptr) << a << "," << b;
      const mkh::SubPatch& s = *found;
      EXPECT_PT_NEAR(s.north.p[3], node(i1, j1).at, 0);
      EXPECT_EQ(s.c00.r, mkh::ToRgb(node(i0, j0).color).r);
      EXPECT_EQ(s.c10.g, mkh::ToRgb(node(i1, j0).color).g);
      EXPECT_EQ(s.c01.b, mkh::ToRgb(node(i0, j1).color).b);
      EXPECT_EQ(s.c11.g, mkh::ToRgb(node(i1, j1).color).g);
      // The sides meet: each starts where its neighbours do.
      EXPECT_PT_NEAR(s.west.p[3], s.north.p[0], 0);
      EXPECT_PT_NEAR(s.east.p[0], s.south.p[3], 0);
      if (i1 - i0 == 1 && j1 - j0 == 1) {
        const mkh::SubPatch* cell = PatchAt(exact, node(i0, j0).at);
        ASSERT_NE(cell, nullptr);
        EXPECT_TRUE(same(s.south, cell->south) && same(s.north, cell->north) && same(s.west, cell->west) &&
                    same(s.east, cell->east));
      }
      // Neighbours share their common side bit for bit.
      if (a + 2 < grid.iLines.size()) {
        const mkh::SubPatch* right = PatchAt(patches, node(i1, j0).at);
        ASSERT_NE(right, nullptr);
        EXPECT_TRUE(same(s.east, right->west));
      }
      if (b + 2 < grid.jLines.size()) {
        const mkh::SubPatch* above = PatchAt(patches, node(i0, j1).at);
        ASSERT_NE(above, nullptr);
        EXPECT_TRUE(same(s.north, above->south));
      }
    }
  // A fitted side passes through the mesh line at one third of its run.
  const mkh::SubPatch* wide = PatchAt(patches, node(0, 0).at);  // columns 0..3 at row line 0
  ASSERT_NE(wide, nullptr);
  EXPECT_PT_NEAR(mkh::CubicPoint(wide->south, 1.0 / 3), node(1, 0).at, 1e-9);
}

struct ExactCase {
  const char* name;
  mkh::View view;
  int width, height;
};

// Meshes with cells of a few pixels or more are drawn exactly: also when the
// view shows a small part of a large mesh, whose hidden patches would cost a
// great deal if they counted.
TEST(RasterPicture, RegularMeshesAreDrawnExactly) {
  mkh::Document doc;
  mkh::Mesh& mesh = doc.Append(nullptr, mkh::kMesh)->mesh;
  BentMesh(&mesh, 60, 60, Ramp);
  const ExactCase cases[] = {
      {"whole, 5 px cells", {-5, -5, 605, 605}, 305, 305},
      {"zoomed onto four cells", {200, 200, 220, 220}, 400, 400},
  };
  for (const ExactCase& c : cases) {
    const cairo_matrix_t toDevice = mkh::ViewMatrix(c.view, c.width, c.height);
    EXPECT_FALSE(mkh::PictureGrid(mesh, toDevice).Coarser(mesh)) << c.name;
    cairo_surface_t* ours = mkh::RenderDocument(doc, c.view, c.width, c.height);
    cairo_surface_t* exact = ExactPicture(mesh, c.view, c.width, c.height);
    EXPECT_EQ(MeanDifference(ours, exact), 0.0) << c.name;
    cairo_surface_destroy(ours);
    cairo_surface_destroy(exact);
  }
}

// Handles of one block of cells dragged to a far point fold those cells'
// patches: only they, and the sides they share, are drawn in; every other
// patch of the mesh is drawn as it is.
TEST(RasterWork, OnlyDegeneratePatchesAreDrawnIn) {
  mkh::Mesh mesh;
  BentMesh(&mesh, 20, 20, Ramp);
  const Pt far{-3000, -2000};
  auto inBlock = [](int i, int j) { return i >= 8 && i <= 10 && j >= 8 && j <= 10; };
  for (int j = 8; j <= 11; ++j)
    for (int i = 8; i <= 10; ++i) mesh.rows[j][i].out = mesh.rows[j][i].in = far;
  for (int i = 8; i <= 11; ++i)
    for (int j = 8; j <= 10; ++j) mesh.columns[i][j].out = mesh.columns[i][j].in = far;
  cairo_matrix_t toDevice;
  cairo_matrix_init_scale(&toDevice, 2, -2);  // 20 px cells
  const std::vector<mkh::SubPatch> before = mkh::MeshSubPatches(mesh);
  std::vector<mkh::SubPatch> after = before;
  double t = mkh::BoundRasterWork(&after, toDevice);
  EXPECT_LT(t, 1.0);
  auto same = [](const mkh::Cubic& a, const mkh::Cubic& b) {
    for (int k = 0; k < 4; ++k)
      if (a.p[k] != b.p[k]) return false;
    return true;
  };
  // Patches keep their places in the list: find each cell's by its corner.
  std::vector<size_t> at(400);
  for (size_t k = 0; k < before.size(); ++k)
    for (int j = 0; j < 20; ++j)
      for (int i = 0; i < 20; ++i)
        if (before[k].south.p[0] == mesh.vertices[mesh.Node(i, j)].at) at[size_t(j) * 20 + i] = k;
  int changed = 0;
  for (int j = 0; j < 20; ++j)
    for (int i = 0; i < 20; ++i) {
      const size_t k = at[size_t(j) * 20 + i];
      const mkh::SubPatch &was = before[k], &is = after[k];
      const bool touches = inBlock(i, j) || inBlock(i - 1, j) || inBlock(i + 1, j) || inBlock(i, j - 1) ||
                           inBlock(i, j + 1);
      const bool kept = same(was.south, is.south) && same(was.north, is.north) && same(was.west, is.west) &&
                        same(was.east, is.east);
      if (!touches) {
        EXPECT_TRUE(kept) << "cell " << i << "," << j;
      }
      if (inBlock(i, j)) {
        EXPECT_FALSE(kept) << "cell " << i << "," << j;
        // From millions of samples down to about what a straight patch costs.
        mkh::SubPatch straight = was;
        for (mkh::Cubic* c : {&straight.south, &straight.north, &straight.west, &straight.east})
          *c = mkh::Cubic{{c->p[0], mkh::Lerp(c->p[0], c->p[3], 1.0 / 3), mkh::Lerp(c->p[0], c->p[3], 2.0 / 3), c->p[3]}};
        EXPECT_GT(mkh::RasterWork(was, toDevice), 1000 * mkh::RasterWork(straight, toDevice));
        EXPECT_LE(mkh::RasterWork(is, toDevice), 4 * mkh::RasterWork(straight, toDevice)) << "cell " << i << "," << j;
      }
      changed += kept ? 0 : 1;
      // Neighbours still share their sides bit for bit.
      if (i + 1 < 20) {
        EXPECT_TRUE(same(is.east, after[at[size_t(j) * 20 + i + 1]].west));
      }
      if (j + 1 < 20) {
        EXPECT_TRUE(same(is.north, after[at[size_t(j + 1) * 20 + i]].south));
      }
    }
  EXPECT_LE(changed, 9 + 12);
}

// A PDF keeps the mesh as it is, whatever its page size: its viewer draws
// the mesh shadings at its own resolution. So the file does not shrink with
// the page, as it would if its cells were resampled for the page's pixels.
TEST(RasterPicture, PdfPagesKeepEveryPatch) {
  mkh::Document doc;
  mkh::Mesh& mesh = doc.Append(nullptr, mkh::kMesh)->mesh;
  BentMesh(&mesh, 120, 120, [](int i, int j) { return Smooth(i, j, 120); });
  std::string small, large, error;
  ASSERT_TRUE(mkh::RenderPdf(doc, {60, 0, false, {}}, {}, &small, &error)) << error;
  ASSERT_TRUE(mkh::RenderPdf(doc, {1200, 0, false, {}}, {}, &large, &error)) << error;
  EXPECT_GT(double(small.size()), 0.9 * double(large.size()));
  EXPECT_GT(small.size(), size_t(120 * 120 * 8));  // far more than a page of a few coarse cells
}

}  // namespace
