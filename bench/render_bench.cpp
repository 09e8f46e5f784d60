// Rendering meshes at 2000 px wide: our renderer (exact Coons sub-patches fed
// to cairo's mesh pattern, whole picture) against cairo's mesh pattern fed
// the same bilinear patches straight from the nodes and handles. The driver
// prints the ratio of each BM_Render_Ours/N to BM_Render_Cairo/N.
//
// RenderDegenerate: a 100 x 100 mesh with every handle end at the origin, a
// valid mesh whose patches fold onto long slivers, against the regular
// 100 x 100 mesh at the same picture width (the benchmark's argument, in
// pixels): the ratio is what the degenerate handles cost.
#include <benchmark/benchmark.h>

#include <cairo.h>

#include <cmath>

#include "document.h"
#include "io/render.h"
#include "sides.h"

namespace {

constexpr int kPictureWidth = 2000;

// An n x n mesh with bent sides and coloured nodes; no knots, no vertices.
void BuildMesh(mkh::Mesh* mesh, int n) {
  mesh->InitGrid(n, n);
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i) {
      mkh::Vertex& v = mesh->vertices[mesh->Node(i, j)];
      v.color = mkh::RgbColor(float(i) / n, float(j) / n, 0.5f + 0.5f * std::sin(float(i + j)));
    }
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i < n; ++i) mesh->rows[j][i].out.y += 2 * std::sin(0.7 * i + j);
  for (int i = 0; i <= n; ++i)
    for (int j = 0; j < n; ++j) mesh->columns[i][j].in.x += 2 * std::cos(0.5 * j + i);
}

// A 100 x 100 grid of 10-unit cells, plain or with every handle end at the
// origin, pictured `width` pixels wide.
struct GridScene {
  mkh::Document doc;
  mkh::View view;
  int width = 0, height = 0;
  GridScene(int pixels, bool degenerate) {
    mkh::Mesh& mesh = doc.Append(nullptr, mkh::kMesh)->mesh;
    mesh.InitGrid(100, 100);
    for (int j = 0; j <= 100; ++j)
      for (int i = 0; i <= 100; ++i)
        mesh.vertices[mesh.Node(i, j)].color = mkh::RgbColor(float(i) / 100, float(j) / 100, 0.5f);
    if (degenerate)
      for (auto* lines : {&mesh.rows, &mesh.columns})
        for (auto& line : *lines)
          for (mkh::Piece& p : line) p.out = p.in = mkh::Pt{0, 0};
    std::string error;
    mkh::ResolveView(doc, {pixels, 0, false, {}}, &view, &width, &height, &error);
  }
};

void RenderGrid(benchmark::State& state, bool degenerate) {
  GridScene scene(int(state.range(0)), degenerate);
  for (auto _ : state) {
    cairo_surface_t* s = mkh::RenderDocument(scene.doc, scene.view, scene.width, scene.height);
    benchmark::DoNotOptimize(cairo_image_surface_get_data(s));
    cairo_surface_destroy(s);
  }
}

void BM_RenderDegenerate_Ours(benchmark::State& state) { RenderGrid(state, true); }
void BM_RenderDegenerate_Regular(benchmark::State& state) { RenderGrid(state, false); }

BENCHMARK(BM_RenderDegenerate_Ours)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderDegenerate_Regular)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

struct Scene {
  mkh::Document doc;
  mkh::View view;
  int width = 0, height = 0;
  explicit Scene(int n) {
    BuildMesh(&*doc.Append(nullptr, mkh::kMesh)->mesh, n);
    std::string error;
    mkh::ResolveView(doc, {kPictureWidth, 0, false, {}}, &view, &width, &height, &error);
  }
  const mkh::Mesh& Mesh() const { return doc.root.children[0]->mesh; }
};

