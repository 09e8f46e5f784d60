// Cutting an n x n-cell mesh in two along its middle column, through the
// suites, against the same copy done on plain arrays: node positions and
// colours, and the two handle ends of every row and column piece, copied
// into two new grids of the pieces' sizes. The source is kept (the Alt
// variant) so every iteration cuts the same mesh; the pieces are removed
// and the cut node selected again outside the timing.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "document.h"
#include "frame/frame.h"
#include "ops/topology/cut_mesh.h"
#include "suites/host.h"

namespace {

MkColor Colour(size_t k) {
  return MkColor{kMkThreeColor, {float(k % 7) / 7, float(k % 11) / 11, float(k % 13) / 13, 0}};
}

// A document with one n x n-cell mesh, a host over it and the plug-in's
// suites bound. One host is current at a time, so only the latest is kept,
// and the last is left to the end of the process (unbinding from an exit
// handler could run after the host's statics are gone).
struct CutBench {
  mkh::Document doc;
  std::unique_ptr<mkh::Host> host;
  mkh::Art* source = nullptr;
  int n = 0;

  explicit CutBench(int cells) : n(cells) {
    host = std::make_unique<mkh::Host>(&doc);
    doc.Create(mkh::kMesh, kMkPlaceAboveAll, nullptr, &source);
    source->mesh.InitGrid(n, n);
    for (size_t v = 1; v < source->mesh.vertices.size(); ++v) source->mesh.vertices[v].color = Colour(v);
    mkp::BindSuites(host->Basic());
  }
  ~CutBench() { mkp::UnbindSuites(host->Basic()); }

  static CutBench& For(int cells) {
    static CutBench* current = nullptr;
    if (!current || current->n != cells) {
      delete current;
      current = new CutBench(cells);
    }
    return *current;
  }

  // Only the source's cut node selected; the pieces of the last cut gone,
  // their grids freed (disposed art stays in the document's pool).
  void Reset() {
    const std::vector<mkh::Art*> layer(doc.root.children.begin(), doc.root.children.end());
    for (mkh::Art* art : layer) {
      if (art == source || !art->alive) continue;
      doc.Dispose(art);
      art->mesh = mkh::Mesh();
    }
    doc.SetSelected(*source, false);
    source->mesh.Select(source->mesh.Node(n / 2, 0), true);
  }
};

void BM_CutMesh_Ours(benchmark::State& state) {
  CutBench& b = CutBench::For(int(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    b.Reset();
    state.ResumeTiming();
    benchmark::DoNotOptimize(mkp::CutMesh(128));
  }
  b.Reset();
  state.SetItemsProcessed(state.iterations() * int64_t(b.n + 1) * (b.n + 1));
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

BENCHMARK(BM_CutMesh_Ours)->Arg(16)->Arg(256)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CutMesh_Direct)->Arg(16)->Arg(256)->Unit(benchmark::kMillisecond);
