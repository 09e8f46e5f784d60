// Colour capture through the host's suites on a wholly selected n x n mesh
// over a 2048 x 2048 RGB image, beside the same work on plain arrays (node
// positions and colours, the image's bytes, one inverted matrix). The
// driver prints the ratio of each BM_CaptureRasterColours_Ours/N to
// BM_CaptureRasterColours_Direct/N.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench_env.h"
#include "ops/colour/capture_raster_colours.h"

namespace {

constexpr int kSide = 2048;

// The image's bytes: a smooth pattern in every channel.
std::vector<uint8_t> Pattern() {
  std::vector<uint8_t> pixels(size_t(kSide) * kSide * 3);
  for (size_t r = 0; r < kSide; ++r)
    for (size_t q = 0; q < kSide; ++q)
      for (size_t k = 0; k < 3; ++k) pixels[(r * kSide + q) * 3 + k] = uint8_t(q + 2 * r + 85 * k);
  return pixels;
}

// Pixel space to the document: the image overlaps the n x n mesh (nodes 10
// apart) by one unit on every side, so every node lies strictly inside.
void CoveringMatrix(int n, double m[6]) {
  const double scale = (10.0 * n + 2) / kSide;
  const double placed[6] = {scale, 0, 0, scale, -1, 10.0 * n + 1};
  for (int k = 0; k < 6; ++k) m[k] = placed[k];
}

// The mesh and the image put in `env`, both selected.
void AddScene(mkb::BenchEnv& env, int n) {
  env.AddMesh(n, n)->mesh->SelectAll(true);
  mkh::Art* image = env.Add(mkh::kRaster);
  image->raster->width = image->raster->height = kSide;
  image->raster->space = mkh::kSpaceRgb;
  image->raster->pixels = Pattern();
  CoveringMatrix(n, image->raster->matrix);
  env.doc().SetSelected(*image, true);
}

void BM_CaptureRasterColours_Ours(benchmark::State& state) {
  const int n = int(state.range(0));
  mkb::BenchEnv env;
  AddScene(env, n);
  if (!env.bound()) {
    state.SkipWithError("the host refused a suite");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(mkp::CaptureRasterColours());
  state.SetItemsProcessed(state.iterations() * int64_t(n + 1) * (n + 1));
}

struct Colour {
  int32_t kind;
  float c[4];
};

void BM_CaptureRasterColours_Direct(benchmark::State& state) {
  const int n = int(state.range(0));
  const size_t nodes = size_t(n + 1) * (n + 1);
  std::vector<float> x(nodes), y(nodes);
  std::vector<char> selected(nodes, 1);
  std::vector<Colour> colours(nodes);
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i) {
      x[size_t(j) * (n + 1) + i] = 10.0f * i;
      y[size_t(j) * (n + 1) + i] = 10.0f * j;
    }
  const std::vector<uint8_t> pixels = Pattern();
  double m[6];
  CoveringMatrix(n, m);
  const double det = m[0] * m[3] - m[1] * m[2];
  const float a = float(m[3] / det), b = float(-m[1] / det), c = float(-m[2] / det), d = float(m[0] / det);
  const float tx = float((m[2] * m[5] - m[3] * m[4]) / det), ty = float((m[1] * m[4] - m[0] * m[5]) / det);
  for (auto _ : state) {
    // Nodes in the capture's order, i outer and j inner.
    for (size_t i = 0; i <= size_t(n); ++i)
      for (size_t j = 0; j <= size_t(n); ++j) {
        const size_t k = j * (n + 1) + i;
        if (!selected[k]) continue;
        const float u = a * x[k] + c * y[k] + tx, v = b * x[k] + d * y[k] + ty;
        if (!(0 < u && u < kSide && -kSide < v && v < 0)) continue;
        const uint8_t* p = &pixels[(size_t(int(-v)) * kSide + size_t(int(u))) * 3];
        colours[k] = Colour{5, {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 0}};
      }
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(colours.data());
  state.SetItemsProcessed(state.iterations() * int64_t(nodes));
}

BENCHMARK(BM_CaptureRasterColours_Ours) MK_SIDES;
BENCHMARK(BM_CaptureRasterColours_Direct) MK_SIDES;

}  // namespace
