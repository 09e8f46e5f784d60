// Knots to vertices through the suites against the same work on plain
// arrays. The mesh has n x n cells and one knot in the middle of every piece
// (rows and columns); each knot becomes a vertex coloured as the piece shows
// it there, and its piece gains a segment. Every iteration starts from a
// fresh copy of the knotted mesh, made with the clock stopped.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench_env.h"
#include "ops/topology/convert_knots.h"

namespace {

// The knotted n x n-cell mesh: the grid with one knot at the middle of each piece.
mkh::Mesh KnottedMesh(int cells) {
  mkh::Mesh mesh;
  mesh.InitGrid(cells, cells);
  for (mkh::Axis axis : {mkh::kAxisI, mkh::kAxisJ})
    for (int line = 0; line < mesh.LineCount(axis); ++line)
      for (int piece = 0; piece < mesh.PieceCount(axis); ++piece)
        mesh.InsertKnots({mesh.PieceOf(axis, line, piece).segments.front(), false}, 0, 1);
  return mesh;
}

// The same mesh as plain arrays: node colours, and per piece (rows, then
// columns) its points; a point is a knot until it names a vertex.
struct Colour {
  int32_t kind;
  float c[4];
};

struct Point {
  float at[2], in[2], out[2];
  int32_t vertex = -1;  // index into Arrays::colours; -1: a knot
};

struct Arrays {
  int n;
  std::vector<Colour> colours;      // nodes (j * (n + 1) + i), then new vertices
  std::vector<int32_t> start, end;  // node index at each end of each piece
  std::vector<std::vector<Point>> points;
  std::vector<int32_t> segments;  // segments per piece

  explicit Arrays(int cells) : n(cells) {
    colours.assign(size_t(n + 1) * (n + 1), Colour{5, {1, 1, 1, 0}});
    for (int axis = 0; axis < 2; ++axis)
      for (int line = 0; line <= n; ++line)
        for (int piece = 0; piece < n; ++piece) {
          const int a = axis == 0 ? line * (n + 1) + piece : piece * (n + 1) + line;
          const int b = axis == 0 ? a + 1 : a + n + 1;
          start.push_back(a);
          end.push_back(b);
          const float x = float(axis == 0 ? 10 * piece + 5 : 10 * line);
          const float y = float(axis == 0 ? 10 * line : 10 * piece + 5);
          const float dx = axis == 0 ? 5.0f / 3 : 0, dy = axis == 0 ? 0 : 5.0f / 3;
          points.push_back({Point{{x, y}, {x - dx, y - dy}, {x + dx, y + dy}}});
          segments.push_back(1);
        }
  }
};

Colour Lerp(const Colour& a, const Colour& b, double t) {
  Colour r = a;
  for (int k = 0; k < 4; ++k) r.c[k] = float(a.c[k] + t * (double(b.c[k]) - a.c[k]));
  return r;
}

// Each knot becomes a vertex: its colour runs linearly in the piece's
// parameter between the vertices either side of it (same kinds throughout).
void KnotsToVerticesDirect(Arrays& g) {
  for (size_t p = 0; p < g.points.size(); ++p) {
    std::vector<Point>& pts = g.points[p];
    const double pieces = double(pts.size()) + 1;
    int32_t from = g.start[p];
    double t0 = 0;
    for (size_t m = 0; m < pts.size(); ++m) {
      const double t = double(m + 1) / pieces;
      if (pts[m].vertex < 0) {
        int32_t to = g.end[p];
        double t1 = 1;
        for (size_t q = m + 1; q < pts.size(); ++q)
          if (pts[q].vertex >= 0) {
            to = pts[q].vertex;
            t1 = double(q + 1) / pieces;
            break;
          }
        const Colour c = Lerp(g.colours[size_t(from)], g.colours[size_t(to)], (t - t0) / (t1 - t0));
        g.colours.push_back(c);
        pts[m].vertex = int32_t(g.colours.size() - 1);
        ++g.segments[p];
      }
      from = pts[m].vertex;
      t0 = t;
    }
  }
}

void SetItems(benchmark::State& state) {
  const int64_t n = state.range(0);
  state.SetItemsProcessed(state.iterations() * 2 * n * (n + 1));  // one knot per piece
}

void BM_KnotsToVertices_Ours(benchmark::State& state) {
  // The knotted mesh with one node selected (so the mesh is), copied into
  // the document's one mesh art before every iteration.
  mkh::Mesh knotted = KnottedMesh(int(state.range(0)));
  knotted.Select(knotted.Node(0, 0), true);
  mkb::BenchEnv env;
  mkh::Art* art = env.Add(mkh::kMesh);
  if (!env.bound()) return state.SkipWithError("the plug-in's suites could not be bound");
  for (auto _ : state) {
    state.PauseTiming();
    art->mesh = knotted;
    state.ResumeTiming();
    benchmark::DoNotOptimize(mkp::KnotsToVertices());
  }
  if (art->mesh->liveCount != knotted.liveCount + size_t(2 * state.range(0) * (state.range(0) + 1)))
    state.SkipWithError("not every knot became a vertex");
  SetItems(state);
}

void BM_KnotsToVertices_Direct(benchmark::State& state) {
  const Arrays knotted(int(state.range(0)));
  Arrays g = knotted;
  for (auto _ : state) {
    state.PauseTiming();
    g = knotted;
    state.ResumeTiming();
    KnotsToVerticesDirect(g);
    benchmark::ClobberMemory();
  }
  SetItems(state);
}

}  // namespace

BENCHMARK(BM_KnotsToVertices_Ours) MK_SIDES;
BENCHMARK(BM_KnotsToVertices_Direct) MK_SIDES;
