// The mesh renderer: exact sub-patches, agreement with cairo's own mesh
// drawing, no seams at knots, vertex colours, views, and the other art.
#include <gtest/gtest.h>

#include <random>

#include "fixtures.h"
#include "io/render.h"
#include "io/render_patches.h"
#include "io/render_raster.h"
#include "support/testing.h"

namespace {

using namespace mkrender;
using mkh::Pt;

// Cairo's mesh pattern fed straight from the cells' nodes and handles.
void DrawCellsDirect(cairo_t* cr, const mkh::Mesh& m) {
  cairo_pattern_t* p = cairo_pattern_create_mesh();
  auto at = [&](int i, int j) { return m.vertices[m.Node(i, j)].at; };
  auto curve = [&](Pt a, Pt b, Pt c) { cairo_mesh_pattern_curve_to(p, a.x, a.y, b.x, b.y, c.x, c.y); };
  for (int j = 0; j < m.jSize; ++j)
    for (int i = 0; i < m.iSize; ++i) {
      const mkh::Piece &west = m.columns[i][j], &north = m.rows[j + 1][i];
      const mkh::Piece &east = m.columns[i + 1][j], &south = m.rows[j][i];
      cairo_mesh_pattern_begin_patch(p);
      cairo_mesh_pattern_move_to(p, at(i, j).x, at(i, j).y);
      curve(west.out, west.in, at(i, j + 1));
      curve(north.out, north.in, at(i + 1, j + 1));
      curve(east.in, east.out, at(i + 1, j));
      curve(south.in, south.out, at(i, j));
      int corner = 0;
      for (auto [ci, cj] : {std::pair{i, j}, {i, j + 1}, {i + 1, j + 1}, {i + 1, j}}) {
        mkh::Rgb c = mkh::ToRgb(m.vertices[m.Node(ci, cj)].color);
        cairo_mesh_pattern_set_corner_color_rgb(p, corner++, c.r, c.g, c.b);
      }
      cairo_mesh_pattern_end_patch(p);
    }
  cairo_set_source(cr, p);
  cairo_paint(cr);
  cairo_pattern_destroy(p);
}

cairo_surface_t* DirectPicture(const mkh::Mesh& mesh, const mkh::View& view, int w, int h) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(s);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_matrix_t m = mkh::ViewMatrix(view, w, h);
  cairo_set_matrix(cr, &m);
  DrawCellsDirect(cr, mesh);
  cairo_destroy(cr);
  cairo_surface_flush(s);
  return s;
}

mkh::Art* AddMesh(mkh::Document* doc) { return doc->Append(nullptr, mkh::kMesh); }

MkColor MixedKinds(int i, int j) {
  switch ((i + 2 * j) % 3) {
    case 0: return mkh::GrayColor(0.2f + 0.1f * float(i % 5));
    case 1: return mkh::CmykColor(0.1f * float(j % 8), 0.5f, 0.2f, 0.1f);
    default: return Ramp(i, j);
  }
}

TEST(MeshRender, PlainMeshMatchesCairosOwnMeshDrawing) {
  mkh::Document doc;
  mkh::Mesh& mesh = AddMesh(&doc)->mesh;
  BentMesh(&mesh, 5, 4, MixedKinds);
  mkh::View view{-5, -5, 55, 45};
  int w = 480, h = 400;
  cairo_surface_t* ours = mkh::RenderDocument(doc, view, w, h);
  cairo_surface_t* ref = DirectPicture(mesh, view, w, h);
  EXPECT_LE(MeanDifference(ours, ref), 1.0);
  // And the colours really are drawn: a node's pixel shows its colour.
  Pt node = mesh.vertices[mesh.Node(2, 2)].at;
  cairo_matrix_t m = mkh::ViewMatrix(view, w, h);
  cairo_matrix_transform_point(&m, &node.x, &node.y);
  mkh::Rgb want = mkh::ToRgb(mesh.vertices[mesh.Node(2, 2)].color);
  Pixel got = At(ours, int(node.x), int(node.y));
  EXPECT_NEAR(got.r, want.r * 255, 6);
  EXPECT_NEAR(got.g, want.g * 255, 6);
  EXPECT_NEAR(got.b, want.b * 255, 6);
  cairo_surface_destroy(ours);
  cairo_surface_destroy(ref);
}

