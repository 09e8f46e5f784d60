// mkhost run's selection steps: a script selects nodes and art, then clicks,
// with no hand-edited document in between.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "docfile.h"
#include "document.h"
#include "support/mkhost_runner.h"

namespace fs = std::filesystem;

namespace {

using mktest::Outcome;
using mktest::Slurp;

class RunSelect : public mktest::MkhostTest {
 protected:
  void SetUp() override {
    MkhostTest::SetUp();
    ASSERT_EQ(Mkhost("demo -o " + P("s.json")).status, 0);
  }

  Outcome Script(const std::string& text, const std::string& options = "") {
    std::ofstream(P("script.txt")) << text;
    return Mkhost("run " + P("script.txt") + " " + P("s.json") + " -o " + P("out.json") + " " + options);
  }

  // What is selected in the result: "NAME i,j" for each selected node,
  // "NAME vertex" for other vertices, "NAME anchor k" for path anchors.
  std::set<std::string> Selected() const {
    mkh::Document doc;
    std::string error;
    EXPECT_TRUE(mkh::LoadDocument(P("out.json"), &doc, &error)) << error;
    std::set<std::string> out;
    for (const mkh::Art* art : doc.All()) {
      if (art->type == mkh::kMesh) {
        const mkh::Mesh& m = art->mesh;
        for (mkh::VertexId v = m.FirstVertex(); v != mkh::kNoVertex; v = m.NextVertex(v)) {
          const mkh::Vertex& r = m.vertices[v];
          if (r.selected)
            out.insert(art->name + (r.isNode ? " " + std::to_string(r.i) + "," + std::to_string(r.j) : " vertex"));
        }
      } else if (art->type == mkh::kPath) {
        for (size_t k = 0; k < art->path.anchors.size(); ++k)
          if (art->path.anchors[k].selected) out.insert(art->name + " anchor " + std::to_string(k));
      }
    }
    return out;
  }
};

// The sample: mesh "sample" (4 x 3 cells), path "square" (4 anchors), mesh
// "small" (2 x 2 cells), listed by mkhost info as #0, #1, #2.
TEST_F(RunSelect, StepsSelectExactlyWhatTheyName) {
  const std::set<std::string> square = {"square anchor 0", "square anchor 1", "square anchor 2", "square anchor 3"};
  std::set<std::string> allSmall;
  for (int j = 0; j <= 2; ++j)
    for (int i = 0; i <= 2; ++i) allSmall.insert("small " + std::to_string(i) + "," + std::to_string(j));
  struct Case {
    const char* script;
    std::set<std::string> selected;
  } cases[] = {
      {"deselect\n", {}},
      {"deselect\nselect sample 0..1,0 4,3\n", {"sample 0,0", "sample 1,0", "sample 4,3"}},
      {"deselect\nselect sample 2,1..2 2,2\n", {"sample 2,1", "sample 2,2"}},
      {"deselect\nselect #2 0..2,0..2\n", allSmall},
      {"# the square, then a node of the small mesh\ndeselect\n\nselect-art square\nselect small 1,1\n",
       [&] {
         std::set<std::string> s = square;
         s.insert("small 1,1");
         return s;
       }()},
      {"deselect\nselect-art #1\n", square},
  };
  for (const Case& c : cases) {
    Outcome r = Script(c.script);
    ASSERT_EQ(r.status, 0) << c.script << r.err;
    EXPECT_EQ(Selected(), c.selected) << c.script;
  }
  ASSERT_EQ(Script("deselect\nselect-all\n").status, 0);
  const std::set<std::string> all = Selected();
  EXPECT_TRUE(all.count("sample vertex") && all.count("sample 4,3") && all.count("small 2,2")) << all.size();
  EXPECT_TRUE(std::includes(all.begin(), all.end(), square.begin(), square.end()));
}

// A cut scripted end to end: the border node (1, 0) of the sample picked by
// the script, then the cut along the grid line through it.
TEST_F(RunSelect, ScriptedCutSplitsTheSelectedMesh) {
  Outcome r = Script("deselect\nselect sample 1,0\nclick cut-mesh\n", "--check-handles");
  ASSERT_EQ(r.status, 0) << r.err;
  mkh::Document doc;
  std::string error;
  ASSERT_TRUE(mkh::LoadDocument(P("out.json"), &doc, &error)) << error;
  std::multiset<int> widths;
  for (const mkh::Art* art : doc.All())
    if (art->type == mkh::kMesh && art->name != "small") widths.insert(art->mesh->iSize);
  EXPECT_EQ(widths, (std::multiset<int>{1, 3}));
}

TEST_F(RunSelect, BadStepsAreRefusedAndTheDocumentIsKept) {
  const std::string before = Slurp(P("s.json"));
  struct Case {
    const char* script;
    int status;
    const char* said;
  } cases[] = {
      // Known only once the document is read: status 1, naming what is missing.
      {"deselect\nselect smple 1,1\n", 1, "line 2: unknown art \"smple\" (did you mean sample?)"},
      {"select sample 5,0\n", 1, "mesh \"sample\" has no node (5, 0)"},
      {"select sample 0..4,0..4\n", 1, "has no node (0, 4)"},
      {"select square 0,0\n", 1, "art \"square\" is not a mesh"},
      {"select-art #3\n", 1, "there is no art #3"},
      {"select-art nothing\n", 1, "unknown art \"nothing\""},
      // Malformed lines: status 2 before the plug-in is loaded.
      {"select sample\n", 2, "script.txt:1: select takes a mesh and its nodes"},
      {"select sample 1;1\n", 2, "\"1;1\" is not a node I,J"},
      {"select sample 2..1,0\n", 2, "\"2..1,0\" is not a node"},
      {"select sample -1,0\n", 2, "\"-1,0\" is not a node"},
      {"select sample 1,99999999999\n", 2, "is not a node"},
      {"select-art\n", 2, "select-art takes one art name or #N"},
      {"deselect all\n", 2, "deselect takes nothing after it"},
      {"selct sample 1,1\n", 2, "unknown step \"selct\" (did you mean select?)"},
      {"click cut-mesj\n", 2, "(did you mean cut-mesh?)"},
  };
  for (const Case& c : cases) {
    fs::remove(P("out.json"));
    Outcome r = Script(c.script);
    EXPECT_EQ(r.status, c.status) << c.script << r.err;
    EXPECT_NE(r.err.find(c.said), std::string::npos) << c.script << r.err;
    EXPECT_FALSE(fs::exists(P("out.json"))) << c.script;
    EXPECT_EQ(Slurp(P("s.json")), before) << c.script;
  }
}

// Two art objects of one name: neither is guessed at.
TEST_F(RunSelect, AmbiguousNameIsRefused) {
  std::string text = Slurp(P("s.json"));
  // The writer may or may not put a space after the colon.
  std::string small = "\"name\": \"small\"";
  if (text.find(small) == std::string::npos) small = "\"name\":\"small\"";
  ASSERT_NE(text.find(small), std::string::npos) << text.substr(0, 400);
  text.replace(text.find(small), small.size(), "\"name\": \"sample\"");
  std::ofstream(P("s.json")) << text;
  Outcome r = Script("select sample 0,0\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("more than one art object is named \"sample\""), std::string::npos) << r.err;
  EXPECT_EQ(Script("select #0 0,0\n").status, 0);
}

}  // namespace

