// The document file beyond the basics: unknown keys at every level, the text
// byte for byte stable, the loading budget, saves through symbolic links and
// the temporary files of saves that never finished.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>

#include "io/docfile.h"
#include "io/docfile_read.h"
#include "io/sample.h"
#include "io/svg_export.h"
#include "support/mkhost_runner.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

using mktest::Slurp;

// Unknown keys on every kind of object the file holds; written back with
// the document, the file is the same JSON.
const char kEveryLevel[] = R"({"format": "meshkneader", "version": 1, "saved-by": "hand",
 "art": [
  {"type": "mesh", "iSize": 1, "jSize": 1, "layer-tag": [1, {"deep": null}],
   "nodes": [[{"at": [0, 0], "color": {"gray": 0}, "selected": false, "pinned": true,
               "smooth": {"i": true, "j": false, "strength": 0.5}},
              {"at": [10, 0], "color": {"gray": 0}, "selected": false}],
             [{"at": [0, 10], "color": {"gray": 0}, "selected": false},
              {"at": [10, 10], "color": {"gray": 0}, "selected": false, "note": "corner"}]],
   "rows": [[{"out": [3, 0], "in": [7, 0], "weight": 2, "points": [
               {"at": [5, 0], "in": [4, 0], "out": [6, 0], "knot-id": 7, "nested": {"id": 1, "ids": [{"id": 2}]}, "id": 3},
               {"at": [6, 0], "in": [5.5, 0], "out": [6.5, 0], "id": "v",
                "vertex": {"color": {"rgb": [1, 0, 0]}, "selected": true, "tint": {"a": [1, 2]}}}]}],
            [{"out": [3, 10], "in": [7, 10], "points": []}]],
   "columns": [[{"out": [0, 3], "in": [0, 7], "points": []}], [{"out": [10, 3], "in": [10, 7], "points": []}]]},
  {"type": "path", "closed": false, "style": {"fill": null, "stroke": {"gray": 1}, "width": 1, "cap": 0, "dash": [2, 1]},
   "anchors": [{"at": [0, 0], "in": [0, 0], "out": [0, 0], "corner": true, "selected": false, "label": "start"}]}]})";

TEST(DocFileKeys, UnknownKeysAreKeptAtEveryLevel) {
  mkh::Document doc;
  std::string error;
  ASSERT_TRUE(mkh::ParseDocument(kEveryLevel, &doc, &error)) << error;
  const json original = json::parse(kEveryLevel);
  const json written = json::parse(mkh::DocumentToJson(doc));
  EXPECT_EQ(written, original) << json::diff(original, written).dump();
  // They stay with their object when an operation moves it: a copy of the
  // mesh carries them too.
  mkh::Art* copy = nullptr;
  ASSERT_EQ(doc.Duplicate(doc.root.children[0], kMkPlaceAboveAll, nullptr, &copy), kMkNoErr);
  const json twice = json::parse(mkh::DocumentToJson(doc));
  EXPECT_EQ(twice["art"][0]["rows"][0][0]["points"][1]["vertex"]["tint"], (json{{"a", {1, 2}}}));
  EXPECT_EQ(twice["art"][0]["nodes"][0][0]["smooth"]["strength"], 0.5);

  // A new column of nodes, then records renumbered: the kept keys move with
  // their nodes.
  mkh::Mesh& mesh = copy->mesh;
  ASSERT_EQ(mesh.InsertLine(mkh::kAxisI, 0.5), kMkNoErr);
  mesh.Reclaim();
  const json moved = json::parse(mkh::DocumentToJson(doc));
  EXPECT_EQ(moved["art"][0]["nodes"][0][0]["pinned"], true);
  EXPECT_EQ(moved["art"][0]["nodes"][0][0]["smooth"]["strength"], 0.5);
  EXPECT_EQ(moved["art"][0]["nodes"][1][2]["note"], "corner");
  EXPECT_FALSE(moved["art"][0]["nodes"][1][1].contains("note"));
}

TEST(DocFileKeys, AKeyGivenTwiceIsRefused) {
  const std::pair<std::string, std::string> cases[] = {
      {R"({"format": "meshkneader", "format": "meshkneader", "version": 1, "art": []})", "/format: "},
      {R"({"format": "meshkneader", "version": 1, "art": [{"type": "group", "x": 1, "x": 2}]})", "/art/0: "},
      {R"({"format": "meshkneader", "version": 1, "art": [{"type": "path", "closed": true, "anchors": [
           {"at": [0, 0], "in": [0, 0], "out": [0, 0], "tag": {"tag": 1, "x": [{"tag": 0}]}, "tag": 2}]}]})",
       "/art/0/anchors/0: "},
  };
  for (const auto& [text, start] : cases) {
    mkh::Document doc;
    std::string error;
    EXPECT_FALSE(mkh::ParseDocument(text, &doc, &error)) << text;
    EXPECT_EQ(error.substr(0, start.size()), start) << error;
    EXPECT_NE(error.find("twice"), std::string::npos) << error;
  }
}

