// The corner node move through the host's suites on n x n meshes, beside
// the same work on plain arrays. Its cost is the vertex walk that checks the
// selection; the outline it rewrites is a few anchors long. Each iteration
// moves corner (0, 0) onto the one non-node vertex next to it, which makes
// the old corner place that vertex: the corner goes back and forth.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench_env.h"
#include "ops/topology/move_corner_node.h"

namespace {

// The non-node vertex on the corner's two border pieces.
mkh::VertexId BorderVertex(const mkh::Mesh& m) {
  for (const mkh::Piece* piece : {&m.rows[0][0], &m.columns[0][0]})
    for (const mkh::PieceAnchor& p : piece->points)
      if (p.vertex != mkh::kNoVertex) return p.vertex;
  return mkh::kNoVertex;
}

void BM_MoveCornerNode_Ours(benchmark::State& state) {
  const int n = int(state.range(0));
  // An n x n-cell mesh whose first row piece has one non-node vertex.
  mkb::BenchEnv env;
  mkh::Mesh& m = env.AddMesh(n, n)->mesh;
  const mkh::SegRef first{m.rows[0][0].segments.front(), false};
  m.InsertKnots(first, 0, 1);
  m.KnotToVertex(first, 0);
  m.Select(m.Node(0, 0), true);
  const mkh::VertexId corner = m.Node(0, 0);
  for (auto _ : state) {
    m.Select(BorderVertex(m), true);
    const mkh::Pt was = m.vertices[corner].at;
    benchmark::DoNotOptimize(mkp::MoveCornerNode());
    if (m.vertices[corner].at == was) {
      state.SkipWithError("the corner did not move");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * int64_t(m.liveCount));
}

// The same on arrays: selection flags, node flags and segment counts per
// vertex; the two border pieces as control lists that trade the anchors
// between the corner and the vertex.
void BM_MoveCornerNode_Direct(benchmark::State& state) {
  const int n = int(state.range(0));
  const size_t nodes = size_t(n + 1) * (n + 1), count = nodes + 1;
  std::vector<char> selected(count, 0), isNode(count, 1), segments(count, 4);
  isNode[nodes] = 0;
  segments[nodes] = 2;
  segments[0] = 2;  // node (0, 0)
  selected[0] = 1;
  struct P {
    float h, v;
  };
  // Row piece: corner, out, in, vertex, out, in, node; column piece: corner, out, in, node.
  std::vector<P> row = {{0, 0}, {2.5f, 0}, {3.75f, 0}, {5, 0}, {6.25f, 0}, {7.5f, 0}, {10, 0}};
  std::vector<P> column = {{0, 0}, {0, 3.33f}, {0, 6.67f}, {0, 10}};
  for (auto _ : state) {
    selected[nodes] = 1;
    int found = 0;
    size_t corner = count, vertex = count;
    bool valid = true;
    for (size_t v = 0; v < count && valid; ++v) {
      if (!selected[v]) continue;
      if (++found > 2) {
        valid = false;
      } else if (isNode[v]) {
        valid = segments[v] == 2 && corner == count;
        corner = v;
      } else {
        valid = vertex == count;
        vertex = v;
      }
    }
    if (valid && found == 2) {
      // The anchors between the corner and the vertex change lines.
      std::vector<P> outline(row.rbegin(), row.rend());
      outline.insert(outline.end(), column.begin() + 1, column.end());
      const size_t split = row.size() - 4;
      row.assign(outline.rbegin() + ptrdiff_t(outline.size() - split - 1), outline.rend());
      column.assign(outline.begin() + ptrdiff_t(split), outline.end());
      std::swap(row, column);
    }
    selected[nodes] = 0;
    benchmark::DoNotOptimize(row.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * int64_t(count));
}

}  // namespace

BENCHMARK(BM_MoveCornerNode_Ours) MK_SIDES;
BENCHMARK(BM_MoveCornerNode_Direct) MK_SIDES;
