// Laying a row of nodes along a path through the suites against the same
// work on plain arrays. Row 0 of an n x 1-cell mesh (n + 1 nodes) is laid
// along a curved path of n + 1 anchors, so every node takes one anchor and
// every segment one piece; the handles across the row are left to move with
// their nodes (the Ctrl variant). Each iteration starts from a fresh grid
// and path, built outside the timing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "bench_env.h"
#include "ops/handles/align_segments_along_path.h"

namespace {

// A wave along the row, every anchor with handles along its tangent.
std::vector<mkh::PathAnchor> Wave(int anchors) {
  std::vector<mkh::PathAnchor> wave(static_cast<size_t>(anchors));
  for (int k = 0; k < anchors; ++k) {
    mkh::PathAnchor& a = wave[size_t(k)];
    a.at = {10.0 * k, 5 + 3 * std::sin(0.5 * k)};
    const mkh::Pt tangent{3, 1.5 * std::cos(0.5 * k)};
    a.in = a.at - tangent;
    a.out = a.at + tangent;
    a.selected = true;
  }
  return wave;
}

// The mesh (its grid laid by Reset) in an environment kept for the length
// of one benchmark: the host it makes is the current one.
struct Scene {
  mkb::BenchEnv env;
  mkh::Art* mesh = env.Add(mkh::kMesh);
  mkh::Art* path = nullptr;
  std::vector<mkh::PathAnchor> wave;
  int cells;

  explicit Scene(int n) : wave(Wave(n + 1)), cells(n) {}

  // A plain grid with row 0 selected and a new selected path; the anchors of
  // the path disposed last time are let go (the document keeps its art).
  void Reset() {
    if (path) std::vector<mkh::PathAnchor>().swap(path->path.anchors);
    mesh->mesh->InitGrid(cells, 1);
    for (int i = 0; i <= cells; ++i) mesh->mesh->Select(mesh->mesh->Node(i, 0), true);
    env.doc().Create(mkh::kPath, kMkPlaceAboveAll, nullptr, &path);
    path->path.anchors = wave;
  }
};

void BM_AlongPath_Ours(benchmark::State& state) {
  Scene scene(int(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    scene.Reset();
    state.ResumeTiming();
    benchmark::DoNotOptimize(mkp::AlignSegmentsAlongPath(0, 0));
  }
  state.SetItemsProcessed(state.iterations() * (state.range(0) + 1));
}

struct P {
  float h, v;
};

struct Anchor {
  P p, in, out;
};

float Distance(P a, P b) { return float(std::hypot(double(a.h) - b.h, double(a.v) - b.v)); }
bool Equal(P a, P b) { return a.h == b.h && a.v == b.v; }
// b + t (a - b), as the host's interpolation.
P Interpolate(P a, P b, float t) { return {b.h + t * (a.h - b.h), b.v + t * (a.v - b.v)}; }

// The mesh of the benchmark as plain arrays: the nodes of rows 0 and 1, the
// handle ends of each row piece of row 0 and of each node of row 0 across.
struct Row {
  int n;
  std::vector<P> at;  // (n + 1) x 2 nodes, row 0 first
  std::vector<uint8_t> selected;
  std::vector<P> out, in;  // row 0 piece i: handle end at node i, at node i + 1
  std::vector<P> up;       // node (i, 0) towards (i, 1)

  explicit Row(int cells) : n(cells) {
    for (int j = 0; j <= 1; ++j)
      for (int i = 0; i <= n; ++i) {
        at.push_back({10.0f * i, 10.0f * j});
        selected.push_back(j == 0);
      }
    for (int i = 0; i < n; ++i) {
      out.push_back({10.0f * i + 10.0f / 3, 0});
      in.push_back({10.0f * (i + 1) - 10.0f / 3, 0});
    }
    for (int i = 0; i <= n; ++i) up.push_back({10.0f * i, 10.0f / 3});
  }
};

void LayDirect(Row& row, const std::vector<Anchor>& path) {
  const int n = row.n;
  int iMin = n, iMax = 0, jMin = 1, jMax = 0;
  for (int j = 0; j <= 1; ++j)
    for (int i = 0; i <= n; ++i)
      if (row.selected[size_t(j) * (n + 1) + i]) {
        iMin = std::min(iMin, i), iMax = std::max(iMax, i);
        jMin = std::min(jMin, j), jMax = std::max(jMax, j);
      }
  if (jMin != jMax || iMax <= iMin) return;

  std::vector<Anchor> anchors = path;
  const int m = int(anchors.size());
  const P q0 = row.at[size_t(iMin)], q1 = row.at[size_t(iMax)];
  const bool forward = !(Distance(q0, anchors.back().p) + Distance(q1, anchors.front().p) <
                         Distance(q0, anchors.front().p) + Distance(q1, anchors.back().p));
  for (int k = 0; k < m; ++k) {
    Anchor& from = anchors[size_t(k)];
    Anchor& to = anchors[size_t((k + 1) % m)];
    if (Equal(to.in, to.p) && Equal(from.out, from.p)) {
      to.in = Interpolate(from.p, to.p, 1.0f / 3);
      from.out = Interpolate(to.p, from.p, 1.0f / 3);
    }
  }
  const int count = iMax - iMin + 1;
  std::vector<int> map(static_cast<size_t>(count));
  for (int k = 0; k < count; ++k) map[size_t(k)] = int(std::round(float(m - 1) * float(k) / float(count - 1)));

  // Node k of the travel is node i of the row.
  auto nodeOf = [&](int k) { return forward ? iMin + k : iMax - k; };
  for (int k = 0; k < count; ++k) {
    const int i = nodeOf(k);
    const P to = anchors[size_t(map[size_t(k)])].p, from = row.at[size_t(i)];
    const P shift{to.h - from.h, to.v - from.v};
    row.at[size_t(i)] = to;
    for (P* end : {i > 0 ? &row.in[size_t(i - 1)] : nullptr, i < n ? &row.out[size_t(i)] : nullptr, &row.up[size_t(i)]})
      if (end) *end = {end->h + shift.h, end->v + shift.v};
  }
  for (int k = 0; k + 1 < count; ++k) {
    const Anchor& a = anchors[size_t(map[size_t(k)])];
    const Anchor& b = anchors[size_t(map[size_t(k + 1)])];
    const int i = std::min(nodeOf(k), nodeOf(k + 1));
    row.out[size_t(i)] = forward ? a.out : b.in;
    row.in[size_t(i)] = forward ? b.in : a.out;
  }
  for (int i = iMin; i <= iMax; ++i) row.selected[size_t(i)] = 1;
}

void BM_AlongPath_Direct(benchmark::State& state) {
  const int cells = int(state.range(0));
  std::vector<Anchor> path;
  for (const mkh::PathAnchor& a : Wave(cells + 1))
    path.push_back({{float(a.at.x), float(a.at.y)}, {float(a.in.x), float(a.in.y)}, {float(a.out.x), float(a.out.y)}});
  for (auto _ : state) {
    state.PauseTiming();
    Row row(cells);
    state.ResumeTiming();
    LayDirect(row, path);
    benchmark::DoNotOptimize(row.at.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * (cells + 1));
}

BENCHMARK(BM_AlongPath_Ours) MK_SIDES;
BENCHMARK(BM_AlongPath_Direct) MK_SIDES;

}  // namespace