// Written, read and written again, the text is the same to the byte, whatever
// the order of the keys it was first read in.
TEST(DocFileText, IsByteStable) {
  std::vector<std::string> texts = {kEveryLevel};
  mkh::Document sample;
  mkh::BuildSampleDocument(&sample);
  texts.push_back(json::parse(mkh::DocumentToJson(sample)).dump());  // sorted keys, one line
  for (const char* name :
       {"mesh-with-knot-and-vertex.mkd.json", "mixed-art.mkd.json", "two-meshes-sharing-a-side.mkd.json"})
    texts.push_back(Slurp(std::string(MK_EXAMPLES_DIR) + "/" + name));
  for (const std::string& text : texts) {
    mkh::Document first, second;
    std::string error;
    ASSERT_TRUE(mkh::ParseDocument(text, &first, &error)) << error;
    const std::string written = mkh::DocumentToJson(first);
    ASSERT_TRUE(mkh::ParseDocument(written, &second, &error)) << error;
    EXPECT_EQ(mkh::DocumentToJson(second), written) << text.substr(0, 80);
  }
}

// A text broken inside a grid is no JSON, wherever the break falls: the
// reader gives up on it and the syntax check says where.
TEST(DocFileText, ABreakInsideAGridIsNoJson) {
  mkh::Document sample;
  mkh::BuildSampleDocument(&sample);
  const std::string text = mkh::DocumentToJson(sample);
  const size_t rows = text.find("\"rows\""), columns = text.find("\"columns\"");
  ASSERT_NE(rows, std::string::npos);
  for (const char* cut : {"}", "]", "1.e", "\"", ",,", "tru"})
    for (size_t at : {rows + 40, rows + 90, columns + 60}) {
      const std::string broken = text.substr(0, at) + cut + text.substr(at);
      mkh::Document doc;
      std::string error;
      EXPECT_FALSE(mkh::ParseDocument(broken, &doc, &error)) << cut << " at " << at;
      EXPECT_EQ(error.rfind("not ", 0), 0u) << cut << " at " << at << ": " << error;
    }
}

// --- the loading budget -----------------------------------------------------------

std::string Groups(int count) {
  std::string art;
  for (int k = 0; k < count; ++k) art += std::string(k ? "," : "") + R"({"type": "group"})";
  return R"({"format": "meshkneader", "version": 1, "art": [)" + art + "]}";
}

std::string Read(const std::string& text, uint64_t budget) {
  mkh::Document doc;
  return mkh::docfile::ReadDocumentText(text.data(), text.size(), text.size(), &doc, budget);
}

TEST(DocFileBudget, ASmallFileCannotAskForMuchMemory) {
  // Grids are charged before anything is allocated for them: this short text
  // asks for some five gigabytes.
  const std::string huge = R"({"format": "meshkneader", "version": 1, "art": [
      {"type": "mesh", "iSize": 4096, "jSize": 4096, "nodes": [], "rows": [], "columns": []}]})";
  std::string error = Read(huge, mkh::docfile::kLoadBudgetBytes);
  EXPECT_EQ(error.rfind("/art/0/nodes: the document needs more than 1024 MiB", 0), 0u) << error;

  // Art objects, pieces and points each count: with a budget for about
  // ten groups, the eleventh is refused where it stands.
  const uint64_t tenGroups = 10 * mkh::docfile::kArtCost + mkh::docfile::kArtCost / 2;
  EXPECT_EQ(Read(Groups(10), tenGroups), "");
  error = Read(Groups(11), tenGroups);
  EXPECT_EQ(error.rfind("/art/10: the document needs more than", 0), 0u) << error;

  // Unknown keys count as what they take: as JSON trees on art objects.
  std::string objects = "{}";
  for (int k = 0; k < 2000; ++k) objects += ",{}";
  const std::string kept = R"({"format": "meshkneader", "version": 1, "art": [{"type": "group", "x": [)" + objects + "]}]}";
  EXPECT_EQ(Read(kept, 1 << 20), "");
  error = Read(kept, 100'000);
  EXPECT_EQ(error.rfind("/art/0: the document needs more than", 0), 0u) << error;

  mkh::Document sample;
  mkh::BuildSampleDocument(&sample);
  const std::string text = mkh::DocumentToJson(sample);
  EXPECT_EQ(Read(text, mkh::docfile::kLoadBudgetBytes), "");
  EXPECT_NE(Read(text, 4 * mkh::docfile::kArtCost), "");
}

