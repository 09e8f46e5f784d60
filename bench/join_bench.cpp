// Joining two meshes through the suites against the same work on plain
// arrays. Two n x n/2-cell meshes lie one on top of the other, the first's top
// row on the second's bottom row; the seam is merged (no extra row), so the
// joined mesh is n x n cells (the host makes no mesh beyond 2^20 cells): every node is copied with its colour and
// handles, the seam row is averaged. The meshes carry no knots or non-node
// vertices, so each grid line is one segment. The joined mesh of each
// iteration is removed outside the timing.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench_env.h"
#include "mesh/art_calls.h"
#include "ops/topology/join_mesh_pair.h"
#include "handles.h"

namespace {

void MoveMesh(mkh::Mesh& mesh, double dy) {
  for (mkh::Vertex& v : mesh.vertices)
    if (v.alive) v.at.y += dy;
  for (auto* lines : {&mesh.rows, &mesh.columns})
    for (auto& line : *lines)
      for (mkh::Piece& piece : line) {
        piece.out.y += dy;
        piece.in.y += dy;
      }
}

// Joins a firstColumns x n/2-cell mesh, on top, to an n x n/2-cell one below
// it, each iteration; the joined mesh is removed outside the timing.
void TimeJoins(benchmark::State& state, int firstColumns) {
  const int n = int(state.range(0));
  const int h = n / 2;
  mkb::BenchEnv env;
  mkh::Art* second = env.AddMesh(n, h);
  mkh::Art* first = env.AddMesh(firstColumns, h);
  MoveMesh(second->mesh, 10.0 * h);
  for (auto _ : state) {
    MkArtHandle joined = nullptr;
    // The seam: the first mesh's side from corner 2 to 3, the second's from 1 to 0.
    benchmark::DoNotOptimize(mkp::JoinMeshPair(mkh::ToHandle(first), mkh::ToHandle(second), 2, 1, 3, 0, 0, &joined));
    if (!joined) return state.SkipWithError("the join made no mesh");
    state.PauseTiming();
    mkp::ArtDispose(joined);  // removed art lets its mesh go
    state.ResumeTiming();
  }
}

// Two n x n/2-cell meshes, the first above the second and on its top row.
void BM_JoinMeshPair_Ours(benchmark::State& state) {
  const int n = int(state.range(0));
  TimeJoins(state, n);
  state.SetItemsProcessed(state.iterations() * (n + 1) * (n / 2 * 2 + 1));
}

// A strip of one cell along the seam joined to an n x n/2-cell mesh: the
// strip's side is first cut into n cells, n - 1 lines inserted into one cell.
void BM_JoinStrip_Ours(benchmark::State& state) { TimeJoins(state, 1); }
BENCHMARK(BM_JoinStrip_Ours) MK_SIDES;

struct P {
  float h, v;
};
P Mid(P a, P b) { return {(a.h + b.h) / 2, (a.v + b.v) / 2}; }
P Shift(P a, P from, P to) { return {a.h + (to.h - from.h), a.v + (to.v - from.v)}; }

struct Colour {
  int32_t kind;
  float c[4];
};

// A grid of (iSize + 1) x (jSize + 1) nodes and the two handle ends of every
// row piece (rows[j][i]) and column piece (columns[i][j]).
struct Grid {
  int iSize, jSize;
  std::vector<P> at;
  std::vector<Colour> colour;
  std::vector<P> rowOut, rowIn, colOut, colIn;

