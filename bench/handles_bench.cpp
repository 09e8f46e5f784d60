// The handle presets and right-angle handles through the suites against the
// same work on plain arrays: positions and the four handle ends of every node
// (-I, -J, +I, +J) in flat vectors, the same single-precision geometry.
// Every node of an n x n-cell grid is selected.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench_env.h"
#include "ops/handles/apply_handle_preset.h"
#include "ops/handles/right_angle_handles.h"

namespace {

struct P {
  float h, v;
};

// The values index Grid::handle, Grid::kDi and Grid::kDj, so the order here must match those step
// tables.
enum Direction { kMinusI, kMinusJ, kPlusI, kPlusJ };

// The grid as plain arrays: node (i, j) at 10 (i, j), handles on the chord at
// one third, a neighbour in direction d at offset kStep[d].
struct Grid {
  // Must stay the first member: the constructor sizes `at` and `selected` through Count(), which
  // reads n, and members are initialised in the order they are declared.
  int n;
  std::vector<P> at;
  std::vector<P> handle[4];
  std::vector<uint8_t> selected;

  explicit Grid(int cells) : n(cells), at(Count()), selected(Count(), 1) {
    for (auto& h : handle) h.resize(Count());
    for (int j = 0; j <= n; ++j)
      for (int i = 0; i <= n; ++i) {
        const size_t k = Index(i, j);
        at[k] = {10.0f * i, 10.0f * j};
        // Border nodes get all four ends too, even where no neighbour lies: node (0, 0) has its -I
        // end at h = -10/3. The loops below skip these through Has().
        for (int d = 0; d < 4; ++d) handle[d][k] = {at[k].h + kDi[d] * 10.0f / 3, at[k].v + kDj[d] * 10.0f / 3};
      }
  }
  size_t Count() const { return size_t(n + 1) * (n + 1); }
  // Row by row, i running fastest: with n = 2, node (1, 2) is at 2 * 3 + 1 = 7.
  size_t Index(int i, int j) const { return size_t(j) * (n + 1) + i; }
  // Whether node (i, j) has a neighbour in direction d. Index() does no range check, so ask this
  // before stepping to one.
  bool Has(int i, int j, int d) const {
    const int ni = i + kDi[d], nj = j + kDj[d];
    return ni >= 0 && nj >= 0 && ni <= n && nj <= n;
  }
  static constexpr int kDi[4] = {-1, 0, 1, 0};
  static constexpr int kDj[4] = {0, -1, 0, 1};
};

float Angle(P a, P b) { return float(std::atan2(double(b.v) - a.v, double(b.h) - a.h)); }
float Distance(P a, P b) { return float(std::hypot(double(b.h) - a.h, double(b.v) - a.v)); }
// The point at distance r and angle t (radians) from a. The offset is worked out in double, then
// rounded to float before it is added.
P PolarFrom(P a, float r, float t) {
  return {a.h + float(r * std::cos(double(t))), a.v + float(r * std::sin(double(t)))};
}

// Keeps each handle's direction and sets its length to a third of the straight distance to the
// neighbour. Nodes never move, so repeated iterations work towards the same lengths.
void ThirdDirect(Grid& g) {
  for (int j = 0; j <= g.n; ++j)
    for (int i = 0; i <= g.n; ++i) {
      const size_t k = g.Index(i, j);
      if (!g.selected[k]) continue;
      const P p0 = g.at[k];
      for (int d = 0; d < 4; ++d) {
        if (!g.Has(i, j, d)) continue;
        const P p1 = g.at[g.Index(i + Grid::kDi[d], j + Grid::kDj[d])];
        P& h = g.handle[d][k];
        float angle = Angle(p0, h);
        // A handle within half a unit of its node gives no dependable direction (atan2 of two
        // zeros is 0), so it is aimed at the neighbour instead.
        if (std::hypot(double(h.h) - p0.h, double(h.v) - p0.v) <= 0.5) angle = Angle(p0, p1);
        h = PolarFrom(p0, float(double(Distance(p0, p1)) / 3.0), angle);
      }
    }
}

void ZeroDirect(Grid& g) {
  for (int j = 0; j <= g.n; ++j)
    for (int i = 0; i <= g.n; ++i) {
      const size_t k = g.Index(i, j);
      if (!g.selected[k]) continue;
      for (int d = 0; d < 4; ++d)
        if (g.Has(i, j, d)) g.handle[d][k] = g.at[k];
    }
}

// The right-angle step of both axes at one node of the arrays.
constexpr float kPi = 3.14159265358979323846f;
// Brings a difference of two angles into -pi to pi, for inputs short of two full turns: 3pi/2
// becomes -pi/2.
float Wrap(float d) {
  if (d >= 2 * kPi) d -= 2 * kPi;
  if (d <= -2 * kPi) d += 2 * kPi;
  if (d > kPi) d -= 2 * kPi;
  if (d < -kPi) d += 2 * kPi;
  return d;
}
// Turns both handles onto one straight line through p, square to the mean of their angles, and
// keeps their lengths. Angles 0 and pi/2 have the mean pi/4 and become -pi/4 and 3pi/4.
void SmoothPair(P p, P* a, P* b) {
  const float la = Distance(p, *a), lb = Distance(p, *b), aa = Angle(p, *a), ab = Angle(p, *b);
  const float mean = (aa + ab) / 2;
  float ta = mean - kPi / 2, tb = mean + kPi / 2;
  // The smaller new angle goes to the handle that had the smaller one. Without this, handles at pi
  // and 0, already in line, would change places.
  if (aa > ab) std::swap(ta, tb);
  *a = PolarFrom(p, la, ta);
  *b = PolarFrom(p, lb, tb);
}
// The angle of the axis in its forward direction. `forward` is only tested for null; without a
// forward handle the direction is the reverse of the back one, brought down to pi at most.
float AxisDirection(P p, const P* forward, P fwd, P back) {
  float t = forward ? Angle(p, fwd) : Angle(p, back) + kPi;
  return t > kPi ? t - 2 * kPi : t;
}
// Makes the two axes at p perpendicular, sharing the turn equally between them. The order is +I,
// -I, +J, -J, with null for a handle that has no piece; an axis with neither handle leaves the
// node untouched.
void RightAngleNode(P p, P* i0, P* i1, P* j0, P* j1) {
  if ((!i0 && !i1) || (!j0 && !j1)) return;
  const float li0 = i0 ? Distance(p, *i0) : 0, li1 = i1 ? Distance(p, *i1) : 0;
  const float lj0 = j0 ? Distance(p, *j0) : 0, lj1 = j1 ? Distance(p, *j1) : 0;
  // Smoothing works on copies, which serve only to find the axis directions. The real ends are
  // written last, from the lengths measured above.
  P ci0 = i0 ? *i0 : p, ci1 = i1 ? *i1 : p, cj0 = j0 ? *j0 : p, cj1 = j1 ? *j1 : p;
  if (i0 && i1) SmoothPair(p, &ci0, &ci1);
  if (j0 && j1) SmoothPair(p, &cj0, &cj1);
  float ti = AxisDirection(p, i0, ci0, ci1), tj = AxisDirection(p, j0, cj0, cj1);
  float delta = Wrap(tj - ti);
  const bool below = delta < 0;
  if (below) delta = -delta;
  // Half of what the angle between the axes lacks to a right angle, negative when it is too wide.
  // With ti = 0 and tj = 60 degrees, half is 15, giving -15 and 75; with tj = -60 the signs turn
  // round, giving 15 and -75.
  const float half = float(double(Wrap(kPi / 2 - delta)) / 2.0);
  ti = below ? ti + half : ti - half;
  tj = below ? tj - half : tj + half;
  if (i0) *i0 = PolarFrom(p, li0, ti);
  if (i1) *i1 = PolarFrom(p, li1, ti - kPi);
  if (j0) *j0 = PolarFrom(p, lj0, tj);
  if (j1) *j1 = PolarFrom(p, lj1, tj - kPi);
}

void RightAngleDirect(Grid& g, std::vector<uint8_t>& smooth) {
  for (int i = 0; i <= g.n; ++i)
    for (int j = 0; j <= g.n; ++j) {
      const size_t k = g.Index(i, j);
      if (!g.selected[k]) continue;
      P* h[4];
      for (int d = 0; d < 4; ++d) h[d] = g.Has(i, j, d) ? &g.handle[d][k] : nullptr;
      // Forward handles go first in each pair, unlike the order of Direction.
      RightAngleNode(g.at[k], h[kPlusI], h[kMinusI], h[kPlusJ], h[kMinusJ]);
      smooth[k] = 3;
    }
}

void SetItems(benchmark::State& state) {
  const int64_t n = state.range(0);
  // One item is one node: n = 64 counts 65 * 65 = 4225 per iteration.
  state.SetItemsProcessed(state.iterations() * (n + 1) * (n + 1));
}

void BM_HandlesThird_Ours(benchmark::State& state) {
  // One wholly selected n x n-cell mesh, for the length of the benchmark.
  mkb::BenchEnv env;
  env.AddMesh(int(state.range(0)), int(state.range(0)))->mesh->SelectAll(true);
  if (!env.bound()) return state.SkipWithError("the plug-in's suites could not be bound");
  for (auto _ : state) benchmark::DoNotOptimize(mkp::ApplyHandlePreset(mkp::kHandlesThird, 0, 0, 0));
  SetItems(state);
}

void BM_HandlesThird_Direct(benchmark::State& state) {
  Grid g(int(state.range(0)));
  for (auto _ : state) {
    ThirdDirect(g);
    benchmark::ClobberMemory();
  }
  SetItems(state);
}

void BM_HandlesZero_Ours(benchmark::State& state) {
  // One wholly selected n x n-cell mesh, for the length of the benchmark.
  mkb::BenchEnv env;
  env.AddMesh(int(state.range(0)), int(state.range(0)))->mesh->SelectAll(true);
  if (!env.bound()) return state.SkipWithError("the plug-in's suites could not be bound");
  for (auto _ : state) benchmark::DoNotOptimize(mkp::ApplyHandlePreset(mkp::kHandlesZero, 0, 0, 0));
  SetItems(state);
}

void BM_HandlesZero_Direct(benchmark::State& state) {
  Grid g(int(state.range(0)));
  for (auto _ : state) {
    ZeroDirect(g);
    benchmark::ClobberMemory();
  }
  SetItems(state);
}

void BM_RightAngles_Ours(benchmark::State& state) {
  // One wholly selected n x n-cell mesh, for the length of the benchmark.
  mkb::BenchEnv env;
  env.AddMesh(int(state.range(0)), int(state.range(0)))->mesh->SelectAll(true);
  if (!env.bound()) return state.SkipWithError("the plug-in's suites could not be bound");
  for (auto _ : state) benchmark::DoNotOptimize(mkp::MakeHandlesRightAngled(1, 1));
  SetItems(state);
}

void BM_RightAngles_Direct(benchmark::State& state) {
  // Later iterations start from axes already at right angles, but RightAngleNode has no early way
  // out for that, so each does the full geometry again.
  Grid g(int(state.range(0)));
  std::vector<uint8_t> smooth(g.Count());
  for (auto _ : state) {
    RightAngleDirect(g, smooth);
    benchmark::ClobberMemory();
  }
  SetItems(state);
}

}  // namespace

BENCHMARK(BM_HandlesThird_Ours) MK_SIDES;
BENCHMARK(BM_HandlesThird_Direct) MK_SIDES;
BENCHMARK(BM_HandlesZero_Ours) MK_SIDES;
BENCHMARK(BM_HandlesZero_Direct) MK_SIDES;
BENCHMARK(BM_RightAngles_Ours) MK_SIDES;
BENCHMARK(BM_RightAngles_Direct) MK_SIDES;
