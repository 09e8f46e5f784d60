// The selection shift and the region selection through the host's suites,
// on n x n meshes, beside the same work done on plain arrays of selection
// flags. The driver prints the ratio of each BM_X_Ours/N to
// BM_X_Direct/N.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "bench_env.h"
#include "ops/selection/select_region_vertices.h"
#include "ops/selection/shift_selection.h"

namespace {

// Node flags indexed j * (n + 1) + i.
struct Flags {
  int n;
  std::vector<char> on;
  explicit Flags(int size) : n(size), on(size_t(size + 1) * (size + 1), 0) {}
  char& At(int i, int j) { return on[size_t(j) * (n + 1) + i]; }
};

// Every third node of each row, shifted row by row, so the carried state
// changes along every line.
void SelectEveryThird(int n, std::vector<std::pair<int, int>>* nodes) {
  for (int j = 0; j <= n; ++j)
    for (int i = j % 3; i <= n; i += 3) nodes->push_back({i, j});
}

void BM_ShiftSelection_Ours(benchmark::State& state) {
  const int n = int(state.range(0));
  mkb::BenchEnv env;
  mkh::Mesh& m = env.AddMesh(n, n)->mesh;
  std::vector<std::pair<int, int>> nodes;
  SelectEveryThird(n, &nodes);
  for (auto [i, j] : nodes) m.Select(m.Node(i, j), true);
  for (auto _ : state) benchmark::DoNotOptimize(mkp::ShiftSelection(1, 0));
  state.SetItemsProcessed(state.iterations() * int64_t(n + 1) * (n + 1));
}

void BM_ShiftSelection_Direct(benchmark::State& state) {
  const int n = int(state.range(0));
  Flags flags(n);
  std::vector<std::pair<int, int>> nodes;
  SelectEveryThird(n, &nodes);
  for (auto [i, j] : nodes) flags.At(i, j) = 1;
  for (auto _ : state) {
    for (int j = 0; j <= n; ++j) {
      char carried = flags.At(n, j);
      for (int i = 0; i <= n; ++i) std::swap(carried, flags.At(i, j));
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * int64_t(n + 1) * (n + 1));
}

// Two nodes near opposite corners span nearly the whole grid.
void BM_SelectRegionVertices_Ours(benchmark::State& state) {
  const int n = int(state.range(0));
  mkb::BenchEnv env;
  mkh::Mesh& m = env.AddMesh(n, n)->mesh;
  m.Select(m.Node(1, 1), true);
  m.Select(m.Node(n - 1, n - 1), true);
  for (auto _ : state) benchmark::DoNotOptimize(mkp::SelectRegionVertices(0));
  state.SetItemsProcessed(state.iterations() * int64_t(n + 1) * (n + 1));
}

// The same result on flags: the box of the selected nodes found in one pass
// in memory order, everything outside the box cleared and the box selected,
// row by row.
void BM_SelectRegionVertices_Direct(benchmark::State& state) {
  const int n = int(state.range(0));
  Flags flags(n);
  flags.At(1, 1) = flags.At(n - 1, n - 1) = 1;
  for (auto _ : state) {
    int iMin = n, iMax = 0, jMin = n, jMax = 0;
    auto widen = [&](int i, int j) {
      iMin = std::min(iMin, i), iMax = std::max(iMax, i);
      jMin = std::min(jMin, j), jMax = std::max(jMax, j);
    };
    for (int j = 0; j <= n; ++j)
      for (int i = 0; i <= n; ++i)
        if (flags.At(i, j)) widen(i, j);
    for (int j = 0; j <= n; ++j) {
      char* row = &flags.At(0, j);
      const bool inside = j >= jMin && j <= jMax;
      std::fill(row, row + (inside ? iMin : n + 1), 0);
      if (!inside) continue;
      std::fill(row + iMin, row + iMax + 1, 1);
      std::fill(row + iMax + 1, row + n + 1, 0);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * int64_t(n + 1) * (n + 1));
}

BENCHMARK(BM_ShiftSelection_Ours) MK_SIDES;
BENCHMARK(BM_ShiftSelection_Direct) MK_SIDES;
BENCHMARK(BM_SelectRegionVertices_Ours) MK_SIDES;
BENCHMARK(BM_SelectRegionVertices_Direct) MK_SIDES;

}  // namespace