  Grid(int a, int b, float dy)
      : iSize(a), jSize(b), at(size_t((a + 1) * (b + 1))), colour(at.size(), Colour{5, {1, 1, 1, 0}}),
        rowOut(size_t(a * (b + 1))), rowIn(rowOut.size()), colOut(size_t((a + 1) * b)), colIn(colOut.size()) {
    for (int j = 0; j <= b; ++j)
      for (int i = 0; i <= a; ++i) Node(i, j) = {10.0f * i, 10.0f * j + dy};
    for (int j = 0; j <= b; ++j)
      for (int i = 0; i < a; ++i) {
        Row(i, j, &rowOut) = {10.0f * i + 10.0f / 3, 10.0f * j + dy};
        Row(i, j, &rowIn) = {10.0f * (i + 1) - 10.0f / 3, 10.0f * j + dy};
      }
    for (int i = 0; i <= a; ++i)
      for (int j = 0; j < b; ++j) {
        Col(i, j, &colOut) = {10.0f * i, 10.0f * j + 10.0f / 3 + dy};
        Col(i, j, &colIn) = {10.0f * i, 10.0f * (j + 1) - 10.0f / 3 + dy};
      }
  }
  P& Node(int i, int j) { return at[size_t(j * (iSize + 1) + i)]; }
  Colour& Col(int i, int j) { return colour[size_t(j * (iSize + 1) + i)]; }
  P& Row(int i, int j, std::vector<P>* v) { return (*v)[size_t(j * iSize + i)]; }
  P& Col(int i, int j, std::vector<P>* v) { return (*v)[size_t(i * jSize + j)]; }
};

// Both sources are addressed as (u, v) -> node (n - u, v): the seam runs from
// corner 2 to 3 on the first and from 1 to 0 on the second.
void JoinDirect(Grid& first, Grid& second, Grid* joined) {
  const int n = first.iSize, v1 = first.jSize, v2 = second.jSize;
  auto copy = [&](Grid& src, int offset, bool firstMesh) {
    for (int v = 0; v <= src.jSize; ++v)  // rows of nodes: memory order
      for (int u = 0; u <= n; ++u) {
        const int i = n - u, jv = v + offset;
        joined->Node(u, jv) = src.Node(i, v);
        joined->Col(u, jv) = src.Col(i, v);
        const bool seamRow = firstMesh ? v == v1 : v == 0;
        if (u < n && !seamRow) {
          joined->Row(u, jv, &joined->rowOut) = src.Row(i - 1, v, &src.rowIn);
          joined->Row(u, jv, &joined->rowIn) = src.Row(i - 1, v, &src.rowOut);
        }
        if (v < src.jSize) {
          joined->Col(u, jv, &joined->colOut) = src.Col(i, v, &src.colOut);
          joined->Col(u, jv, &joined->colIn) = src.Col(i, v, &src.colIn);
        }
      }
  };
  copy(first, 0, true);
  copy(second, v1, false);
  for (int u = 0; u <= n; ++u) {
    const int i = n - u;
    const P p1 = first.Node(i, v1), p2 = second.Node(i, 0), m = Mid(p1, p2);
    Colour c = first.Col(i, v1);
    for (int k = 0; k < 3; ++k) c.c[k] = (c.c[k] + second.Col(i, 0).c[k]) / 2;
    joined->Node(u, v1) = m;
    joined->Col(u, v1) = c;
    joined->Col(u, v1 - 1, &joined->colIn) = Shift(first.Col(i, v1 - 1, &first.colIn), p1, m);
    if (v2 > 0) joined->Col(u, v1, &joined->colOut) = Shift(second.Col(i, 0, &second.colOut), p2, m);
    if (u < n) {
      const P in1 = first.Row(i - 1, v1, &first.rowIn), in2 = second.Row(i - 1, 0, &second.rowIn);
      const P out1 = first.Row(i - 1, v1, &first.rowOut), out2 = second.Row(i - 1, 0, &second.rowOut);
      joined->Row(u, v1, &joined->rowOut) = Mid(in1, in2);
      joined->Row(u, v1, &joined->rowIn) = Mid(out1, out2);
    }
  }
}

void BM_JoinMeshPair_Direct(benchmark::State& state) {
  const int n = int(state.range(0));
  // The output grid is made once: JoinDirect writes every node, colour and
  // handle of it, so each iteration times the join and not the making.
  const int h = n / 2;
  Grid first(n, h, 0), second(n, h, 10.0f * h), joined(n, 2 * h, 0);
  for (auto _ : state) {
    JoinDirect(first, second, &joined);
    benchmark::DoNotOptimize(joined.at.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * (n + 1) * (2 * h + 1));
}

BENCHMARK(BM_JoinMeshPair_Ours) MK_SIDES;
BENCHMARK(BM_JoinMeshPair_Direct) MK_SIDES;

}  // namespace
