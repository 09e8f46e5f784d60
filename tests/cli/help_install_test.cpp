// mkhost's help, its answers to words it does not know, and mkhost as
// installed and as packaged: finding its plug-in with no MKHOST_PLUGIN.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "support/mkhost_runner.h"

namespace fs = std::filesystem;

namespace {

using mktest::Outcome;
using mktest::Slurp;

using Cli = mktest::MkhostTest;

// The commands a usage text names: the word after "mkhost " at a line's start.
std::set<std::string> CommandsNamed(const std::string& text) {
  // The name must start with a small letter, so "mkhost COMMAND" and "mkhost --version" name
  // nothing, while "  mkhost export-svg FILE" gives export-svg. Being static, the pattern is
  // compiled once.
  static const std::regex line(R"(^\s*mkhost ([a-z][a-z-]*))");
  std::set<std::string> names;
  std::istringstream in(text);
  // Each line is searched by itself, so ^ stands for the start of that line. A command shown on
  // several lines enters the set once.
  for (std::string s; std::getline(in, s);) {
    std::smatch m;
    if (std::regex_search(s, m, line)) names.insert(m[1]);
  }
  return names;
}

int Lines(const std::string& s) { return int(std::count(s.begin(), s.end(), '\n')); }

TEST_F(Cli, HelpGoesToStandardOutputWithStatusZero) {
  for (const char* ask : {"--help", "-h", "help"}) {
    Outcome r = Mkhost(ask);
    EXPECT_EQ(r.status, 0) << ask << "\n" << r.err;
    EXPECT_EQ(r.out.rfind("Usage: mkhost COMMAND", 0), 0u) << ask << "\n" << r.out;
    EXPECT_EQ(r.err, "") << ask;
  }
  Outcome version = Mkhost("--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, std::string("mkhost (Mesh Kneader) ") + MK_VERSION + "\n");
}

// Every command the usage on errors and the README name has its own help,
// and the help names no command they do not.
TEST_F(Cli, EveryCommandHasItsHelp) {
  const std::set<std::string> inHelp = CommandsNamed(Mkhost("--help").out);
  // With no arguments the usage text is an error and goes to standard error, hence err here and
  // out above.
  const std::set<std::string> onError = CommandsNamed(Mkhost("").err);
  std::string readme = Slurp(fs::path(MK_EXAMPLES_DIR) / ".." / "README.md");
  const size_t block = readme.find("## Command line");
  // Must come before the substr below, which cannot start at npos.
  ASSERT_NE(block, std::string::npos);
  // Cuts from the heading to the fence that closes its first code block. The + 3 steps over the
  // opening fence, or the outer search would find that one again. With the heading at 100 and
  // fences at 150 and 400, the search resumes at 153, finds 400, and 300 characters are kept.
  readme = readme.substr(block, readme.find("```", readme.find("```", block) + 3) - block);
  EXPECT_EQ(inHelp, onError);
  EXPECT_EQ(inHelp, CommandsNamed(readme));
  // Two empty sets would be equal, and the loop below would then check nothing.
  ASSERT_FALSE(inHelp.empty());
  for (const std::string& command : inHelp) {
    // The test never creates x.json, so the second form shows that help is answered without the
    // document being needed.
    for (const std::string& ask : {command + " --help", command + " x.json -h", "help " + command}) {
      Outcome r = Mkhost(ask);
      EXPECT_EQ(r.status, 0) << ask << "\n" << r.err;
      EXPECT_NE(r.out.find("  mkhost " + command + " "), std::string::npos) << ask << "\n" << r.out;
      // The set must hold this command alone, so a command's help may not begin a line with the
      // usage of another.
      EXPECT_EQ(CommandsNamed(r.out), std::set<std::string>{command}) << ask << "\n" << r.out;
    }
  }
}

TEST_F(Cli, UnknownWordsAreOneLineWithTheNearestChoice) {
  struct Case {
    // said is looked for as part of the message; the semicolon after "frobnicate" marks the form
    // that offers no near match.
    std::string args, said;
  } cases[] = {
      {"rendr x.json", "unknown command \"rendr\" (did you mean render?)"},
      {"expot-svg x.json -o y.svg", "(did you mean export-svg?)"},
      {"frobnicate", "unknown command \"frobnicate\";"},
      {"help clik", "(did you mean click?)"},
      {"click filter-selction x.json", "unknown button \"filter-selction\" (did you mean filter-selection?)"},
      {"click cut x.json", "(did you mean cut-mesh?)"},
      {"click shift x.json", "(did you mean shift-colours or shift-selection?)"},
      {"click 1036 x.json", "unknown button \"1036\""},
  };
  for (const Case& c : cases) {
    Outcome r = Mkhost(c.args);
    EXPECT_EQ(r.status, 2) << c.args;
    EXPECT_EQ(Lines(r.err), 1) << c.args << "\n" << r.err;
    EXPECT_NE(r.err.find(c.said), std::string::npos) << c.args << "\n" << r.err;
    EXPECT_EQ(r.out, "") << c.args;
  }
}

// An installed mkhost's palette, with the plug-in found in lib/mesh-kneader
// beside bin, not through MKHOST_PLUGIN.
std::string InstalledPalette(const fs::path& prefix) {
  // env -u drops the variable for this one command only and leaves the test's own environment as
  // it was.
  return "env -u MKHOST_PLUGIN " + (prefix / "bin/mkhost").string() + " info --palette";
}

// Shared by the installed and the unpacked copy. Besides the status it looks for the version in
// the palette's title: version 1.2 would need palette "Mesh Kneader (1.2)".
void ExpectPalette(const Outcome& r) {
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find(std::string("palette \"Mesh Kneader (") + MK_VERSION + ")\""), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("button 1024"), std::string::npos) << r.out;
}

TEST_F(Cli, InstalledMkhostFindsItsPlugin) {
  const fs::path prefix = P("prefix");
  // The prefix given here replaces the one the build was configured with, so the files land in the
  // test's directory.
  Outcome install = Shell(std::string(MK_CMAKE) + " --install " + MK_BUILD_DIR + " --prefix " + prefix.string());
  ASSERT_EQ(install.status, 0) << install.out << install.err;
  for (const char* file : {"bin/mkhost", "lib/mesh-kneader/libmeshkneader.so", "share/doc/mesh-kneader/mkhost-help.txt",
                           "share/doc/mesh-kneader/file-format.md", "share/doc/mesh-kneader/mkd.schema.json",
                           "share/doc/mesh-kneader/README.md"})
    EXPECT_TRUE(fs::is_regular_file(prefix / file)) << file;
  // With no copy of the plug-in beside the program, the palette check below can pass only if it is
  // found elsewhere.
  EXPECT_FALSE(fs::exists(prefix / "bin/libmeshkneader.so"));
  // The two texts must agree byte for byte, so an installed help file older than the program fails
  // here.
  EXPECT_EQ(Slurp(prefix / "share/doc/mesh-kneader/mkhost-help.txt"), Mkhost("--help").out);
  ExpectPalette(Shell(InstalledPalette(prefix)));
}

TEST_F(Cli, DebianPackageHasTheVersionAndWorksUnpacked) {
  // cpack reads its configuration from the current directory, hence the cd; -B sends the package
  // to the test's directory.
  Outcome pack = Shell(std::string("cd ") + MK_BUILD_DIR + " && " + MK_CPACK + " -G DEB -B " + P("package"));
  ASSERT_EQ(pack.status, 0) << pack.out << pack.err;
  fs::path deb;
  // cpack may leave its working files here too, so the package is picked by its extension.
  for (const auto& entry : fs::directory_iterator(P("package")))
    if (entry.path().extension() == ".deb") deb = entry.path();
  ASSERT_FALSE(deb.empty()) << pack.out;
  Outcome fields = Shell("dpkg-deb --field " + deb.string() + " Package Version");
  EXPECT_EQ(fields.out, std::string("Package: mesh-kneader\nVersion: ") + MK_VERSION + "\n");
  // -x only unpacks the files: nothing is installed on the machine and no administrator rights are
  // needed.
  ASSERT_EQ(Shell("dpkg-deb -x " + deb.string() + " " + P("root")).status, 0);
  // The package keeps its files under usr, so that directory takes the part of the install prefix.
  ExpectPalette(Shell(InstalledPalette(P("root") + "/usr")));
}

}  // namespace
