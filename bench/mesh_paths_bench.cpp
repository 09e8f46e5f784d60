// One path per segment of an n x n-cell mesh through the suites, against
// building the same anchor arrays from plain arrays of segment controls.
// Ours starts each iteration from a fresh document (outside the timing), as
// every call adds 2 n (n + 1) paths to it.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench_env.h"
#include "heap_count.h"
#include "ops/visual/mesh_to_paths.h"

namespace {

int64_t Segments(int n) { return 2 * int64_t(n) * (n + 1); }

// Also states the heap bytes each created art keeps (the path, its anchors
// and its place in the document), the counter heap_B_per_art.
void BM_MeshSegmentPaths_Ours(benchmark::State& state) {
  const int n = int(state.range(0));
  size_t bytes = 0, arts = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // A fresh environment holding one wholly selected n x n-cell mesh.
    auto fresh = std::make_unique<mkb::BenchEnv>();
    fresh->doc().SetSelected(*fresh->AddMesh(n, n), true);
    const size_t before = mkb::HeapBytes(), pool = fresh->doc().pool.size();
    state.ResumeTiming();
    benchmark::DoNotOptimize(mkp::MeshToSegmentPaths());
    state.PauseTiming();
    bytes += mkb::HeapBytes() - before;  // what the click keeps
    arts += fresh->doc().pool.size() - pool;
    fresh.reset();
    state.ResumeTiming();
  }
  state.counters["heap_B_per_art"] = arts ? double(bytes) / double(arts) : 0;
  state.SetItemsProcessed(state.iterations() * Segments(n));
}

// The controls of every segment of the same plain grid, 4 per segment, in
// the walk's order: rows, then columns.
std::vector<MkRealPoint> GridSegmentControls(int n) {
  std::vector<MkRealPoint> controls;
  controls.reserve(size_t(Segments(n)) * 4);
  auto add = [&](float x0, float y0, float x1, float y1) {
    const float dx = (x1 - x0) / 3, dy = (y1 - y0) / 3;
    for (int k = 0; k < 4; ++k) controls.push_back({x0 + k * dx, y0 + k * dy});
  };
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i < n; ++i) add(10.f * i, 10.f * j, 10.f * (i + 1), 10.f * j);
  for (int i = 0; i <= n; ++i)
    for (int j = 0; j < n; ++j) add(10.f * i, 10.f * j, 10.f * i, 10.f * (j + 1));
  return controls;
}

void BM_MeshSegmentPaths_Direct(benchmark::State& state) {
  const int n = int(state.range(0));
  const std::vector<MkRealPoint> controls = GridSegmentControls(n);
  for (auto _ : state) {
    std::vector<std::vector<MkPathAnchor>> paths;
    paths.reserve(size_t(Segments(n)));
    for (size_t s = 0; s < controls.size(); s += 4) {
      const MkRealPoint* c = &controls[s];
      paths.push_back({MkPathAnchor{c[0], c[0], c[1], 1}, MkPathAnchor{c[3], c[2], c[3], 1}});
    }
    benchmark::DoNotOptimize(paths.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * Segments(n));
}

BENCHMARK(BM_MeshSegmentPaths_Ours) MK_SIDES;
BENCHMARK(BM_MeshSegmentPaths_Direct) MK_SIDES;

}  // namespace