TEST(MeshRender, KnotsLeaveNoSeamsBetweenCells) {
  mkh::Document doc;
  mkh::Mesh& mesh = AddMesh(&doc)->mesh;
  BentMesh(&mesh, 4, 3, Ramp);
  AddKnotsAndVertex(&mesh);
  ASSERT_EQ(mesh.Validate(), "");
  mkh::View view{-5, -5, 45, 35};
  int w = 500, h = 400;
  cairo_surface_t* s = mkh::RenderDocument(doc, view, w, h);
  cairo_matrix_t m = mkh::ViewMatrix(view, w, h);
  // Walk every interior piece (the shared sides of cells) and look at the
  // pixels it crosses: none may show the white background.
  int checked = 0, white = 0;
  for (int axis = mkh::kAxisI; axis <= mkh::kAxisJ; ++axis) {
    int lines = axis == mkh::kAxisI ? mesh.jSize + 1 : mesh.iSize + 1;
    int pieces = axis == mkh::kAxisI ? mesh.iSize : mesh.jSize;
    for (int line = 1; line + 1 < lines; ++line)
      for (int k = 0; k < pieces; ++k) {
        std::vector<Pt> c = mesh.PieceControls(mkh::Axis(axis), line, k);
        for (int n = 1; n < 400; ++n) {
          Pt p = mkh::ChainPoint(c, n / 400.0);
          cairo_matrix_transform_point(&m, &p.x, &p.y);
          Pixel px = At(s, int(p.x), int(p.y));
          ++checked;
          if (px.r > 240 && px.g > 240 && px.b > 240) ++white;
        }
      }
  }
  EXPECT_GT(checked, 1000);
  EXPECT_EQ(white, 0);
  cairo_surface_destroy(s);
}

TEST(MeshRender, NonNodeVertexShowsItsColourOnItsSide) {
  mkh::Document doc;
  mkh::Mesh& mesh = AddMesh(&doc)->mesh;
  BentMesh(&mesh, 4, 3, Ramp);
  AddKnotsAndVertex(&mesh);
  mkh::View view{-5, -5, 45, 35};
  int w = 500, h = 400;
  cairo_surface_t* s = mkh::RenderDocument(doc, view, w, h);
  cairo_matrix_t m = mkh::ViewMatrix(view, w, h);
  // Just above the vertex (inside cell (2, 2)) the red dominates.
  Pt at = mesh.vertices[mesh.rows[2][2].points[0].vertex].at + Pt{0, 0.3};
  cairo_matrix_transform_point(&m, &at.x, &at.y);
  Pixel px = At(s, int(at.x), int(at.y));
  EXPECT_GT(px.r, 200);
  EXPECT_LT(px.g, 60);
  cairo_surface_destroy(s);
}

// The sub-patch sides are the surface itself: iso-curves match points of the
// Coons surface, for cells with knots on any side.
TEST(CoonsCell, IsoCurvesLieOnTheSurface) {
  mkh::Mesh mesh;
  BentMesh(&mesh, 4, 3, Ramp);
  AddKnotsAndVertex(&mesh);
  std::mt19937 random(7);
  std::uniform_real_distribution<double> unit(0, 1);
  for (int j = 0; j < mesh.jSize; ++j)
    for (int i = 0; i < mesh.iSize; ++i) {
      mkh::CoonsCell cell(mesh, i, j);
      std::vector<double> us = cell.CutsU(), vs = cell.CutsV();
      for (size_t a = 0; a + 1 < us.size(); ++a)
        for (size_t b = 0; b + 1 < vs.size(); ++b) {
          double v = vs[b] + unit(random) * (vs[b + 1] - vs[b]);
          double u = us[a] + unit(random) * (us[a + 1] - us[a]);
          double t = unit(random);
          mkh::Cubic across = cell.IsoU(v, us[a], us[a + 1]);
          mkh::Cubic along = cell.IsoV(u, vs[b], vs[b + 1]);
          EXPECT_PT_NEAR(mkh::CubicPoint(across, t), cell.At(us[a] + t * (us[a + 1] - us[a]), v), 1e-9);
          EXPECT_PT_NEAR(mkh::CubicPoint(along, t), cell.At(u, vs[b] + t * (vs[b + 1] - vs[b])), 1e-9);
        }
    }
}

