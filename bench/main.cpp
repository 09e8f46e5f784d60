// Benchmark driver: runs every benchmark (a line of progress each on standard
// error), then prints one table on standard output. Benchmarks are named
// BM_<Operation>_<Kind>/<side>: Kind "Ours" is the work through the host's
// suites (or the whole program path), "Direct" or "Cairo" the same work done
// the plain way, which is the reference of the ratio column. Each operation
// runs at the sides 64, 256 and 1024 (n x n cells unless its file says
// otherwise); "per doubling" is the growth of the time for each doubling of
// the side between this size and the previous one, (t(n) / t(m))^(1 / log2(n /
// m)): 4 for work linear in the cells, 2 for work linear in the side.
// Counters a benchmark sets (heap bytes per art, ...) follow in the last
// column.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

struct Measured {
  double ms = 0;
  std::map<std::string, double> counters;
};

class TableReporter : public benchmark::BenchmarkReporter {
 public:
  bool ReportContext(const Context&) override { return true; }

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration) continue;
      const std::string name = run.benchmark_name();
      if (run.error_occurred) {
        std::fprintf(stderr, "%-44s skipped: %s\n", name.c_str(), run.error_message.c_str());
        continue;
      }
      Measured m;
      m.ms = run.GetAdjustedRealTime() * Scale(run.time_unit);
      for (const auto& [key, counter] : run.counters)
        if (key != "items_per_second" && key != "bytes_per_second") m.counters[key] = counter.value;
      std::fprintf(stderr, "%-44s %12.4f ms\n", name.c_str(), m.ms);
      Split(name, m);
    }
  }

  void Finalize() override { Print(); }

 private:
  struct Row {
    std::map<int, Measured> ours, reference;
    std::string referenceKind;
  };

  static double Scale(benchmark::TimeUnit unit) {
    switch (unit) {
      case benchmark::kNanosecond: return 1e-6;
      case benchmark::kMicrosecond: return 1e-3;
      case benchmark::kMillisecond: return 1;
      default: return 1e3;
    }
  }

  // "BM_Op_Kind/side" into the table.
  void Split(const std::string& name, const Measured& m) {
    const size_t slash = name.find('/');
    const std::string head = name.substr(0, slash);
    const int side = slash == std::string::npos ? 0 : std::atoi(name.c_str() + slash + 1);
    const size_t kind = head.rfind('_');
    if (head.rfind("BM_", 0) != 0 || kind == std::string::npos || kind <= 3) return;
    const std::string op = head.substr(3, kind - 3), what = head.substr(kind + 1);
    if (!order_.count(op)) order_[op] = int(order_.size());
    Row& row = rows_[op];
    // Of several repetitions the fastest stands: what the work costs when
    // nothing else on the machine gets in its way.
    auto keep = [&](std::map<int, Measured>& sizes) {
      auto [at, made] = sizes.emplace(side, m);
      if (!made && m.ms < at->second.ms) at->second = m;
    };
    if (what == "Ours") {
      keep(row.ours);
    } else {
      keep(row.reference);
      row.referenceKind = what;
    }
  }

  void Print() const {
    std::vector<std::string> ops(order_.size());
    for (const auto& [op, k] : order_) ops[size_t(k)] = op;
    std::printf("\n%-26s %6s %12s %10s %8s %12s  %s\n", "operation", "side", "time (ms)", "reference",
                "ratio", "per doubling", "notes");
    for (const std::string& op : ops) {
      const Row& row = rows_.at(op);
      int previous = 0;
      for (const auto& [side, m] : row.ours) {
        char ratio[32] = "-", growth[32] = "-";
        auto ref = row.reference.find(side);
        if (ref != row.reference.end() && ref->second.ms > 0)
          std::snprintf(ratio, sizeof ratio, "%.2f", m.ms / ref->second.ms);
        if (previous > 0 && row.ours.at(previous).ms > 0 && side > previous)
          std::snprintf(growth, sizeof growth, "%.2f",
                        std::pow(m.ms / row.ours.at(previous).ms, 1.0 / std::log2(double(side) / previous)));
        std::string notes;
        for (const auto& [key, value] : m.counters) {
          char one[64];
          std::snprintf(one, sizeof one, "%s%s %.0f", notes.empty() ? "" : ", ", key.c_str(), value);
          notes += one;
        }
        std::printf("%-26s %6d %12.4f %10s %8s %12s  %s\n", op.c_str(), side, m.ms,
                    ref != row.reference.end() ? row.referenceKind.c_str() : "-", ratio, growth, notes.c_str());
        previous = side;
      }
    }
  }

  std::map<std::string, Row> rows_;
  std::map<std::string, int> order_;  // first seen first
};

}  // namespace

int main(int argc, char** argv) {
  // Every size is timed in the same state: with the memory it needs already
  // at hand. The small sizes run many iterations, each reusing what the one
  // before freed; a large size is often timed in a single iteration, which
  // would otherwise also time the kernel handing out hundreds of megabytes
  // of fresh pages (most of a 1024 x 1024 mesh-to-paths). So each benchmark
  // first runs untimed (at least one iteration), and the allocator keeps
  // what is freed, large blocks included, as a long-running workbench does.
  // The peak-memory counters give that memory back before they measure.
#ifdef __GLIBC__
  mallopt(M_MMAP_MAX, 0);
  mallopt(M_TRIM_THRESHOLD, INT_MAX);
#endif
  // A short minimum time per benchmark keeps the whole run within minutes;
  // the large sizes run few iterations, each long enough to time well.
  std::vector<char*> args(argv, argv + argc);
  // Each benchmark runs three times and the table shows the fastest: on a
  // shared machine a single run of a large size can take twice its time.
  static char kMinTime[] = "--benchmark_min_time=0.2", kWarmUp[] = "--benchmark_min_warmup_time=0.05",
              kRepetitions[] = "--benchmark_repetitions=3";
  for (char* option : {kMinTime, kWarmUp, kRepetitions}) {
    const std::string key = std::string(option).substr(0, std::string(option).find('='));
    bool given = false;
    for (int k = 1; k < argc; ++k) given = given || std::string(argv[k]).rfind(key, 0) == 0;
    if (!given) args.push_back(option);
  }
  int count = int(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  TableReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
