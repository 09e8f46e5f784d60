// The document file against its JSON Schema (docs/mkd.schema.json): the
// examples and every kind of file mkhost writes fit it, and the schema and
// mkhost refuse the same broken files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/mkhost_runner.h"

namespace fs = std::filesystem;

namespace {

using mktest::Outcome;
using mktest::Slurp;

// Reaches the source tree as the parent of the examples directory; the ".." stays in the path and
// is resolved when a file is opened.
const fs::path kSource = fs::path(MK_EXAMPLES_DIR) / "..";

// Pairs mkhost with a Python script that checks files against the schema, so that each test can
// put the same document to both.
class FileFormat : public mktest::MkhostTest {
 protected:
  void SetUp() override {
    MkhostTest::SetUp();
    // Runs before each test. A skip raised in SetUp also keeps the test body from running, so a
    // machine without the module reports skipped tests, not failed ones.
    if (Shell("python3 -c 'import jsonschema'").status != 0)
      GTEST_SKIP() << "python3 with jsonschema (python3-jsonschema) is not installed; the schema is not checked";
  }

  // Checks all the files in one run of the script: the schema comes first, then the documents.
  // Names are joined with plain spaces and no quotes, so they must hold no spaces or characters
  // special to the shell.
  Outcome Validate(const std::vector<std::string>& files) const {
    std::string command = "python3 " + (kSource / "tests/cli/validate_documents.py").string() + " " +
                          (kSource / "docs/mkd.schema.json").string();
    for (const std::string& f : files) command += " " + f;
    return Shell(command);
  }
};

TEST_F(FileFormat, ExamplesAndEverythingMkhostWritesFitTheSchema) {
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(fs::path(MK_EXAMPLES_DIR))) files.push_back(entry.path().string());
  // A new example needs this number raised. The count also stops the test from passing on an empty
  // or wrong directory.
  ASSERT_EQ(files.size(), 3u);

  // demo.json is the input of the steps that follow, and each of them writes to another name, so
  // they all start from the same document. The order matters only where a step reads an earlier
  // result: demo.png before place, demo.svg before import-svg.
  ASSERT_EQ(Mkhost("demo -o " + P("demo.json")).status, 0);
  // A cut, paths from meshes, markers, a brush grid: new meshes, groups and paths.
  std::ofstream(P("script.txt")) << "deselect\nselect sample 1,0\nclick cut-mesh\nselect-all\nclick mesh-to-paths\n"
                                    "click show-markers\nselect-art small\nclick create-brush-grid alt\n";
  ASSERT_EQ(Mkhost("run " + P("script.txt") + " " + P("demo.json") + " -o " + P("run.json")).status, 0);
  // A raster placed from the picture of the demo, and an SVG round trip.
  ASSERT_EQ(Mkhost("render " + P("demo.json") + " -o " + P("demo.png") + " --width 40").status, 0);
  ASSERT_EQ(Mkhost("place " + P("demo.png") + " " + P("demo.json") + " -o " + P("placed.json")).status, 0);
  ASSERT_EQ(Mkhost("export-svg " + P("demo.json") + " -o " + P("demo.svg")).status, 0);
  ASSERT_EQ(Mkhost("import-svg " + P("demo.svg") + " -o " + P("imported.json")).status, 0);
  // A mesh clipped by a star: a clip group.
  std::ofstream(P("star.svg"))
      << "<svg xmlns='http://www.w3.org/2000/svg'><defs><meshgradient id='g' gradientUnits='userSpaceOnUse' x='0' "
         "y='0'><meshrow><meshpatch><stop path='l 10,0' stop-color='red'/><stop path='l 0,10' stop-color='red'/>"
         "<stop path='l -10,0' stop-color='blue'/><stop path='l 0,-10' stop-color='blue'/></meshpatch></meshrow>"
         "</meshgradient></defs><path d='M 5,0 L 6,4 10,5 6,6 5,10 4,6 0,5 4,4 Z' fill='url(#g)'/></svg>";
  ASSERT_EQ(Mkhost("import-svg " + P("star.svg") + " -o " + P("clipped.json")).status, 0);
  for (const char* written : {"demo.json", "run.json", "placed.json", "imported.json", "clipped.json"})
    files.push_back(P(written));
  // The match has no space after the colon, so it relies on the compact form in which mkhost
  // writes JSON.
  EXPECT_NE(Slurp(P("clipped.json")).find("\"clip\":true"), std::string::npos);
  const std::string placed = Slurp(P("placed.json")), run = Slurp(P("run.json"));
  // These searches show that the files really hold a raster and a group. Without them the schema
  // check could pass while never meeting those kinds.
  EXPECT_NE(placed.find("\"raster\""), std::string::npos);
  EXPECT_NE(run.find("\"group\""), std::string::npos);