TEST(CoonsCell, CutsFollowKnotsAndVerticesOfOppositeSides) {
  mkh::Mesh mesh;
  BentMesh(&mesh, 4, 3, Ramp);
  AddKnotsAndVertex(&mesh);
  // Cell (1, 1): its top side (row 2, piece 1) is plain, its bottom (row 1,
  // piece 1) has a knot; its right side (column 2, piece 1) none, its left
  // (column 1, piece 1) one at 0.5.
  mkh::CoonsCell cell(mesh, 1, 1);
  EXPECT_EQ(cell.CutsU(), (std::vector<double>{0, 0.5, 1}));
  EXPECT_EQ(cell.CutsV(), (std::vector<double>{0, 0.5, 1}));
  // The vertex colour runs linearly along its side.
  mkh::CoonsCell top(mesh, 2, 1);
  mkh::Rgb mid = top.Top().ColorAt(0.5), quarter = top.Top().ColorAt(0.25);
  EXPECT_NEAR(mid.r, 0.9f, 1e-6);
  mkh::Rgb start = mkh::ToRgb(mesh.vertices[mesh.Node(2, 2)].color);
  EXPECT_NEAR(quarter.r, 0.5 * (start.r + double(0.9f)), 1e-6);
}

struct ViewCase {
  const char* name;
  mkh::RenderRequest request;
  mkh::View view;
  int width, height;
};

TEST(RenderView, ResolvesSizesAndMargins) {
  mkh::Document doc;
  mkh::Art* path = doc.Append(nullptr, mkh::kPath);
  for (Pt p : {Pt{0, 0}, Pt{100, 0}, Pt{100, 50}})
    path->path.anchors.push_back(mkh::PathAnchor{p, p, p, true, false});
  const ViewCase cases[] = {
      // Bounds 100 x 50, margin 2: a view of 104 x 54.
      {"default", {}, {-2, -2, 102, 52}, 800, 415},
      {"width only", {200, 0, false, {}}, {-2, -2, 102, 52}, 200, 104},
      {"height only", {0, 100, false, {}}, {-2, -2, 102, 52}, 193, 100},
      {"both, view widened", {100, 100, false, {}}, {-2, -27, 102, 77}, 100, 100},
      {"exact view", {300, 0, true, {10, 20, 40, 30}}, {10, 20, 40, 30}, 300, 100},
      {"exact view, both sizes", {30, 40, true, {10, 20, 40, 30}}, {10, 20, 40, 30}, 30, 40},
  };
  for (const ViewCase& c : cases) {
    mkh::View v;
    int w = 0, h = 0;
    std::string error;
    ASSERT_TRUE(mkh::ResolveView(doc, c.request, &v, &w, &h, &error)) << c.name << ": " << error;
    EXPECT_NEAR(v.x0, c.view.x0, 1e-9) << c.name;
    EXPECT_NEAR(v.y0, c.view.y0, 1e-9) << c.name;
    EXPECT_NEAR(v.x1, c.view.x1, 1e-9) << c.name;
    EXPECT_NEAR(v.y1, c.view.y1, 1e-9) << c.name;
    EXPECT_EQ(w, c.width) << c.name;
    EXPECT_EQ(h, c.height) << c.name;
  }
  mkh::Document empty;
  mkh::View v;
  int w, h;
  std::string error;
  EXPECT_FALSE(mkh::ResolveView(empty, {}, &v, &w, &h, &error));
  EXPECT_NE(error.find("--view"), std::string::npos);
}

