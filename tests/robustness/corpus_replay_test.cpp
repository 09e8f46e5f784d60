// Every input the fuzzers keep in fuzz/corpus, replayed through the same
// targets in every build (the sanitized one included), so that what once
// broke a reader stays fixed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fuzz_targets.h"
#include "support/mkhost_runner.h"

namespace fs = std::filesystem;

namespace {

struct Target {
  const char* name;    // for messages
  const char* corpus;  // folder of fuzz/corpus
  std::string (*run)(const uint8_t*, size_t);
};

const Target kTargets[] = {
    {"document", "document", mkfuzz::FuzzDocument},
    {"render round trip", "document", mkfuzz::FuzzRenderRoundTrip},
    {"svg import", "svg", mkfuzz::FuzzSvgImport},
    {"png", "png", mkfuzz::FuzzPng},
};

TEST(CorpusReplay, EveryKeptInputIsHandledSoundly) {
  for (const Target& t : kTargets) {
    const fs::path dir = fs::path(MK_FUZZ_CORPUS_DIR) / t.corpus;
    ASSERT_TRUE(fs::is_directory(dir)) << dir;
    int inputs = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
      const std::string bytes = mktest::Slurp(entry.path().string());
      const std::string why = t.run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
      EXPECT_EQ(why, "") << t.name << ": " << entry.path().filename();
      ++inputs;
    }
    EXPECT_GT(inputs, 0) << t.name << ": an empty corpus tries nothing";
  }
}

// Truncations and byte flips of the kept inputs: cheap mutations that reach
// the readers' error paths in builds without a fuzzer.
TEST(CorpusReplay, DamagedInputsAreRefusedOrReadSoundly) {
  for (const Target& t : kTargets) {
    for (const auto& entry : fs::directory_iterator(fs::path(MK_FUZZ_CORPUS_DIR) / t.corpus)) {
      const std::string bytes = mktest::Slurp(entry.path().string());
      const size_t step = std::max<size_t>(1, bytes.size() / 24);
      for (size_t at = 0; at < bytes.size(); at += step) {
        std::string cut = bytes.substr(0, at);
        std::string flipped = bytes;
        flipped[at] = char(flipped[at] ^ 0x5a);
        for (const std::string* input : {&cut, &flipped}) {
          const std::string why = t.run(reinterpret_cast<const uint8_t*>(input->data()), input->size());
          EXPECT_EQ(why, "") << t.name << ": " << entry.path().filename() << (input == &cut ? " cut at " : " flipped at ")
                             << at;
        }
      }
    }
  }
}

}  // namespace