TEST(DocFileBudget, WhatTheLoaderRefusesIsNeverSaved) {
  mkh::Document doc;
  mkh::Art* mesh = nullptr;
  ASSERT_EQ(doc.Create(mkh::kMesh, kMkPlaceAboveAll, nullptr, &mesh), kMkNoErr);
  ASSERT_EQ(mesh->mesh->InitGrid(2, 1), kMkNoErr);
  const std::string path = (fs::temp_directory_path() / ("mk-budget-" + std::to_string(::getpid()))).string();
  struct Case {
    const char* what;
    std::function<void(mkh::Mesh&)> spoil;
    std::string where;
  };
  const Case cases[] = {
      {"beyond single precision", [](mkh::Mesh& m) { m.vertices[m.Node(2, 1)].at.x = 1e39; }, "/art/0/nodes/1/2/at/0"},
      {"not finite", [](mkh::Mesh& m) { m.rows[0][1].in.y = -INFINITY; }, "/art/0/rows/0/1/in/1"},
      {"grid too large", [](mkh::Mesh& m) { m.iSize = 5000; }, "/art/0/iSize"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(mesh->mesh->InitGrid(2, 1), kMkNoErr);
    c.spoil(mesh->mesh);
    std::string error;
    EXPECT_FALSE(mkh::SaveDocument(doc, path, &error)) << c.what;
    EXPECT_NE(error.find("would not read back: " + c.where + ": "), std::string::npos) << c.what << ": " << error;
    EXPECT_FALSE(fs::exists(path)) << c.what;
  }
}

// --- saves --------------------------------------------------------------------------

class Saves : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("mk-saves-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "real");
    mkh::BuildSampleDocument(&doc_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string P(const std::string& name) const { return (dir_ / name).string(); }

  fs::path dir_;
  mkh::Document doc_;
};

TEST_F(Saves, ASaveThroughALinkReplacesTheFileItPointsAt) {
  std::ofstream(P("real/doc.json")) << "old";
  fs::create_symlink("real/doc.json", P("link.json"));  // relative to the link's folder
  fs::create_symlink(P("link.json"), P("chain.json"));  // a link to the link
  std::string error;
  for (const char* name : {"link.json", "chain.json"}) {
    std::ofstream(P("real/doc.json")) << "old";
    ASSERT_TRUE(mkh::SaveDocument(doc_, P(name), &error)) << error;
    EXPECT_TRUE(fs::is_symlink(P("link.json")));
    EXPECT_TRUE(fs::is_symlink(P("chain.json")));
    EXPECT_EQ(Slurp(P("real/doc.json")), mkh::DocumentToJson(doc_)) << name;
  }
  // Nothing of the save is left beside the link or the file.
  int entries = 0;
  for (const auto& dir : {dir_, dir_ / "real"})
    for (const auto& e : fs::directory_iterator(dir)) entries += !e.is_directory() ? 1 : 0, (void)e;
  EXPECT_EQ(entries, 3);
}

TEST_F(Saves, TemporaryFilesOfKilledSavesAreRemoved) {
  // What a killed save leaves: an hour old, locked by no one.
  const std::string stale = P(".doc.json.tmp-a1B2c3"), fresh = P(".doc.json.tmp-d4E5f6"), other = P(".x.tmp-a1B2c3");
  for (const std::string& f : {stale, fresh, other}) std::ofstream(f) << "{";
  const struct timeval hourAgo[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
  ASSERT_EQ(::utimes(stale.c_str(), hourAgo), 0);
  ASSERT_EQ(::utimes(other.c_str(), hourAgo), 0);
  std::string error;
  ASSERT_TRUE(mkh::SaveDocument(doc_, P("doc.json"), &error)) << error;
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_TRUE(fs::exists(fresh));  // perhaps a save going on right now
  EXPECT_TRUE(fs::exists(other));  // not ours to judge
  mkh::Document back;
  EXPECT_TRUE(mkh::LoadDocument(P("doc.json"), &back, &error)) << error;
}

// The SVG export replaces its file the same way, and a link planted where it
// once put its temporary file is not followed.
TEST_F(Saves, SvgExportWritesThroughLinksAndFollowsNoPlantedOne) {
  std::ofstream(P("real/victim")) << "keep";
  fs::create_symlink(P("real/victim"), P("out.svg.tmp"));
  std::ofstream(P("real/picture.svg")) << "old";
  fs::create_symlink("real/picture.svg", P("out.svg"));
  std::string error;
  ASSERT_TRUE(mkh::ExportSvg(doc_, mkh::RenderRequest{}, P("out.svg"), &error)) << error;
  EXPECT_TRUE(fs::is_symlink(P("out.svg")));
  EXPECT_EQ(Slurp(P("real/picture.svg")).rfind("<?xml", 0), 0u);
  EXPECT_EQ(Slurp(P("real/victim")), "keep");
}

}  // namespace