// y up in the document, down in the picture; groups, compound holes, strokes
// and rasters land where their geometry says.
TEST(RenderArt, PlacesPathsCompoundsAndRasters) {
  mkh::Document doc;
  auto square = [](mkh::Art* art, double x0, double y0, double x1, double y1) {
    for (Pt p : {Pt{x0, y0}, Pt{x1, y0}, Pt{x1, y1}, Pt{x0, y1}})
      art->path.anchors.push_back(mkh::PathAnchor{p, p, p, true, false});
    art->path.closed = true;
  };
  mkh::Art* group = doc.Append(nullptr, mkh::kGroup);
  mkh::Art* red = doc.Append(group, mkh::kPath);
  square(red, 0, 80, 20, 100);  // top-left of the view
  red->style.fillPaint = true, red->style.fill = mkh::RgbColor(1, 0, 0), red->style.strokePaint = false;
  mkh::Art* ring = doc.Append(nullptr, mkh::kCompound);
  mkh::Art* outer = doc.Append(ring, mkh::kPath);
  mkh::Art* inner = doc.Append(ring, mkh::kPath);
  square(outer, 40, 40, 80, 80);
  square(inner, 50, 50, 70, 70);
  for (mkh::Art* p : {outer, inner})
    p->style.fillPaint = true, p->style.fill = mkh::GrayColor(1), p->style.strokePaint = false;
  mkh::Art* line = doc.Append(nullptr, mkh::kPath);
  line->path.anchors = {{Pt{0, 10}, Pt{0, 10}, Pt{0, 10}, true, false}, {Pt{100, 10}, Pt{100, 10}, Pt{100, 10}, true, false}};
  line->style.stroke = mkh::RgbColor(0, 0, 1), line->style.width = 4;
  mkh::Art* image = doc.Append(nullptr, mkh::kRaster);
  // Three rows of red, red, black, black; pixel (u, v) -> (80 + 5 u, 30 + 5 v),
  // so red covers document x 80..90 and black 90..100, y 15..30.
  image->raster->width = 4, image->raster->height = 3, image->raster->space = mkh::kSpaceCmyk;
  for (int row = 0; row < 3; ++row)
    image->raster->pixels.insert(image->raster->pixels.end(), {0, 255, 255, 0, 0, 255, 255, 0, 0, 0, 0, 255, 0, 0, 0, 255});
  double place[6] = {5, 0, 0, 5, 80, 30};
  std::copy(place, place + 6, image->raster->matrix);

  mkh::RenderRequest request{100, 100, true, {0, 0, 100, 100}};
  mkh::View view;
  int w, h;
  std::string error;
  ASSERT_TRUE(mkh::ResolveView(doc, request, &view, &w, &h, &error));
  cairo_surface_t* s = mkh::RenderDocument(doc, view, w, h);
  struct Probe {
    int x, y, r, g, b;
  };
  const Probe probes[] = {
      {10, 10, 255, 0, 0},    // the red square near the top-left
      {90, 10, 255, 255, 255},
      {45, 45, 0, 0, 0},      // ring (document 45, 55)
      {60, 40, 255, 255, 255},  // its hole (document 60, 60)
      {30, 90, 0, 0, 255},    // the stroke at document y 10
      {30, 86, 255, 255, 255},  // 4 wide: 2 each way
      {84, 77, 255, 0, 0},    // the raster's red half
      {95, 77, 0, 0, 0},      // its black half
  };
  for (const Probe& p : probes) {
    Pixel got = At(s, p.x, p.y);
    // Rasters are smoothed when scaled up, hence the tolerance.
    EXPECT_NEAR(got.r, p.r, 16) << p.x << "," << p.y;
    EXPECT_NEAR(got.g, p.g, 16) << p.x << "," << p.y;
    EXPECT_NEAR(got.b, p.b, 16) << p.x << "," << p.y;
  }
  cairo_surface_destroy(s);
}

// A clip group shows its mesh, pixel for pixel, where its shapes let it
// through and the background elsewhere; a clip group without a shape shows
// all of it.
TEST(ClipGroups, ShowTheMeshOnlyInsideTheirShapes) {
  const std::vector<Pt> star = Star({20, 15}, 15, 6.5);
  const std::vector<Pt> square{{4, 2}, {36, 2}, {36, 28}, {4, 28}};
  const std::vector<Pt> left{{-5, -5}, {21, -5}, {21, 40}, {-5, 40}};
  struct Case {
    const char* name;
    std::vector<ClipLevel> levels;
    bool shapeless = false;  // the group's first child is the mesh itself
  } cases[] = {
      {"a star", {{{star}}}},
      {"a compound square with a star hole", {{{square, star}}}},
      {"a star inside the left half", {{{left}}, {{star}}}},
      {"a clip group whose first child is no shape", {}, true},
  };
  mkh::Document whole;
  BentMesh(&*whole.Append(nullptr, mkh::kMesh)->mesh, 4, 3, Ramp);
  mkh::View view;
  int w = 320, h = 0;
  std::string error;
  ASSERT_TRUE(mkh::ResolveView(whole, {w, 0, false, {}}, &view, &w, &h, &error)) << error;
  cairo_surface_t* unclipped = mkh::RenderDocument(whole, view, w, h);
  const double pixel = view.Width() / w;
  for (const Case& c : cases) {
    mkh::Document doc;
    mkh::Art* group = c.shapeless ? doc.Append(nullptr, mkh::kGroup) : NestClips(&doc, c.levels);
    group->clip = true;
    BentMesh(&*doc.Append(group, mkh::kMesh)->mesh, 4, 3, Ramp);
    mkh::Look transparent;
    transparent.transparent = true;
    cairo_surface_t* ours = mkh::RenderDocument(doc, view, w, h);
    cairo_surface_t* alpha = mkh::RenderDocument(doc, view, w, h, transparent);
    int inside = 0, outside = 0, wrong = 0, partial = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const Pt p{view.x0 + (x + 0.5) * pixel, view.y1 - (y + 0.5) * pixel};
        bool in = true, near = false;
        for (const ClipLevel& level : c.levels) {
          in = in && level.Inside(p);
          near = near || level.Distance(p) < 1.5 * pixel;
        }
        const Pixel a = At(alpha, x, y);
        if (near) {
          partial += a.a > 0 && a.a < 255;
          continue;
        }
        const Pixel got = At(ours, x, y), want = in ? At(unclipped, x, y) : Pixel{255, 255, 255, 255};
        (in ? inside : outside)++;
        wrong += std::abs(got.r - want.r) > 1 || std::abs(got.g - want.g) > 1 || std::abs(got.b - want.b) > 1 ||
                 (!in && a.a != 0);
      }
    EXPECT_EQ(wrong, 0) << c.name << ": of " << inside << " pixels inside and " << outside << " outside";
    EXPECT_GT(inside, 1000) << c.name;
    if (!c.levels.empty()) {
      EXPECT_GT(outside, 1000) << c.name;
      EXPECT_GT(partial, 50) << c.name << ": the clipped edge is antialiased";
    }
    cairo_surface_destroy(ours);
    cairo_surface_destroy(alpha);
  }
  cairo_surface_destroy(unclipped);
}

}  // namespace

