// mkhost end to end: the real executable loading the real plug-in module.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <fstream>
#include <sstream>
#include <string>

#include "docfile.h"
#include "support/mkhost_runner.h"
#include "document.h"

namespace fs = std::filesystem;

namespace {

using mktest::Outcome;
using mktest::Slurp;

using Cli = mktest::MkhostTest;

// The click writes to a second file with -o, which leaves the sample as it was for comparing the
// selection before and after.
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
    // Adds 1 for each selected vertex whose isNode equals the argument: true counts selected
    // nodes, false the other selected vertices. The walk over a mesh ends when NextVertex returns
    // 0.
    int n = 0;
    for (const mkh::Art* a : const_cast<mkh::Document&>(d).All())
      if (a->type == mkh::kMesh)
        for (mkh::VertexId v = a->mesh->FirstVertex(); v; v = a->mesh->NextVertex(v))
          n += a->mesh->vertices[v].selected && a->mesh->vertices[v].isNode == nodes;
    return n;
  };
  // Guards the next check: if the sample had no such vertex selected, a filter that did nothing
  // would pass too.
  EXPECT_GT(count(before, false), 0);
  EXPECT_EQ(count(after, false), 0);
  EXPECT_EQ(count(after, true), count(before, true));
}

// Names the button by number instead of by name. With both keys held the click still succeeds and
// writes its output, but the document must be unchanged.
TEST_F(Cli, CtrlAltOnTheFilterRunsNothing) {
  ASSERT_EQ(Mkhost("demo -o " + P("s.json")).status, 0);
  ASSERT_EQ(Mkhost("click 1024 --alt --ctrl " + P("s.json") + " -o " + P("f.json")).status, 0);
  mkh::Document a, b;
  std::string error;
  ASSERT_TRUE(mkh::LoadDocument(P("s.json"), &a, &error));
  ASSERT_TRUE(mkh::LoadDocument(P("f.json"), &b, &error));
  // Both files are loaded and written out again as JSON, so the comparison covers the whole
  // document and not just its selection.
  EXPECT_EQ(mkh::DocumentToJson(a), mkh::DocumentToJson(b));
}

// Status 2 means the command line itself is wrong, 1 that a proper command failed on its file. No
// test here creates x.json, so getting 2 and not 1 shows that the arguments are judged before the
// file is opened.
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

// The text is valid JSON, but a mesh cannot have size -3, so the refusal has to come from reading
// the art. The message must say where, here /art/0.
TEST_F(Cli, MalformedInputIsRefusedAndKept) {
  const std::string bad = "{\"format\": \"meshkneader\", \"version\": 1, \"art\": [{\"type\": \"mesh\", \"iSize\": -3}]}";
  std::ofstream(P("bad.json")) << bad;
  Outcome r = Mkhost("click filter-selection " + P("bad.json"));
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("/art/0"), std::string::npos) << r.err;
  // Without -o a click saves over its input, so a failed load must end before anything is written.
  EXPECT_EQ(Slurp(P("bad.json")), bad);
  EXPECT_FALSE(fs::exists(P("out.json")));
  EXPECT_EQ(Mkhost("click filter-selection " + P("bad.json") + " -o " + P("out.json")).status, 1);
  EXPECT_FALSE(fs::exists(P("out.json")));
}

TEST_F(Cli, PluginThatCannotBeLoadedIsRefused) {
  ASSERT_EQ(Mkhost("demo -o " + P("s.json")).status, 0);
  std::ofstream(P("not-a-module.so")) << "plain text";
  // One path does not exist; the other is a file that is there but is no module. Both must end
  // with status 1 and a message of exactly one line.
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

// Checks the singular for one and the plural for zero. The whole output is compared, so
// indentation counts too: two more spaces for each level.
TEST_F(Cli, InfoCountsInProperEnglish) {
  std::ofstream(P("g.json")) << R"({"format": "meshkneader", "version": 1, "art": [
      {"type": "group", "name": "g", "children": [{"type": "group", "name": "h", "children": []}]}]})";
  Outcome r = Mkhost("info " + P("g.json"));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "document: 1 art object in the layer\n"
            "  #0 group \"g\": 1 child\n"
            "    #1 group \"h\": 0 children\n");
}

// A group that clips says so; one whose first child is no shape clips nothing.
TEST_F(Cli, InfoNamesClipGroups) {
  // Both groups have clip set, but the first child of "h" is a group and not a path, so its line
  // leaves out the word. Numbers run parent first: the path is #1, "h" is #2 and the group inside
  // it #3.
  std::ofstream(P("c.json")) << R"({"format": "meshkneader", "version": 1, "art": [
      {"type": "group", "name": "c", "clip": true, "children": [
        {"type": "path", "closed": true, "anchors": []},
        {"type": "group", "name": "h", "clip": true, "children": [{"type": "group", "children": []}]}]}]})";
  Outcome r = Mkhost("info " + P("c.json"));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "document: 1 art object in the layer\n"
            "  #0 group \"c\": clip, 2 children\n"
            "    #1 path \"\": 0 anchors, closed; selected: 0 anchors\n"
            "    #2 group \"h\": 1 child\n"
            "      #3 group \"\": 0 children\n");
}

// Each bound button: its name for click, what it does and what the keys
// change, after its tooltip.
TEST_F(Cli, PaletteListsNamesAndVariants) {
  // The tooltip's line breaks are printed as a backslash and an n, which keeps each button on one
  // line; the line by line reading below depends on that.
  Outcome r = Mkhost("info --palette");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find(": picture 173 \"Выделение нодов/вертексов\\n\\n[] - выделить только ноды\\n[Alt] - выделить только "
                       "вертексы\\n[Ctrl] - инвертировать выделение\"\n"
                       "  filter-selection: filter the point selection\n"
                       "    plain: keep only the nodes\n"
                       "    Alt: keep only the other vertices\n"
                       "    Ctrl: invert the selection\n"
                       "    Alt+Ctrl: nothing\n"),
            std::string::npos)
      << r.out;
  std::set<std::string> names;
  std::istringstream in(r.out);
  std::string line, previous;
  int variants = 0;
  // A name line has exactly two spaces in front and must directly follow its button line; variant
  // lines have four. The name ends at the first colon, so "  filter-selection: filter the point
  // selection" gives filter-selection.
  for (; std::getline(in, line); previous = line) {
    if (line.rfind("  ", 0) == 0 && line[2] != ' ') {
      EXPECT_EQ(previous.rfind("button ", 0), 0u) << line;
      names.insert(line.substr(2, line.find(':') - 2));
    }
    variants += line.rfind("    Alt+Ctrl: ", 0) == 0;
  }
  // The set drops repeats, so a name used by two buttons would leave it short of 32. A button
  // added to or taken from the palette changes both numbers.
  EXPECT_EQ(names.size(), 32u);
  EXPECT_EQ(variants, 32);
  // Each name is one click takes, and the click leaves no host handle alive.
  ASSERT_EQ(Mkhost("demo -o " + P("s.json")).status, 0);
  // Every click starts from the same sample and writes elsewhere, so no button works on the result
  // of another.
  for (const std::string& name : names) {
    Outcome click = Mkhost("click " + name + " --check-handles " + P("s.json") + " -o " + P("o.json"));
    EXPECT_EQ(click.status, 0) << name << "\n" << click.err;
  }
}

}  // namespace
