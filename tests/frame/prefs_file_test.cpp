// The host's preferences file: typed values kept between runs, written whole,
// and a corrupt file reported and replaced, never a crash.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "adm/prefs.h"

namespace fs = std::filesystem;

namespace {

// Exercises the preferences store in-process on a prefs.json in a directory named after the
// process id, made anew for each test. Load fixes the path and reports a corrupt file through its
// warning; Save takes no path and writes back to the loaded one, so Load has to come first. Saved
// values are read through a second object, so that they must have passed through the disk. The
// last test checks how the path is picked from the environment.
class PrefsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("mk-prefs-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    path_ = (dir_ / "prefs.json").string();
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Slurp() {
    std::ifstream in(path_);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  fs::path dir_;
  std::string path_;
};

TEST_F(PrefsFile, EveryTypeSurvivesARoundTripAndNothingIsLeftBeside) {
  mkh::adm::Preferences a;
  std::string warning, error;
  // The file does not exist yet, which is no reason for a warning.
  a.Load(path_, &warning);
  EXPECT_TRUE(warning.empty());
  a.SetText("S", "text", "Kneader_Plug-ins");
  a.SetInteger("S", "int", -7168);
  a.SetPoint("S", "point", {-3, 40});
  a.SetBoolean("T", "flag", false);
  ASSERT_TRUE(a.Save(&error)) << error;

  mkh::adm::Preferences b;
  b.Load(path_, &warning);
  EXPECT_TRUE(warning.empty()) << warning;
  EXPECT_EQ(b.Text("S", "text"), "Kneader_Plug-ins");
  EXPECT_EQ(b.Integer("S", "int"), -7168);
  ASSERT_TRUE(b.Point("S", "point"));
  EXPECT_EQ(b.Point("S", "point")->h, -3);
  EXPECT_EQ(b.Point("S", "point")->v, 40);
  EXPECT_EQ(b.Boolean("T", "flag"), false);
  // A value is only read as its own type.
  EXPECT_FALSE(b.Integer("S", "text"));
  EXPECT_FALSE(b.Text("S", "int"));
  EXPECT_FALSE(b.Boolean("S", "missing"));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1) << "a temporary file was left";
}

TEST_F(PrefsFile, ALinkPlantedBesideTheFileIsNotFollowed) {
  // A temporary name that others can guess (the file's name and our process
  // id) must not lead the save into a file it does not own.
  const fs::path victim = dir_ / "victim";
  std::ofstream(victim) << "keep";
  // Save must not write through a link waiting at this name: victim would then lose its text,
  // which is read back below.
  fs::create_symlink(victim, path_ + ".tmp-" + std::to_string(::getpid()));
  mkh::adm::Preferences a;
  std::string warning, error;
  a.Load(path_, &warning);
  a.SetInteger("S", "int", 5);
  ASSERT_TRUE(a.Save(&error)) << error;
  std::ifstream in(victim);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "keep");
  EXPECT_NE(Slurp().find("\"int\""), std::string::npos);
}

TEST_F(PrefsFile, ACorruptFileIsReportedAndReplacedByTheDefaults) {
  const char* corrupt[] = {
      "{\"S\": {\"a\": 1",                // cut short
      "[1, 2, 3]",                        // not an object
      "{\"S\": 5}",                       // a section that is not an object
      "{\"S\": {\"p\": [1, 2, 3]}}",      // not a point
      "{\"S\": {\"n\": 1.5}}",            // not an integer
      "{\"S\": {\"n\": 4294967296}}",     // beyond 32 bits
      "\xff\xfe garbage",
  };
  for (const char* text : corrupt) {
    std::ofstream(path_, std::ios::trunc) << text;
    mkh::adm::Preferences p;
    std::string warning, error;
    p.Load(path_, &warning);
    EXPECT_NE(warning.find("corrupt"), std::string::npos) << text;
    EXPECT_NE(warning.find(path_), std::string::npos) << text;
    // The cut-short case holds a readable "a" before the break; nothing of a corrupt file may be
    // kept.
    EXPECT_FALSE(p.Integer("S", "a")) << text;
    // Nothing was set since the load, yet the save must still put a readable file in place of the
    // corrupt one.
    ASSERT_TRUE(p.Save(&error)) << error;
    mkh::adm::Preferences again;
    std::string second;
    again.Load(path_, &second);
    EXPECT_TRUE(second.empty()) << "not replaced: " << text << " -> " << Slurp();
  }
}

TEST_F(PrefsFile, TheFileIsFoundFromTheEnvironment) {
  // The first variable that is set and not empty wins; the third case has two empty ones and falls
  // through to HOME, under .config.
  struct Case {
    const char* prefs;
    const char* xdg;
    const char* home;
    std::string want;
  } cases[] = {
      {"/p/prefs.json", "/x", "/h", "/p/prefs.json"},
      {nullptr, "/x", "/h", "/x/mkhost/prefs.json"},
      {"", "", "/h", "/h/.config/mkhost/prefs.json"},
  };
  // Copies the value, since a later setenv may invalidate the pointer from getenv, and tells an
  // unset variable from an empty one.
  auto keep = [](const char* name) {
    const char* v = std::getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
  };
  const auto prefs = keep("MKHOST_PREFS"), xdg = keep("XDG_CONFIG_HOME"), home = keep("HOME");
  auto put = [](const char* name, const char* value) {
    if (value) ::setenv(name, value, 1);
    else ::unsetenv(name);
  };
  for (const Case& c : cases) {
    put("MKHOST_PREFS", c.prefs);
    put("XDG_CONFIG_HOME", c.xdg);
    put("HOME", c.home);
    EXPECT_EQ(mkh::adm::Preferences::DefaultPath(), c.want);
  }
  // The environment belongs to the whole test process, so it is put back for later tests. The
  // checks above do not return early, so this is reached.
  put("MKHOST_PREFS", prefs ? prefs->c_str() : nullptr);
  put("XDG_CONFIG_HOME", xdg ? xdg->c_str() : nullptr);
  put("HOME", home ? home->c_str() : nullptr);
}

}  // namespace
