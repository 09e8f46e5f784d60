// Importing a bicubic mesh gradient whose smoothed mesh has n x n cells
// (n / 8 x n / 8 patches, each cut into 8 x 8 cells), against importing a
// plain Coons gradient of n x n patches: the same mesh to build, without the
// cuts and the smooth colours. The SVG text is made once, outside the loop.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "document.h"
#include "io/svg_bicubic.h"
#include "io/svg_import.h"

namespace {

// A patches x patches gradient of straight 10-unit patches, corner colours
// changing from corner to corner.
std::string GradientSvg(int patches, const char* type) {
  std::string s =
      "<svg xmlns='http://www.w3.org/2000/svg'><defs><meshgradient id='g' gradientUnits='userSpaceOnUse' "
      "x='0' y='0' type='" +
      std::string(type) + "'>";
  char stop[96];
  auto add = [&](const char* path, int r, int c) {
    std::snprintf(stop, sizeof stop, "<stop path='%s' stop-color='#%02x%02x%02x'/>", path, (r * 37 + c * 11) % 256,
                  (r * 13 + c * 71) % 256, (r * c * 7 + 40) % 256);
    s += stop;
  };
  for (int r = 0; r < patches; ++r) {
    s += "<meshrow>";
    for (int c = 0; c < patches; ++c) {
      s += "<meshpatch>";
      if (r == 0) add("l 10,0", r, c);
      add("l 0,10", r, c + 1);
      add("l -10,0", r + 1, c + 1);
      if (c == 0) add("l 0,-10", r + 1, c);
      s += "</meshpatch>";
    }
    s += "</meshrow>";
  }
  const std::string side = std::to_string(10 * patches);
  return s + "</meshgradient></defs><rect width='" + side + "' height='" + side + "' fill='url(#g)'/></svg>";
}

void Import(benchmark::State& state, const std::string& svg, int cells) {
  std::vector<std::string> warnings;
  std::string error;
  for (auto _ : state) {
    mkh::Document doc;
    warnings.clear();
    if (!mkh::ImportSvgText(svg, &doc, &warnings, &error)) state.SkipWithError(error.c_str());
    const mkh::Art* mesh = doc.root.children.empty() ? nullptr : doc.root.children.front();
    if (!mesh || mesh->type != mkh::kMesh || mesh->mesh->iSize != cells) state.SkipWithError("not the mesh expected");
    benchmark::DoNotOptimize(mesh);
  }
}

void BM_BicubicImport_Ours(benchmark::State& state) {
  const int n = int(state.range(0));
  Import(state, GradientSvg(n / mkh::kBicubicCuts, "bicubic"), n);
}

void BM_BicubicImport_Direct(benchmark::State& state) {
  const int n = int(state.range(0));
  Import(state, GradientSvg(n, "coons"), n);
}

// 1024 x 1024 cells would be a million patches of SVG text for the plain
// import: the two sides where both stay small enough to read.
BENCHMARK(BM_BicubicImport_Ours)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BicubicImport_Direct)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond);

}  // namespace