namespace {

// click's selection options are the script's selection steps: the same steps
// then the same click make the same document, in the order they are given.
TEST_F(RunSelect, ClickOptionsDoWhatTheScriptStepsDo) {
  const struct {
    const char* steps;    // script lines before the click
    const char* options;  // the same as click options
    const char* button;
  } cases[] = {
      {"deselect\nselect sample 1,0\n", "--deselect --select sample:1,0", "cut-mesh"},
      {"deselect\nselect sample 0..1,0 4,3\n", "--deselect --select 'sample:0..1,0;4,3'", "filter-selection"},
      {"deselect\nselect #2 0..2,1\nselect-art #0\n", "--deselect --select=#2:0..2,1 --select-art '#0'", "filter-selection"},
      {"deselect\nselect-all\n", "--deselect --select-all", "filter-selection"},
      {"select-all\ndeselect\nselect small 1,1\n", "--select-all --deselect --select small:1,1", "shift-selection"},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(Script(std::string(c.steps) + "click " + c.button + "\n").status, 0) << c.steps;
    const std::string scripted = Slurp(P("out.json"));
    const Outcome r =
        Mkhost("click " + std::string(c.button) + " --check-handles " + c.options + " " + P("s.json") + " -o " + P("c.json"));
    ASSERT_EQ(r.status, 0) << c.options << "\n" << r.err;
    EXPECT_EQ(Slurp(P("c.json")), scripted) << c.options;
  }
  // The order counts: deselecting last leaves nothing for the filter.
  ASSERT_EQ(Mkhost("click filter-selection --select-all --deselect " + P("s.json") + " -o " + P("c.json")).status, 0);
  ASSERT_EQ(Script("deselect\n").status, 0);
  EXPECT_EQ(Slurp(P("c.json")), Slurp(P("out.json")));
}

TEST_F(RunSelect, BadClickSelectionsAreRefusedAndTheDocumentIsKept) {
  const std::string before = Slurp(P("s.json"));
  const struct {
    const char* options;
    int status;
    const char* said;
  } cases[] = {
      {"--select smple:1,1", 1, "unknown art \"smple\" (did you mean sample?)"},
      {"--deselect --select sample:5,0", 1, "mesh \"sample\" has no node (5, 0)"},
      {"--select square:0,0", 1, "art \"square\" is not a mesh"},
      {"--select-art '#3'", 1, "there is no art #3"},
      {"--select sample", 2, "click: --select needs MESH:I,J"},
      {"--select sample:", 2, "--select needs MESH:I,J"},
      {"--select 'sample:1;x'", 2, "not \"sample:1;x\""},
      {"--select-art", 2, "--select-art needs ART"},
  };
  for (const auto& c : cases) {
    const Outcome r = Mkhost("click filter-selection " + P("s.json") + " " + c.options);
    EXPECT_EQ(r.status, c.status) << c.options << "\n" << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.options << "\n" << r.err;
    EXPECT_NE(r.err.find(c.said), std::string::npos) << c.options << "\n" << r.err;
    EXPECT_EQ(Slurp(P("s.json")), before) << c.options;
  }
}

}  // namespace
