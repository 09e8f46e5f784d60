/*
 * Runs shell commands for a test inside a scratch folder and collects their exit status and
 * output. SetUp creates the folder, each command leaves its two streams there as files that are
 * read back at once, and TearDown deletes it.
 */
#include "support/mkhost_runner.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace mktest {

// A file that cannot be opened reads as an empty string.
std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void MkhostTest::SetUp() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // The process id keeps simultaneous runs of the same test apart.
  dir_ = fs::temp_directory_path() /
         ("mkhost-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" + std::to_string(::getpid()));
  fs::remove_all(dir_);
  fs::create_directories(dir_);
}

void MkhostTest::TearDown() { fs::remove_all(dir_); }

Outcome MkhostTest::Mkhost(const std::string& args, const std::string& env) const {
  return Shell(env + " " + MK_MKHOST + " " + args);
}

Outcome MkhostTest::Shell(const std::string& command) const {
  const fs::path out = dir_ / "stdout", err = dir_ / "stderr";
  const std::string cmd = "MKHOST_PREFS=" + P("prefs.json") + " " + command + " >" + out.string() + " 2>" + err.string();
  const int raw = std::system(cmd.c_str());
  Outcome r;
  // The value of system is a wait status, which holds an exit code only after a normal exit.
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = Slurp(out);
  r.err = Slurp(err);
  return r;
}

}  // namespace mktest
