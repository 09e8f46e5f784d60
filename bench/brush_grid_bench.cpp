// Reading a brush grid back into a mesh through the suites against the same
// work on plain arrays: every line path shapes one segment (straight pieces
// get their handle ends on the chord, inner anchors become knots) and every
// cell path colours one node. The brush grid of an n x n mesh is made once;
// each iteration builds a new mesh from it, removed outside the timing.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_env.h"
#include "ops/visual/brush_grid.h"

namespace {

// The environment holding the brush grid of an n x n mesh, the grid alone.
mkb::BenchEnv& BrushGridEnv(int n) {
  return mkb::BenchEnv::For("brush_grid/" + std::to_string(n), [n](mkb::BenchEnv& e) {
    mkh::Art* mesh = e.AddMesh(n, n);
    e.doc().SetSelected(*mesh, true);
    mkp::CreateBrushGrid(0);
  });
}

void BM_MeshFromBrushGrid_Ours(benchmark::State& state) {
  const int n = int(state.range(0));
  mkh::Document& doc = BrushGridEnv(n).doc();
  mkh::Art* grid = doc.root.children.at(0);
  for (auto _ : state) {
    mkp::BuildMeshFromBrushGrid(reinterpret_cast<MkArtHandle>(grid), n, n);
    state.PauseTiming();
    doc.Dispose(doc.root.children.at(0));
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * n * n);
}

struct P {
  float h, v;
};
struct Anchor {
  P p, in, out;
};
struct Colour {
  int kind;
  float c[4];
};
struct Cell {
  bool fill, stroke;
  Colour fillColour, strokeColour;
};

bool Equal(P a, P b) { return a.h == b.h && a.v == b.v; }
// b + t (a - b), as the host's interpolation.
P Interpolate(P a, P b, float t) { return {b.h + t * (a.h - b.h), b.v + t * (a.v - b.v)}; }

// The segments' controls and the nodes' colours from the lines and cells.
void BuildDirect(const std::vector<std::vector<Anchor>>& lines, const std::vector<Cell>& cells,
                 std::vector<std::vector<P>>* controls, std::vector<Colour>* colours) {
  for (size_t s = 0; s < lines.size(); ++s) {
    std::vector<Anchor> a = lines[s];
    for (size_t k = 1; k < a.size(); ++k) {
      if (Equal(a[k].in, a[k].p) && Equal(a[k - 1].out, a[k - 1].p)) {
        a[k].in = Interpolate(a[k - 1].p, a[k].p, 1.0f / 3);
        a[k - 1].out = Interpolate(a[k].p, a[k - 1].p, 1.0f / 3);
      }
    }
    std::vector<P>& c = (*controls)[s];
    c.assign(3 * a.size() - 2, P{});
    for (size_t e = 0; e < a.size(); ++e) {
      if (e > 0) c[3 * e - 1] = a[e].in;
      c[3 * e] = a[e].p;
      if (e + 1 < a.size()) c[3 * e + 1] = a[e].out;
    }
  }
  for (size_t k = 0; k < cells.size(); ++k) {
    const Cell& cell = cells[k];
    if (cell.fill && cell.stroke) continue;
    (*colours)[k] = cell.fill ? cell.fillColour : cell.stroke ? cell.strokeColour : Colour{5, {0.8f, 0.8f, 0.8f, 0}};
  }
}

void BM_MeshFromBrushGrid_Direct(benchmark::State& state) {
  const int n = int(state.range(0));
  const mkh::Art* grid = BrushGridEnv(n).doc().root.children.at(0);
  std::vector<std::vector<Anchor>> lines;
  for (const mkh::Art* path : grid->children.at(2)->children) {
    std::vector<Anchor> anchors;
    for (const mkh::PathAnchor& a : path->path.anchors)
      anchors.push_back({{float(a.at.x), float(a.at.y)}, {float(a.in.x), float(a.in.y)}, {float(a.out.x), float(a.out.y)}});
    lines.push_back(anchors);
  }
  std::vector<Cell> cells;
  for (const mkh::Art* path : grid->children.at(3)->children) {
    const MkColor& f = path->style.fill;
    const MkColor& s = path->style.stroke;
    cells.push_back({path->style.fillPaint, path->style.strokePaint, {f.kind, {f.c[0], f.c[1], f.c[2], f.c[3]}},
                     {s.kind, {s.c[0], s.c[1], s.c[2], s.c[3]}}});
  }
  std::vector<std::vector<P>> controls(lines.size());
  std::vector<Colour> colours(cells.size());
  for (auto _ : state) {
    BuildDirect(lines, cells, &controls, &colours);
    benchmark::DoNotOptimize(controls.data());
    benchmark::DoNotOptimize(colours.data());
  }
  state.SetItemsProcessed(state.iterations() * n * n);
}

// 64^2 and 256^2 only: making the brush grid of a 1024^2 mesh (the set-up,
// create-brush-grid) inserts and deletes 2 x 1024 grid lines one by one, each
// a pass over the whole mesh, and takes far longer than the whole run may.
BENCHMARK(BM_MeshFromBrushGrid_Ours)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeshFromBrushGrid_Direct)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond);

}  // namespace
