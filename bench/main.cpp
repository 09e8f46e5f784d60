// Benchmark driver: runs every benchmark, then prints for each pair
// "BM_X_Ours/ARGS" and "BM_X_Direct/ARGS" (or "BM_X_Cairo/ARGS") the ratio of
// their times, ours over the reference.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration && !run.error_occurred)
        times_[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }

  void PrintRatios() const {
    bool header = false;
    for (const auto& [name, ours] : times_) {
      size_t at = name.find("_Ours");
      if (at == std::string::npos) continue;
      for (const char* ref : {"_Direct", "_Cairo"}) {
        std::string other = name.substr(0, at) + ref + name.substr(at + 5);
        auto it = times_.find(other);
        if (it == times_.end() || it->second <= 0) continue;
        if (!header) std::printf("\n%-48s %10s\n", "ours / reference", "ratio"), header = true;
        std::printf("%-48s %10.2f\n", (name + " vs " + (ref + 1)).c_str(), ours / it->second);
      }
    }
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
