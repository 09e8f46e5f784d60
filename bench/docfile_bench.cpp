// The document file: loading and saving an n x n-cell mesh (a plain grid,
// one node selected), from and to a file in the temporary folder, against
// the JSON parser alone walking the same text into a tree (nlohmann's, the
// parser the project uses elsewhere). Bytes per second are the file's;
// "peak % of file" is the most memory a load or save takes at once (pages in
// the resident set, above what the process held before), against the size of
// the file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "io/docfile.h"
#include "peak_memory.h"

namespace {

struct Grid {
  std::string path;
  size_t bytes = 0;

  explicit Grid(int n) {
    path = (std::filesystem::temp_directory_path() /
            ("mk-docfile-bench-" + std::to_string(::getpid()) + "-" + std::to_string(n) + ".mkd.json"))
               .string();
    mkh::Document doc;
    mkh::Art* mesh = nullptr;
    doc.Create(mkh::kMesh, kMkPlaceAboveAll, nullptr, &mesh);
    mesh->mesh->InitGrid(n, n);
    mesh->mesh->Select(mesh->mesh->Node(1, 1), true);
    std::string error;
    if (!mkh::SaveDocument(doc, path, &error)) std::fprintf(stderr, "%s\n", error.c_str());
    bytes = std::filesystem::file_size(path);
  }
  ~Grid() { std::remove(path.c_str()); }
};

// The growth of the resident set over one step, as a percentage of the file.
double PeakOfFile(const Grid& grid, const std::function<void()>& step) {
  return 100.0 * double(mkb::PeakResidentGrowth(step)) / double(grid.bytes);
}

void BM_DocLoad_Ours(benchmark::State& state) {
  Grid grid(int(state.range(0)));
  std::string error;
  state.counters["peak % of file"] = PeakOfFile(grid, [&] {
    mkh::Document doc;
    mkh::LoadDocument(grid.path, &doc, &error);
  });
  for (auto _ : state) {
    mkh::Document doc;
    if (!mkh::LoadDocument(grid.path, &doc, &error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(doc.root.children.size());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(grid.bytes));
}

void BM_DocLoad_JsonTreeOnly(benchmark::State& state) {
  Grid grid(int(state.range(0)));
  mkh::Document doc;
  std::string error;
  mkh::LoadDocument(grid.path, &doc, &error);
  const std::string text = mkh::DocumentToJson(doc);
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text).size());
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(grid.bytes));
}

void BM_DocSave_Ours(benchmark::State& state) {
  Grid grid(int(state.range(0)));
  mkh::Document doc;
  std::string error;
  mkh::LoadDocument(grid.path, &doc, &error);
  state.counters["peak % of file"] = PeakOfFile(grid, [&] { mkh::SaveDocument(doc, grid.path, &error); });
  for (auto _ : state)
    if (!mkh::SaveDocument(doc, grid.path, &error)) state.SkipWithError(error.c_str());
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(grid.bytes));
}

void BM_DocToText_Ours(benchmark::State& state) {
  Grid grid(int(state.range(0)));
  mkh::Document doc;
  std::string error;
  mkh::LoadDocument(grid.path, &doc, &error);
  for (auto _ : state) benchmark::DoNotOptimize(mkh::DocumentToJson(doc).size());
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(grid.bytes));
}

BENCHMARK(BM_DocLoad_Ours)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DocLoad_JsonTreeOnly)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DocSave_Ours)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DocToText_Ours)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond);

}  // namespace