namespace {

// Handles far from their nodes fold every patch onto a sliver that costs the
// mesh rasteriser as much as a patch over the whole picture: such a mesh is
// drawn with its handles drawn towards their chords until the work fits; a
// regular one is left exactly as it is.
TEST(RasterWork, DegenerateHandlesAreBoundedAndRegularMeshesUntouched) {
  auto grid = [](mkh::Mesh* m, int n, bool degenerate) {
    m->InitGrid(n, n);
    if (!degenerate) return;
    for (auto* lines : {&m->rows, &m->columns})
      for (auto& line : *lines)
        for (mkh::Piece& p : line) p.out = p.in = Pt{0, 0};
  };
  cairo_matrix_t toDevice;
  cairo_matrix_init_scale(&toDevice, 0.2, -0.2);  // 40 x 40 cells of 10 units on 80 px
  const double pixels = 80.0 * 80.0;
  const double kBudgetPerPixel = 8, kBudgetPerPatch = 256;  // as render.cpp says

  mkh::Mesh regular;
  grid(&regular, 40, false);
  std::vector<mkh::SubPatch> patches = mkh::MeshSubPatches(regular);
  const std::vector<mkh::SubPatch> before = patches;
  EXPECT_EQ(mkh::BoundRasterWork(&patches, toDevice), 1.0);
  for (size_t k = 0; k < patches.size(); ++k) EXPECT_PT_NEAR(patches[k].south.p[1], before[k].south.p[1], 0);

  mkh::Mesh folded;
  grid(&folded, 40, true);
  patches = mkh::MeshSubPatches(folded);
  double t = mkh::BoundRasterWork(&patches, toDevice);
  EXPECT_GT(t, 0.0);
  EXPECT_LT(t, 1.0);
  // The work left is within the budget, measured as the rasteriser pays it.
  double work = 0;
  auto length = [&](const mkh::Cubic& c) {
    double l = 0;
    for (int k = 0; k < 3; ++k) l += 0.2 * mkh::Length(c.p[k + 1] - c.p[k]);
    return l;
  };
  for (const mkh::SubPatch& s : patches)
    work += (std::max(length(s.south), length(s.north)) + 1) * (std::max(length(s.west), length(s.east)) + 1);
  EXPECT_LE(work, kBudgetPerPixel * pixels + kBudgetPerPatch * double(patches.size()) + 1e-6);
  // Neighbouring cells still share their sides bit for bit: no seam.
  for (int j = 0; j < 40; ++j)
    for (int i = 0; i + 1 < 40; ++i) {
      const mkh::SubPatch &a = patches[size_t(j) * 40 + i], &b = patches[size_t(j) * 40 + i + 1];
      for (int k = 0; k < 4; ++k) EXPECT_PT_NEAR(a.east.p[k], b.west.p[k], 0);
    }
}

}  // namespace
