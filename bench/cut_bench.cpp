// Cutting an n x n-cell mesh in two along its middle column, through the
// suites, against the same copy done on plain arrays: node positions and
// colours, and the two handle ends of every row and column piece, copied
// into two new grids of the pieces' sizes. The source is kept (the Alt
// variant) so every iteration cuts the same mesh; the pieces are removed
// and the cut node selected again outside the timing.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_env.h"
#include "ops/topology/cut_mesh.h"

namespace {

MkColor Colour(size_t k) {
  return MkColor{kMkThreeColor, {float(k % 7) / 7, float(k % 11) / 11, float(k % 13) / 13, 0}};
}

// The environment with the coloured n x n-cell source mesh (art 0), kept
// while the size stays the same.
mkb::BenchEnv& Env(int cells) {
  return mkb::BenchEnv::For("cut/" + std::to_string(cells), [&](mkb::BenchEnv& env) {
    mkh::Art* source = env.AddMesh(cells, cells);
    for (size_t v = 1; v < source->mesh->vertices.size(); ++v) source->mesh->vertices[v].color = Colour(v);
  });
}

// Only the source's cut node selected; the pieces of the last cut gone,
// their grids freed (disposed art stays in the document's pool).
void Reset(mkb::BenchEnv& env, int n) {
  mkh::Document& doc = env.doc();
  mkh::Art* source = env.art(0);
  const std::vector<mkh::Art*> layer(doc.root.children.begin(), doc.root.children.end());
  for (mkh::Art* art : layer) {
    if (art == source || !art->alive) continue;
    doc.Dispose(art);
    art->mesh = mkh::Mesh();
  }
  doc.SetSelected(*source, false);
  source->mesh->Select(source->mesh->Node(n / 2, 0), true);
}

void BM_CutMesh_Ours(benchmark::State& state) {
  const int n = int(state.range(0));
  mkb::BenchEnv& env = Env(n);
  for (auto _ : state) {
    state.PauseTiming();
    Reset(env, n);
    state.ResumeTiming();
    benchmark::DoNotOptimize(mkp::CutMesh(128));
  }
  Reset(env, n);
  state.SetItemsProcessed(state.iterations() * int64_t(n + 1) * (n + 1));
}

// A grid on plain arrays: per node its position and colour, per row and
// column piece its two handle ends.
struct PlainGrid {
  int a = 0, b = 0;
  std::vector<MkRealPoint> at;
  std::vector<MkColor> colour;
  std::vector<MkRealPoint> rowHandles;     // 2 per row piece, [j][i]
  std::vector<MkRealPoint> columnHandles;  // 2 per column piece, [i][j]

  PlainGrid(int cellsI, int cellsJ)
      : a(cellsI),
        b(cellsJ),
        at(size_t(a + 1) * (b + 1)),
        colour(at.size()),
        rowHandles(size_t(2) * a * (b + 1)),
        columnHandles(size_t(2) * b * (a + 1)) {}
  size_t Node(int i, int j) const { return size_t(j) * (a + 1) + i; }
  size_t Row(int i, int j) const { return 2 * (size_t(j) * a + i); }
  size_t Column(int i, int j) const { return 2 * (size_t(i) * b + j); }
};

// The part of `source` from node (i0, 0) with `cells` x b cells.
PlainGrid CopyPart(const PlainGrid& source, int i0, int cells) {
  PlainGrid piece(cells, source.b);
  for (int k = 0; k <= cells; ++k) {
    for (int l = 0; l <= source.b; ++l) {
      piece.at[piece.Node(k, l)] = source.at[source.Node(i0 + k, l)];
      piece.colour[piece.Node(k, l)] = source.colour[source.Node(i0 + k, l)];
      if (k < cells)
        for (int h = 0; h < 2; ++h)
          piece.rowHandles[piece.Row(k, l) + h] = source.rowHandles[source.Row(i0 + k, l) + h];
      if (l < source.b)
        for (int h = 0; h < 2; ++h)
          piece.columnHandles[piece.Column(k, l) + h] = source.columnHandles[source.Column(i0 + k, l) + h];
    }
  }
  return piece;
}

void BM_CutMesh_Direct(benchmark::State& state) {
  const int n = int(state.range(0));
  PlainGrid source(n, n);
  for (size_t k = 0; k < source.at.size(); ++k) {
    source.at[k] = MkRealPoint{float(k % (n + 1)) * 10, float(k / (n + 1)) * 10};
    source.colour[k] = Colour(k);
  }
  for (auto _ : state) {
    PlainGrid first = CopyPart(source, 0, n / 2);
    PlainGrid second = CopyPart(source, n / 2, n - n / 2);
    benchmark::DoNotOptimize(first.at.data());
    benchmark::DoNotOptimize(second.at.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * int64_t(n + 1) * (n + 1));
}

}  // namespace

BENCHMARK(BM_CutMesh_Ours) MK_SIDES;
BENCHMARK(BM_CutMesh_Direct) MK_SIDES;
