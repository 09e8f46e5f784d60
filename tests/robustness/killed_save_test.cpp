// mkhost killed at any moment of clicks on a large document, updated in
// place: the file is always a whole document as mkhost wrote it (it loads and
// writes back to the same text), never a part of one.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "docfile.h"
#include "document.h"
#include "support/mkhost_runner.h"

extern char** environ;

namespace {

class KilledSave : public mktest::MkhostTest {};

TEST_F(KilledSave, TheFileIsAlwaysAWholeDocument) {
  // 128 x 128 cells, every node selected: a few megabytes to write.
  mkh::Document doc;
  mkh::Art* art = nullptr;
  ASSERT_EQ(doc.Create(mkh::kMesh, kMkPlaceAboveAll, nullptr, &art), kMkNoErr);
  ASSERT_EQ(art->mesh->InitGrid(128, 128), kMkNoErr);
  doc.SetSelected(*art, true);
  const std::string file = P("big.mkd.json");
  std::string error;
  ASSERT_TRUE(mkh::SaveDocument(doc, file, &error)) << error;

  setenv("MKHOST_PREFS", P("prefs.json").c_str(), 1);
  setenv("MKHOST_PLUGIN", MK_PLUGIN_PATH, 1);
  std::mt19937 random(7);
  int killed = 0;
  for (int round = 0; round < 12; ++round) {
    // Alternately keeping the nodes and inverting the selection: every
    // click that finishes changes the file.
    std::vector<std::string> args = {MK_MKHOST, "click", "filter-selection", file};
    if (round % 2) args.insert(args.begin() + 3, "--ctrl");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, MK_MKHOST, nullptr, nullptr, argv.data(), environ), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(random() % 400));
    if (::kill(pid, SIGKILL) == 0) ++killed;
    int status = 0;
    ::waitpid(pid, &status, 0);
    mkh::Document back;
    ASSERT_TRUE(mkh::LoadDocument(file, &back, &error)) << "round " << round << ": " << error;
    EXPECT_EQ(mkh::DocumentToJson(back), mktest::Slurp(file)) << "round " << round;
  }
  EXPECT_GT(killed, 0);
}

}  // namespace
