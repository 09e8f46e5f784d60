// The host's model over a long session: a vertex walk through the suites on
// a mesh that has been through knot and vertex round trips (every row piece
// given a knot made a vertex and back, 16 times: 16 dead records of each kind
// per row piece) against the same walk on a
// fresh mesh. While a handle pins the mesh its dead records stay, so this is
// the walk among them; the ratio is the slowdown they cause.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_env.h"
#include "mesh/vertex_walk.h"
#include "handles.h"

namespace {

constexpr int kRoundTrips = 16;

void RoundTrips(mkh::Mesh* m) {
  for (int trip = 0; trip < kRoundTrips; ++trip)
    for (int j = 0; j <= m->jSize; ++j)
      for (int i = 0; i < m->iSize; ++i) {
        mkh::SegRef s{m->rows[j][i].segments[0], false};
        m->InsertKnots(s, 0, 1);
        m->KnotToVertex(s, 0);
        m->VertexToKnot(s);
        m->DeleteKnots(s, 0, 1);
      }
}

void Walk(benchmark::State& state, bool tripped) {
  const int n = int(state.range(0));
  mkb::BenchEnv& env = mkb::BenchEnv::For("model/" + std::to_string(n) + (tripped ? "/tripped" : ""),
                                          [&](mkb::BenchEnv& e) {
                                            mkh::Art* art = e.AddMesh(n, n);
                                            // As a handle held through the session
                                            // would, for good: nothing is reclaimed.
                                            art->mesh->Pin();
                                            if (tripped) RoundTrips(&*art->mesh);
                                          });
  const mkh::Mesh& m = env.art(0)->mesh;
  const MkArtHandle mesh = mkh::ToHandle(env.art(0));
  for (auto _ : state) {
    int64_t seen = 0;
    mkp::ForEachVertex(mesh, [&](MkMeshVertex) { ++seen; });
    benchmark::DoNotOptimize(seen);
  }
  state.counters["dead_records"] = double(m.DeadVertices() + m.DeadSegments());
  state.SetItemsProcessed(state.iterations() * int64_t(m.liveCount));
}

void BM_WalkAfterRoundTrips_Ours(benchmark::State& state) { Walk(state, true); }
void BM_WalkAfterRoundTrips_Fresh(benchmark::State& state) { Walk(state, false); }

// 64^2 and 256^2 only: at 1024^2 the round trips alone would make 17 million
// dead records, and what is measured is the walk among them, not its growth.
BENCHMARK(BM_WalkAfterRoundTrips_Ours)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkAfterRoundTrips_Fresh)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond);

}  // namespace
