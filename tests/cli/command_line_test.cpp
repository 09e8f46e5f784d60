// How every mkhost command reads its arguments: --opt=value and --opt value,
// -- ending the options, -o - for standard output, help before anything else,
// and usage errors as one line naming the nearest option.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/mkhost_runner.h"

namespace fs = std::filesystem;

namespace {

using mktest::Outcome;
using mktest::Slurp;

// Gives each test its own sample document, s.json, written by mkhost's own demo command. The tests
// then run real command lines on it and compare exit status, standard output and standard error
// with tables of expected text, so the wording of the messages is part of what is held fixed here.
class CommandLine : public mktest::MkhostTest {
 protected:
  void SetUp() override {
    MkhostTest::SetUp();
    // A fatal failure in SetUp keeps the test body from running, so no test goes on without
    // s.json.
    ASSERT_EQ(Mkhost("demo -o " + P("s.json")).status, 0);
  }
};

// Counts newline characters, not pieces of text: a message with no newline at its end counts as 0
// lines and so also fails a check for 1.
int Lines(const std::string& s) { return int(std::count(s.begin(), s.end(), '\n')); }

// Accepted forms: the status and a piece of standard output; nothing written
// to any file called "-".
TEST_F(CommandLine, OptionFormsAndStandardOutput) {
  const std::string s = P("s.json");
  const struct {
    std::string args;
    // The comparison is with raw bytes. In "\x89PNG" the hex escape stops at P, which is no hex
    // digit, so the string is the byte 0x89 followed by the letters PNG.
    const char* begins;  // standard output's first bytes
  } cases[] = {
      {"render " + s + " -o - --width=40", "\x89PNG"},
      {"render " + s + " --format=pdf --width 40 -o -", "%PDF-"},
      {"render " + s + " -o - --format pdf --view=0,0,10,10 --width=8", "%PDF-"},
      {"export-svg " + s + " -o - --view=-5,-5,40,30 --no-fallback", "<?xml"},
      {"demo -o -", "{"},
      {"click filter-selection " + s + " -o -", "{"},
      {"new --rows=2 --columns=3 --color=rgb:1,0,0 -o -", "{"},
      {"info " + s, "document: 3 art objects"},
      {"info -- " + s, "document: 3 art objects"},
      {"render " + s + " --width 30 --height 20 -o - --width 10", "\x89PNG"},  // the last --width counts
      {"render " + s + " --width oops --help", "Usage:\n  mkhost render FILE"},
      {"click --help", "Usage:\n  mkhost click BUTTON"},
      {"serve --port=1 -h", "Usage:\n  mkhost serve"},
  };
  for (const auto& c : cases) {
    // The command runs inside the test's own directory, so a file wrongly named "-" would land
    // where the check below looks for it.
    const Outcome r = Shell("cd " + P("") + " && " + MK_MKHOST + " " + c.args);
    EXPECT_EQ(r.status, 0) << c.args << "\n" << r.err;
    // Searching backwards from position 0 can match only at the start, so 0 means "begins with". A
    // match further on gives npos and fails.
    EXPECT_EQ(r.out.rfind(c.begins, 0), 0u) << c.args << "\n" << r.out.substr(0, 80);
    EXPECT_FALSE(fs::exists(P("-"))) << c.args;
  }
  // Standard output holds exactly the document a file would.
  ASSERT_EQ(Mkhost("click filter-selection " + s + " -o " + P("f.json")).status, 0);
  EXPECT_EQ(Mkhost("click filter-selection " + s + " -o -").out, Slurp(P("f.json")));
}

// After --, a word starting with - is an operand.
TEST_F(CommandLine, DoubleDashEndsTheOptions) {
  // The file really exists, so status 0 below shows that -s.json was opened as a document and not
  // merely let through by the option reader.
  fs::copy_file(P("s.json"), P("-s.json"));
  Outcome r = Shell("cd " + P("") + " && " + MK_MKHOST + " info -- -s.json");
  EXPECT_EQ(r.status, 0) << r.err;
  // Here s.json already fills the place of FILE, so the first word after -- is one operand too
  // many. Read as an option, --width 10 would have been accepted.
  r = Shell("cd " + P("") + " && " + MK_MKHOST + " render s.json -o x.png -- --width 10");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("unexpected operand \"--width\""), std::string::npos) << r.err;
}

// Each case must fail on its arguments alone: status 2, one line on standard error, nothing on
// standard output.
TEST_F(CommandLine, UsageErrorsAreOneLineWithStatusTwo) {
  // The leading space in png lets it be joined straight onto the arguments before it.
  const std::string s = P("s.json"), png = " -o " + P("x.png");
  const struct {
    std::string args;
    const char* said;
  } cases[] = {
      {"render " + s + png + " --widht 10", "mkhost: render: unknown option \"--widht\" (did you mean --width?)"},
      {"render " + s + png + " --widht=10", "unknown option \"--widht\" (did you mean --width?)"},
      {"render " + s + png + " --overlya", "(did you mean --overlay?)"},
      {"export-svg " + s + " -o x.svg --fallback 10", "(did you mean --fallback-dpi?)"},
      {"info " + s + " --palete", "info: unknown option \"--palete\" (did you mean --palette?)"},
      {"click filter-selection " + s + " --selct-all", "(did you mean --select-all?)"},
      {"click filter-selection " + s + " --ctlr", "(did you mean --ctrl?)"},
      {"serve --prot 8080", "(did you mean --port?)"},
      {"--verison", "mkhost: unknown option \"--verison\" (did you mean --version?)"},
      {"render " + s + png + " --width", "render: --width needs a whole number of pixels"},
      {"render " + s + png + " --width 0", "render: --width needs a whole number of pixels"},
      {"render " + s + png + " --view=1,2,3", "render: --view needs four numbers X0 Y0 X1 Y1"},
      {"render " + s + png + " --dpi=", "render: --dpi needs a number"},
      {"render " + s, "render: -o OUT.png|OUT.pdf is needed"},
      {"render " + s + " x.json" + png, "render: unexpected operand \"x.json\""},
      {"render " + s + " -o -  --format gif", "render: --format needs png or pdf"},
      {"export-svg " + s + " -o - --no-fallback --fallback-dpi 10", "excludes"},
      {"place " + P("a.png"), "place: FILE is needed"},
      {"new --rows 2 -o -", "new: --columns is needed"},
      {"info", "info: FILE is needed"},
      {"info --palette " + s, "info: --palette takes no document"},
      {"run " + s, "run: FILE is needed"},
      {"help render click", "help takes at most one command"},
  };
  for (const auto& c : cases) {
    const Outcome r = Mkhost(c.args);
    EXPECT_EQ(r.status, 2) << c.args << "\n" << r.err;
    EXPECT_EQ(Lines(r.err), 1) << c.args << "\n" << r.err;
    // The text may stand anywhere in the line, so a case can give only the part it is about, such
    // as the suggestion.
    EXPECT_NE(r.err.find(c.said), std::string::npos) << c.args << "\n" << r.err;
    EXPECT_EQ(r.out, "") << c.args;
  }
  // One look after the loop is enough: no case may create x.png and nothing here removes it, so a
  // picture written by any of them would still be there.
  EXPECT_FALSE(fs::exists(P("x.png")));
}

}  // namespace
