// The shared steps through the suites against the same work on plain arrays:
// the selection box (one node query and one selection test per node) and the
// node/vertex selection filter (a walk over every vertex).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_env.h"
#include "mesh/art_lookup.h"
#include "mesh/mesh_start.h"
#include "ops/selection/filter_node_selection.h"

namespace {

// The one n x n-cell mesh of the environment kept while the size stays the same.
mkh::Art* Mesh(int cells) {
  return mkb::BenchEnv::For("scaffold/" + std::to_string(cells), [&](mkb::BenchEnv& env) {
           env.AddMesh(cells, cells);
         }).art(0);
}

// Every other node of every other row selected: the box is nearly the whole
// grid, and the scan cannot take the whole-selection shortcut.
void SelectSparse(mkh::Mesh& m) {
  m.SelectAll(false);
  for (int j = 0; j <= m.jSize; j += 2)
    for (int i = 0; i <= m.iSize; i += 2) m.Select(m.Node(i, j), true);
}

// The same mesh selection as plain arrays.
struct Arrays {
  int n;
  std::vector<uint8_t> selected, isNode;
  explicit Arrays(int cells) : n(cells), selected(size_t(cells + 1) * (cells + 1)), isNode(selected.size(), 1) {
    for (int j = 0; j <= n; j += 2)
      for (int i = 0; i <= n; i += 2) selected[size_t(j) * (n + 1) + i] = 1;
  }
};

void BM_SelectionBox_Ours(benchmark::State& state) {
  const int n = int(state.range(0));
  mkh::Art* art = Mesh(n);
  SelectSparse(art->mesh);
  MkArtHandle mesh = reinterpret_cast<MkArtHandle>(art);
  for (auto _ : state) {
    mkp::MeshStart start(mesh);
    mkp::SelectionBox box = mkp::ComputeSelectionBox(mesh, start);
    benchmark::DoNotOptimize(box);
  }
  state.SetItemsProcessed(state.iterations() * (n + 1) * (n + 1));
}

void BM_SelectionBox_Direct(benchmark::State& state) {
  Arrays a(int(state.range(0)));
  for (auto _ : state) {
    // One pass in memory order: rows of nodes.
    int iMin = a.n, iMax = 0, jMin = a.n, jMax = 0;
    const uint8_t* row = a.selected.data();
    for (int j = 0; j <= a.n; ++j, row += a.n + 1)
      for (int i = 0; i <= a.n; ++i)
        if (row[i]) {
          iMin = std::min(iMin, i), iMax = std::max(iMax, i);
          jMin = std::min(jMin, j), jMax = j;
        }
    benchmark::DoNotOptimize(iMin + iMax + jMin + jMax);
  }
  state.SetItemsProcessed(state.iterations() * (a.n + 1) * (a.n + 1));
}

// Two inversions per iteration, so the selection comes back and the mesh
// stays selected for the next lookup.
void BM_FilterInvert_Ours(benchmark::State& state) {
  const int n = int(state.range(0));
  SelectSparse(Mesh(n)->mesh);
  for (auto _ : state) {
    mkp::FilterNodeSelection(2);
    mkp::FilterNodeSelection(2);
  }
  state.SetItemsProcessed(state.iterations() * 2 * (n + 1) * (n + 1));
}

void BM_FilterInvert_Direct(benchmark::State& state) {
  Arrays a(int(state.range(0)));
  for (auto _ : state) {
    for (int pass = 0; pass < 2; ++pass)
      for (uint8_t& s : a.selected) s = !s;
    benchmark::DoNotOptimize(a.selected.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 2 * (a.n + 1) * (a.n + 1));
}

// Keep-nodes with only nodes selected: the walk asks node-ness and
// containment of every vertex and changes nothing.
void BM_FilterKeepNodes_Ours(benchmark::State& state) {
  const int n = int(state.range(0));
  SelectSparse(Mesh(n)->mesh);
  for (auto _ : state) mkp::FilterNodeSelection(0);
  state.SetItemsProcessed(state.iterations() * (n + 1) * (n + 1));
}

void BM_FilterKeepNodes_Direct(benchmark::State& state) {
  Arrays a(int(state.range(0)));
  for (auto _ : state) {
    for (size_t k = 0; k < a.selected.size(); ++k)
      if (a.selected[k] && !a.isNode[k]) a.selected[k] = 0;
    benchmark::DoNotOptimize(a.selected.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * (a.n + 1) * (a.n + 1));
}

BENCHMARK(BM_SelectionBox_Ours) MK_SIDES;
BENCHMARK(BM_SelectionBox_Direct) MK_SIDES;
BENCHMARK(BM_FilterInvert_Ours) MK_SIDES;
BENCHMARK(BM_FilterInvert_Direct) MK_SIDES;
BENCHMARK(BM_FilterKeepNodes_Ours) MK_SIDES;
BENCHMARK(BM_FilterKeepNodes_Direct) MK_SIDES;

}  // namespace
