// The colour operations through the suites against the same work on plain
// arrays of colours and selection flags. Each runs on a wholly selected
// n x n-cell mesh (the selection box is the grid, no scan), which every
// operation but the pattern fill leaves wholly selected, so each iteration
// does the full work again. The fill starts each iteration from a 4 x 4-node
// tile at (1, 1), so it also pays for the selection-box scan.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "bench_env.h"
#include "ops/colour/clone_mesh_colours.h"
#include "ops/colour/fill_mesh_with_pattern.h"
#include "ops/colour/mirror_mesh_colours.h"
#include "ops/colour/propagate_mesh_colours.h"
#include "ops/colour/rotate_mesh_colours.h"
#include "ops/colour/shift_mesh_colours.h"

namespace {

MkColor Colour(size_t k) { return MkColor{kMkThreeColor, {float(k % 7) / 7, float(k % 11) / 11, float(k % 13) / 13, 0}}; }

// The environment with `count` wholly selected n x n-cell meshes (art 0 to
// count - 1), kept while the shape stays the same.
mkb::BenchEnv& Env(int cells, int count = 1) {
  const std::string key = "colour/" + std::to_string(cells) + "/" + std::to_string(count);
  return mkb::BenchEnv::For(key, [&](mkb::BenchEnv& env) {
    for (int k = 0; k < count; ++k) {
      mkh::Art* art = env.AddMesh(cells, cells);
      for (size_t v = 1; v < art->mesh->vertices.size(); ++v) art->mesh->vertices[v].color = Colour(v);
      env.doc().SetSelected(*art, true);
    }
  });
}

// One mesh's node colours and selection flags, node (i, j) at j (n + 1) + i.
struct Arrays {
  int n;
  std::vector<MkColor> colours;
  std::vector<uint8_t> selected;
  explicit Arrays(int cells) : n(cells), colours(size_t(cells + 1) * (cells + 1)), selected(colours.size(), 1) {
    for (size_t k = 0; k < colours.size(); ++k) colours[k] = Colour(k);
  }
  size_t At(int i, int j) const { return size_t(j) * (n + 1) + i; }
};

int64_t Nodes(int n) { return int64_t(n + 1) * (n + 1); }

template <class Op>
void RunOurs(benchmark::State& state, Op op, int count = 1) {
  const int n = int(state.range(0));
  Env(n, count);
  for (auto _ : state) benchmark::DoNotOptimize(op());
  state.SetItemsProcessed(state.iterations() * Nodes(n));
}

template <class Work>
void RunDirect(benchmark::State& state, Work work) {
  Arrays a(int(state.range(0)));
  for (auto _ : state) {
    work(a);
    benchmark::DoNotOptimize(a.colours.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * Nodes(a.n));
}

// --- shift along I ----------------------------------------------------------

void BM_ShiftColours_Ours(benchmark::State& state) { RunOurs(state, [] { return mkp::ShiftMeshColours(1, 0); }); }

void BM_ShiftColours_Direct(benchmark::State& state) {
  RunDirect(state, [](Arrays& a) {
    for (int j = 0; j <= a.n; ++j) {
      if (!a.selected[a.At(0, j)]) continue;
      MkColor carry = a.colours[a.At(a.n, j)];
      for (int i = 0; i <= a.n; ++i) {
        a.selected[a.At(i, j)] = 1;
        std::swap(carry, a.colours[a.At(i, j)]);
      }
    }
  });
}

// --- mirror along I -----------------------------------------------------------

void BM_MirrorColours_Ours(benchmark::State& state) { RunOurs(state, [] { return mkp::MirrorMeshColours(1); }); }

void BM_MirrorColours_Direct(benchmark::State& state) {
  RunDirect(state, [](Arrays& a) {
    for (int j = 0; j <= a.n; ++j)
      for (int t = 0; t <= (a.n - 1) / 2; ++t) {
        const size_t p = a.At(t, j), q = a.At(a.n - t, j);
        if (a.selected[p] && a.selected[q]) std::swap(a.colours[p], a.colours[q]);
        else a.selected[p] = a.selected[q] = 0;
      }
  });
}

// --- quarter turn -----------------------------------------------------------------

void BM_RotateColours_Ours(benchmark::State& state) { RunOurs(state, [] { return mkp::RotateMeshColours(1); }); }

void BM_RotateColours_Direct(benchmark::State& state) {
  RunDirect(state, [](Arrays& a) {
    const int n = a.n;
    for (uint8_t& s : a.selected) s = 1;
    for (int b = 0; b <= (n - 1) / 2; ++b)
      for (int c = 0; c <= n / 2; ++c) {
        const size_t k[4] = {a.At(c, b), a.At(n - b, c), a.At(n - c, n - b), a.At(b, n - c)};
        const MkColor first = a.colours[k[0]];
        for (int m = 0; m < 3; ++m) a.colours[k[m]] = a.colours[k[m + 1]];
        a.colours[k[3]] = first;
      }
  });
}

// --- propagation along I ----------------------------------------------------------

void BM_PropagateColours_Ours(benchmark::State& state) {
  RunOurs(state, [] { return mkp::PropagateMeshColours(1, 0); });
}

void BM_PropagateColours_Direct(benchmark::State& state) {
  RunDirect(state, [](Arrays& a) {
    for (int j = 0; j <= a.n; ++j) {
      const bool on = a.selected[a.At(0, j)];
      const MkColor colour = a.colours[a.At(0, j)];
      for (int i = 0; i <= a.n; ++i) {
        a.selected[a.At(i, j)] = on;
        if (on) a.colours[a.At(i, j)] = colour;
      }
    }
  });
}

// --- pattern fill from a 4 x 4-node tile -------------------------------------------

void BM_PatternFill_Ours(benchmark::State& state) {
  const int n = int(state.range(0));
  mkb::BenchEnv& env = Env(n);
  mkh::Mesh& m = env.art(0)->mesh;
  for (auto _ : state) {
    state.PauseTiming();
    m.SelectAll(false);
    m.Select(m.Node(1, 1), true);
    m.Select(m.Node(4, 4), true);
    state.ResumeTiming();
    benchmark::DoNotOptimize(mkp::FillMeshWithPattern(0, 0));
  }
  env.doc().SetSelected(*env.art(0), true);
  state.SetItemsProcessed(state.iterations() * Nodes(n));
}

void BM_PatternFill_Direct(benchmark::State& state) {
  Arrays a(int(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    for (uint8_t& s : a.selected) s = 0;
    a.selected[a.At(1, 1)] = a.selected[a.At(4, 4)] = 1;
    state.ResumeTiming();
    // The box in one pass in memory order, then every row filled from its
    // tile row, the tile column carried along instead of a division per node.
    int iMin = a.n, iMax = 0, jMin = a.n, jMax = 0;
    for (int j = 0; j <= a.n; ++j)
      for (int i = 0; i <= a.n; ++i)
        if (a.selected[a.At(i, j)]) {
          iMin = std::min(iMin, i), iMax = std::max(iMax, i);
          jMin = std::min(jMin, j), jMax = j;
        }
    const int wI = iMax - iMin + 1, wJ = jMax - jMin + 1;
    const int i0 = (wI - iMin % wI) % wI, j0 = (wJ - jMin % wJ) % wJ;  // tile offsets of node 0
    for (int j = 0, tj = j0; j <= a.n; ++j, tj = tj + 1 == wJ ? 0 : tj + 1) {
      const MkColor* tile = &a.colours[a.At(iMin, jMin + tj)];
      MkColor* row = &a.colours[a.At(0, j)];
      if (j >= jMin && j <= jMax) {  // the tile's own rows: copy around the tile
        for (int i = 0, ti = i0; i <= a.n; ++i, ti = ti + 1 == wI ? 0 : ti + 1)
          if (i < iMin || i > iMax) row[i] = tile[ti];
      } else {
        for (int i = 0, ti = i0; i <= a.n; ++i, ti = ti + 1 == wI ? 0 : ti + 1) row[i] = tile[ti];
      }
    }
    std::fill(a.selected.begin(), a.selected.end(), 1);
    benchmark::DoNotOptimize(a.colours.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * Nodes(a.n));
}

// --- cloning between two whole meshes -------------------------------------------------

void BM_CloneColours_Ours(benchmark::State& state) {
  RunOurs(state, [] { return mkp::CloneMeshColours(0, 0); }, 2);
}

void BM_CloneColours_Direct(benchmark::State& state) {
  Arrays from(int(state.range(0))), onto(int(state.range(0)));
  for (auto _ : state) {
    // The block is both whole grids: one copy in memory order, both selected.
    std::copy(from.colours.begin(), from.colours.end(), onto.colours.begin());
    std::fill(from.selected.begin(), from.selected.end(), 1);
    std::fill(onto.selected.begin(), onto.selected.end(), 1);
    benchmark::DoNotOptimize(onto.colours.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * Nodes(from.n));
}

BENCHMARK(BM_ShiftColours_Ours) MK_SIDES;
BENCHMARK(BM_ShiftColours_Direct) MK_SIDES;
BENCHMARK(BM_MirrorColours_Ours) MK_SIDES;
BENCHMARK(BM_MirrorColours_Direct) MK_SIDES;
BENCHMARK(BM_RotateColours_Ours) MK_SIDES;
BENCHMARK(BM_RotateColours_Direct) MK_SIDES;
BENCHMARK(BM_PropagateColours_Ours) MK_SIDES;
BENCHMARK(BM_PropagateColours_Direct) MK_SIDES;
BENCHMARK(BM_PatternFill_Ours) MK_SIDES;
BENCHMARK(BM_PatternFill_Direct) MK_SIDES;
BENCHMARK(BM_CloneColours_Ours) MK_SIDES;
BENCHMARK(BM_CloneColours_Direct) MK_SIDES;

}  // namespace
