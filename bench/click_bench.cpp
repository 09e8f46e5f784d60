// A click as the user pays for it, on a wholly selected n x n-cell mesh:
// - WholeClick: what `mkhost click filter-selection FILE` does, in process:
//   load the document file, load and start the plug-in module, click the
//   palette button, shut the plug-in down, save the document.
// - WorkbenchClick: the workbench server's round trip, over HTTP on the
//   loopback, as the page makes it: the click request, then the scene of the
//   changed art and the picture at the size of the page's canvas.
// Neither has a plain-arrays version; the table shows their growth.
// WholeClick's "peak % of file" is the most memory one click takes at once
// (pages in the resident set above what the process held before it), against
// the size of the document file.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench_env.h"
#include "buttons.h"
#include "docfile.h"
#include "document.h"
#include "peak_memory.h"
#include "session.h"
#include "workbench.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kButton = "filter-selection";

// A folder of this run for the documents, the preferences and the output.
const fs::path& Folder() {
  static const fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / ("mk-bench-" + std::to_string(::getpid()));
    fs::create_directories(d);
    setenv("MKHOST_PLUGIN", MK_PLUGIN_PATH, 1);
    setenv("MKHOST_PREFS", (d / "prefs.json").c_str(), 1);
    std::atexit([] {
      std::error_code ignored;
      fs::remove_all(fs::temp_directory_path() / ("mk-bench-" + std::to_string(::getpid())), ignored);
    });
    return d;
  }();
  return dir;
}

// The document file of one wholly selected n x n-cell mesh, written once.
std::string DocumentFile(int n, std::string* error) {
  const fs::path path = Folder() / ("mesh-" + std::to_string(n) + ".mkd.json");
  if (fs::exists(path)) return path.string();
  mkh::Document doc;
  mkh::Art* art = nullptr;
  doc.Create(mkh::kMesh, kMkPlaceAboveAll, nullptr, &art);
  art->mesh->InitGrid(n, n);
  doc.SetSelected(*art, true);
  if (!mkh::SaveDocument(doc, path.string(), error)) return "";
  return path.string();
}

void BM_WholeClick_Ours(benchmark::State& state) {
  const int n = int(state.range(0));
  std::string error;
  const std::string file = DocumentFile(n, &error);
  if (file.empty()) return state.SkipWithError(error.c_str());
  const std::string out = (Folder() / "out.mkd.json").string();
  const int32_t button = mkh::ParseButton(kButton);
  auto click = [&] {
    mkh::Document doc;
    if (!mkh::LoadDocument(file, &doc, &error)) return false;
    mkh::Session session(&doc);
    if (!session.Open(&error)) return false;
    session.Start();
    const bool clicked = session.host().Click(mkh::kPaletteDialog, button, 0);
    session.Shutdown();
    if (!clicked) return error = "the click was refused", false;
    return mkh::SaveDocument(doc, out, &error);
  };
  bool clicked = true;
  const size_t peak = mkb::PeakResidentGrowth([&] { clicked = click(); });
  if (!clicked) return state.SkipWithError(error.c_str());
  state.counters["peak % of file"] = 100.0 * double(peak) / double(fs::file_size(file));
  for (auto _ : state)
    if (!click()) return state.SkipWithError(error.c_str());
}

void BM_WorkbenchClick_Ours(benchmark::State& state) {
  const int n = int(state.range(0));
  std::string error;
  const std::string source = DocumentFile(n, &error);
  if (source.empty()) return state.SkipWithError(error.c_str());
  // The server saves to its file only when asked; a copy keeps the source clean.
  const fs::path file = Folder() / ("served-" + std::to_string(n) + ".mkd.json");
  fs::copy_file(source, file, fs::copy_options::overwrite_existing);
  mkh::WorkbenchOptions options;
  options.file = file.string();
  options.port = 0;
  options.historyLimit = 1;
  options.echoDialogs = false;
  mkh::Workbench bench(options);
  if (!bench.Start(&error)) return state.SkipWithError(error.c_str());
  httplib::Client client("127.0.0.1", bench.Port());
  client.set_read_timeout(600, 0);
  const std::string body = std::string(R"({"button": ")") + kButton + R"(", "alt": false, "ctrl": false})";
  for (auto _ : state) {
    auto clicked = client.Post("/api/click", body, "application/json");
    if (!clicked || clicked->status != 200) return state.SkipWithError("the click request failed");
    auto scene = client.Get("/api/scene?uids=1");
    if (!scene || scene->status != 200) return state.SkipWithError("the scene request failed");
    auto drawn = client.Get("/api/render.png?width=1000&height=700");
    if (!drawn || drawn->status != 200) return state.SkipWithError("the render request failed");
    benchmark::DoNotOptimize(drawn->body.data());
  }
  bench.Stop();
}

BENCHMARK(BM_WholeClick_Ours) MK_SIDES;
BENCHMARK(BM_WorkbenchClick_Ours) MK_SIDES;

}  // namespace