void BM_Render_Ours(benchmark::State& state) {
  Scene scene(int(state.range(0)));
  for (auto _ : state) {
    cairo_surface_t* s = mkh::RenderDocument(scene.doc, scene.view, scene.width, scene.height);
    benchmark::DoNotOptimize(cairo_image_surface_get_data(s));
    cairo_surface_destroy(s);
  }
}

// The same picture with cairo alone: white page, one patch per cell from the
// nodes and handles.
void BM_Render_Cairo(benchmark::State& state) {
  Scene scene(int(state.range(0)));
  const mkh::Mesh& m = scene.Mesh();
  for (auto _ : state) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, scene.width, scene.height);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_matrix_t matrix = mkh::ViewMatrix(scene.view, scene.width, scene.height);
    cairo_set_matrix(cr, &matrix);
    cairo_pattern_t* p = cairo_pattern_create_mesh();
    auto at = [&](int i, int j) { return m.vertices[m.Node(i, j)].at; };
    auto curve = [&](mkh::Pt a, mkh::Pt b, mkh::Pt c) { cairo_mesh_pattern_curve_to(p, a.x, a.y, b.x, b.y, c.x, c.y); };
    for (int j = 0; j < m.jSize; ++j)
      for (int i = 0; i < m.iSize; ++i) {
        cairo_mesh_pattern_begin_patch(p);
        cairo_mesh_pattern_move_to(p, at(i, j).x, at(i, j).y);
        curve(m.columns[i][j].out, m.columns[i][j].in, at(i, j + 1));
        curve(m.rows[j + 1][i].out, m.rows[j + 1][i].in, at(i + 1, j + 1));
        curve(m.columns[i + 1][j].in, m.columns[i + 1][j].out, at(i + 1, j));
        curve(m.rows[j][i].in, m.rows[j][i].out, at(i, j));
        int corner = 0;
        for (auto [ci, cj] : {std::pair{i, j}, {i, j + 1}, {i + 1, j + 1}, {i + 1, j}}) {
          const MkColor& c = m.vertices[m.Node(ci, cj)].color;
          cairo_mesh_pattern_set_corner_color_rgb(p, corner++, c.c[0], c.c[1], c.c[2]);
        }
        cairo_mesh_pattern_end_patch(p);
      }
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    benchmark::DoNotOptimize(cairo_image_surface_get_data(s));
    cairo_surface_destroy(s);
  }
}

// The same mesh inside a clip group of a five-pointed star as wide as the
// mesh, over the same view: against BM_Render_Ours, the cost of the clip
// (the patches outside the star's box are left out, the rest are drawn
// through the clip's mask).
struct ClippedScene : Scene {
  explicit ClippedScene(int n) : Scene(n) {
    mkh::Art* mesh = doc.root.children[0];
    doc.root.children.clear();
    mkh::Art* group = doc.Append(nullptr, mkh::kGroup);
    group->clip = true;
    mkh::Art* star = doc.Append(group, mkh::kPath);
    const double c = 5.0 * n;
    for (int k = 0; k < 10; ++k) {
      const double angle = M_PI / 2 + k * M_PI / 5, r = k % 2 ? 0.4 * c : c;
      const mkh::Pt p{c + r * std::cos(angle), c + r * std::sin(angle)};
      star->path.anchors.push_back(mkh::PathAnchor{p, p, p, true, false});
    }
    star->path.closed = true;
    group->children.push_back(mesh);
    mesh->parent = group;
  }
};

void BM_RenderClipped_Ours(benchmark::State& state) {
  ClippedScene scene(int(state.range(0)));
  for (auto _ : state) {
    cairo_surface_t* s = mkh::RenderDocument(scene.doc, scene.view, scene.width, scene.height);
    benchmark::DoNotOptimize(cairo_image_surface_get_data(s));
    cairo_surface_destroy(s);
  }
}

BENCHMARK(BM_Render_Ours) MK_SIDES;
BENCHMARK(BM_Render_Cairo) MK_SIDES;
BENCHMARK(BM_RenderClipped_Ours) MK_SIDES;

}  // namespace
