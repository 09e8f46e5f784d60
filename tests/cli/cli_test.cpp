// mkhost end to end: the real executable loading the real plug-in module.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "docfile.h"
#include "document.h"

namespace fs = std::filesystem;

namespace {

struct Outcome {
  int status = -1;
  std::string out, err;
};

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class Cli : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("mkhost-cli-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs mkhost with args (already quoted as needed) and an optional environment prefix.
  Outcome Mkhost(const std::string& args, const std::string& env = "") {
    Outcome r;
    fs::path out = dir_ / "stdout", err = dir_ / "stderr";
    // The preferences stay in the test's folder, not the user's.
    std::string cmd = "MKHOST_PREFS=" + (dir_ / "prefs.json").string() + " " + env + " " + MK_MKHOST +
                      std::string(" ") + args + " >" + out.string() + " 2>" + err.string();
    int raw = std::system(cmd.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = Slurp(out);
    r.err = Slurp(err);
    return r;
  }
  std::string P(const std::string& name) { return (dir_ / name).string(); }

  fs::path dir_;
};

TEST_F(Cli, DemoClickFilterKeepsOnlyNodes) {
  ASSERT_EQ(Mkhost("demo -o " + P("s.json")).status, 0);
  Outcome click = Mkhost("click filter-selection --check-handles " + P("s.json") + " -o " + P("f.json"));
  ASSERT_EQ(click.status, 0) << click.err;

  mkh::Document before, after;
  std::string error;
  ASSERT_TRUE(mkh::LoadDocument(P("s.json"), &before, &error)) << error;
  ASSERT_TRUE(mkh::LoadDocument(P("f.json"), &after, &error)) << error;
  // The sample selects nodes and a non-node vertex; keeping nodes drops the vertex only.
  auto count = [](const mkh::Document& d, bool nodes) {
    int n = 0;
    for (const mkh::Art* a : const_cast<mkh::Document&>(d).All())
      if (a->type == mkh::kMesh)
        for (mkh::VertexId v = a->mesh.FirstVertex(); v; v = a->mesh.NextVertex(v))
          n += a->mesh.vertices[v].selected && a->mesh.vertices[v].isNode == nodes;
    return n;
  };
  EXPECT_GT(count(before, false), 0);
  EXPECT_EQ(count(after, false), 0);
  EXPECT_EQ(count(after, true), count(before, true));
}

TEST_F(Cli, CtrlAltOnTheFilterRunsNothing) {
  ASSERT_EQ(Mkhost("demo -o " + P("s.json")).status, 0);
  ASSERT_EQ(Mkhost("click 1024 --alt --ctrl " + P("s.json") + " -o " + P("f.json")).status, 0);
  mkh::Document a, b;
  std::string error;
  ASSERT_TRUE(mkh::LoadDocument(P("s.json"), &a, &error));
  ASSERT_TRUE(mkh::LoadDocument(P("f.json"), &b, &error));
  EXPECT_EQ(mkh::DocumentToJson(a), mkh::DocumentToJson(b));
}

TEST_F(Cli, ExitCodes) {
  struct Case {
    std::string args;
    int status;
  } cases[] = {
      {"", 2},
      {"frobnicate", 2},
      {"click no-such-button x.json", 2},
      {"click 999 x.json", 2},
      {"click filter-selection", 2},
      {"info --bogus x.json", 2},
      {"info " + P("missing.json"), 1},
      {"click filter-selection " + P("missing.json"), 1},
  };
  for (const Case& c : cases) {
    Outcome r = Mkhost(c.args);
    EXPECT_EQ(r.status, c.status) << "mkhost " << c.args << "\n" << r.err;
    EXPECT_FALSE(r.err.empty()) << c.args;
  }
}

TEST_F(Cli, MalformedInputIsRefusedAndKept) {
  const std::string bad = "{\"format\": \"meshkneader\", \"version\": 1, \"art\": [{\"type\": \"mesh\", \"iSize\": -3}]}";
  std::ofstream(P("bad.json")) << bad;
  Outcome r = Mkhost("click filter-selection " + P("bad.json"));
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("/art/0"), std::string::npos) << r.err;
  EXPECT_EQ(Slurp(P("bad.json")), bad);
  EXPECT_FALSE(fs::exists(P("out.json")));
  EXPECT_EQ(Mkhost("click filter-selection " + P("bad.json") + " -o " + P("out.json")).status, 1);
  EXPECT_FALSE(fs::exists(P("out.json")));
}

TEST_F(Cli, PluginThatCannotBeLoadedIsRefused) {
  ASSERT_EQ(Mkhost("demo -o " + P("s.json")).status, 0);
  std::ofstream(P("not-a-module.so")) << "plain text";
  for (const std::string& plugin : {P("nothing-here.so"), P("not-a-module.so")}) {
    Outcome r = Mkhost("click filter-selection " + P("s.json"), "MKHOST_PLUGIN=" + plugin);
    EXPECT_EQ(r.status, 1) << plugin;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
}

TEST_F(Cli, InfoSummarisesTheSelection) {
  ASSERT_EQ(Mkhost("demo -o " + P("s.json")).status, 0);
  Outcome r = Mkhost("info " + P("s.json"));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("mesh \"sample\""), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("[selected]"), std::string::npos) << r.out;
}

}  // namespace