  Outcome r = Validate(files);
  EXPECT_EQ(r.status, 0) << r.out << r.err;
}

// Each broken copy of an example is refused both by the schema and by mkhost.
TEST_F(FileFormat, SchemaAndMkhostRefuseTheSameBrokenFiles) {
  using json = nlohmann::json;
  struct Case {
    const char* example;
    const char* pointer;
    // A braced list of pairs that each begin with a string becomes a JSON object, any other list
    // an array: {{"gray", 0}} is {"gray":0}, while {0, 0, 0} is [0,0,0].
    json value;
  } cases[] = {
      {"mesh-with-knot-and-vertex", "/version", 2},
      {"mesh-with-knot-and-vertex", "/format", "other"},
      {"mesh-with-knot-and-vertex", "/art/0/type", "blob"},
      {"mesh-with-knot-and-vertex", "/art/0/iSize", 0},
      {"mesh-with-knot-and-vertex", "/art/0/jSize", 4097},
      {"mesh-with-knot-and-vertex", "/art/0/nodes/0/0/color", {{"rgb", {0.5, 1.5, 0}}}},
      {"mesh-with-knot-and-vertex", "/art/0/nodes/0/0/color", {{"rgb", {0, 0, 0}}, {"gray", 0}}},
      {"mesh-with-knot-and-vertex", "/art/0/nodes/0/0/at", {0, 0, 0}},
      {"mesh-with-knot-and-vertex", "/art/0/nodes/0/0/at", {1e39, 0}},
      {"mesh-with-knot-and-vertex", "/art/0/rows/0/0/out", "here"},
      {"mesh-with-knot-and-vertex", "/art/0/nodes/1/1/smooth/i", "yes"},
      {"mixed-art", "/art/0/clip", "yes"},
      {"mixed-art", "/art/0/children/0/style/cap", 3},
      {"mixed-art", "/art/0/children/0/style/width", -1},
      {"mixed-art", "/art/0/children/0/closed", nullptr},
      {"mixed-art", "/art/0/children/1/children/0/type", "group"},
      {"mixed-art", "/art/1/space", "lab"},
      {"mixed-art", "/art/1/width", 0},
      {"mixed-art", "/art/1/pixels", "not base64!"},
      {"mixed-art", "/art/1/matrix", {1, 0, 0, 1, 0}},
  };
  for (const Case& c : cases) {
    // The example is parsed afresh for each case, so a document carries one broken value and not
    // those of earlier cases.
    json doc = json::parse(Slurp(fs::path(MK_EXAMPLES_DIR) / (std::string(c.example) + ".mkd.json")));
    // Indexing by pointer adds an object member that is missing instead of failing, so a misspelt
    // pointer would test an extra member, not a changed one.
    doc[json::json_pointer(c.pointer)] = c.value;
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // two commands read it. Opening it again for the next case empties it first.
    std::ofstream(P("broken.json")) << doc.dump();
    const std::string what = std::string(c.example) + " " + c.pointer + " = " + c.value.dump();
    EXPECT_EQ(Validate({P("broken.json")}).status, 1) << what;
    // Exactly 1, not just nonzero: mkhost answers a wrong command line with 2, so 1 shows that the
    // document was what it refused.
    EXPECT_EQ(Mkhost("info " + P("broken.json")).status, 1) << what;
  }
}

}  // namespace
