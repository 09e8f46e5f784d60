// Running the real mkhost from a test: a scratch folder per test, the
// command's exit status and both output streams.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace mktest {

struct Outcome {
  int status = -1;  // exit status, -1 when mkhost did not exit normally
  std::string out, err;
};

std::string Slurp(const std::filesystem::path& p);

class MkhostTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // mkhost with args (quoted as needed) and an optional environment prefix;
  // its preferences stay in the test's folder, not the user's.
  Outcome Mkhost(const std::string& args, const std::string& env = "") const;
  // Any shell command line, with the same preferences file and outputs.
  Outcome Shell(const std::string& command) const;
  std::string P(const std::string& name) const { return (dir_ / name).string(); }

  std::filesystem::path dir_;
};

}  // namespace mktest
