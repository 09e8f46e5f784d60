// The document file: the examples, round trips of every kind of value,
// unknown keys, refusals naming the place, and the atomic save.
#include "io/docfile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "io/sample.h"
#include "support/mkhost_runner.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

using mktest::Slurp;

json Written(const mkh::Document& doc) { return json::parse(mkh::DocumentToJson(doc)); }

// The file with every colour component narrowed to single precision, as the
// model keeps colours: 2/3 comes back as 0.6666667.
json Narrowed(json v) {
  auto narrow = [](json& x) {
    char buf[32];
    auto end = std::to_chars(buf, buf + sizeof buf, x.get<float>()).ptr;
    double d = 0;
    std::from_chars(buf, end, d);
    x = d;
  };
  if (v.is_object()) {
    for (auto it = v.begin(); it != v.end(); ++it) {
      if ((it.key() == "gray" || it.key() == "rgb" || it.key() == "cmyk") && v.size() == 1) {
        if (it->is_number()) narrow(*it);
        if (it->is_array())
          for (json& c : *it) narrow(c);
      } else {
        *it = Narrowed(*it);
      }
    }
  } else if (v.is_array()) {
    for (json& e : v) e = Narrowed(e);
  }
  return v;
}

// A scratch folder per test.
class Files : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("mk-io-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    fs::permissions(dir_, fs::perms::owner_all);
    fs::remove_all(dir_);
  }
  std::string P(const std::string& name) const { return (dir_ / name).string(); }
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir_;
};

// Exactly, but for colours held in single precision.
TEST_F(Files, ExamplesLoadAndRoundTripExactly) {
  for (const char* name :
       {"mesh-with-knot-and-vertex.mkd.json", "mixed-art.mkd.json", "two-meshes-sharing-a-side.mkd.json"}) {
    const std::string path = std::string(MK_EXAMPLES_DIR) + "/" + name;
    const json original = Narrowed(json::parse(Slurp(path)));
    mkh::Document doc;
    std::string error;
    ASSERT_TRUE(mkh::LoadDocument(path, &doc, &error)) << error;
    EXPECT_EQ(Written(doc), original) << name << ": " << json::diff(original, Written(doc)).dump();

    ASSERT_TRUE(mkh::SaveDocument(doc, P("copy.json"), &error)) << error;
    mkh::Document again;
    ASSERT_TRUE(mkh::LoadDocument(P("copy.json"), &again, &error)) << error;
    EXPECT_EQ(Written(again), original) << name;
  }
}

TEST(DocFile, TheExamplesReadAsTheyLook) {
  mkh::Document doc;
  std::string error;
  ASSERT_TRUE(mkh::LoadDocument(std::string(MK_EXAMPLES_DIR) + "/mesh-with-knot-and-vertex.mkd.json", &doc, &error))
      << error;
  ASSERT_EQ(doc.root.children.size(), 1u);
  const mkh::Mesh& m = doc.root.children[0]->mesh;
  EXPECT_EQ(m.Validate(), "");
  const mkh::Piece& piece = m.rows[0][1];
  ASSERT_EQ(piece.points.size(), 2u);
  ASSERT_NE(piece.points[0].vertex, mkh::kNoVertex);  // a non-node vertex, then a knot
  EXPECT_EQ(piece.points[1].vertex, mkh::kNoVertex);
  const mkh::Vertex& v = m.vertices[piece.points[0].vertex];
  EXPECT_EQ(v.at, (mkh::Pt{14, 1.5}));
  EXPECT_EQ(v.color.kind, kMkGrayColor);
  EXPECT_TRUE(v.selected);
  const mkh::Vertex& cmyk = m.vertices[m.Node(1, 1)];
  EXPECT_EQ(cmyk.color.kind, kMkFourColor);
  EXPECT_EQ(cmyk.color.c[2], 0.9f);
  EXPECT_TRUE(cmyk.smoothI);
  EXPECT_FALSE(cmyk.smoothJ);
  EXPECT_EQ(m.selectedCount, 3u);
  EXPECT_FALSE(m.HasAll());

  // "selected": true on a mesh object selects all of it.
  ASSERT_TRUE(mkh::LoadDocument(std::string(MK_EXAMPLES_DIR) + "/two-meshes-sharing-a-side.mkd.json", &doc, &error));
  ASSERT_EQ(doc.FindSelected(mkh::kMesh).size(), 2u);
  for (const mkh::Art* mesh : doc.FindSelected(mkh::kMesh)) EXPECT_TRUE(mesh->mesh->HasAll()) << mesh->name;
}

// Every vertex record, piece and point of two meshes, compared exactly.
void ExpectSameMesh(const mkh::Mesh& a, const mkh::Mesh& b) {
  auto same = [&](mkh::VertexId x, mkh::VertexId y, const std::string& where) {
    const mkh::Vertex &u = a.vertices[x], &v = b.vertices[y];
    EXPECT_EQ(u.at, v.at) << where;
    EXPECT_EQ(u.color.kind, v.color.kind) << where;
    EXPECT_EQ(std::memcmp(u.color.c, v.color.c, sizeof u.color.c), 0) << where;
    EXPECT_EQ(u.selected, v.selected) << where;
    EXPECT_EQ(u.smoothI, v.smoothI) << where;
    EXPECT_EQ(u.smoothJ, v.smoothJ) << where;
  };
  ASSERT_EQ(a.iSize, b.iSize);
  ASSERT_EQ(a.jSize, b.jSize);
  for (int j = 0; j <= a.jSize; ++j)
    for (int i = 0; i <= a.iSize; ++i) same(a.Node(i, j), b.Node(i, j), "node " + std::to_string(i) + "," + std::to_string(j));
  for (mkh::Axis axis : {mkh::kAxisI, mkh::kAxisJ}) {
    const auto& la = axis == mkh::kAxisI ? a.rows : a.columns;
    for (size_t line = 0; line < la.size(); ++line) {
      for (size_t k = 0; k < la[line].size(); ++k) {
        const mkh::Piece& p = a.PieceOf(axis, int(line), int(k));
        const mkh::Piece& q = b.PieceOf(axis, int(line), int(k));
        std::string where = (axis == mkh::kAxisI ? "row " : "column ") + std::to_string(line) + "/" + std::to_string(k);
        EXPECT_EQ(p.out, q.out) << where;
        EXPECT_EQ(p.in, q.in) << where;
        ASSERT_EQ(p.points.size(), q.points.size()) << where;
        for (size_t n = 0; n < p.points.size(); ++n) {
          EXPECT_EQ(p.points[n].in, q.points[n].in) << where;
          EXPECT_EQ(p.points[n].out, q.points[n].out) << where;
          ASSERT_EQ(p.points[n].vertex == mkh::kNoVertex, q.points[n].vertex == mkh::kNoVertex) << where;
          if (p.points[n].vertex)
            same(p.points[n].vertex, q.points[n].vertex, where + " point " + std::to_string(n));
          else
            EXPECT_EQ(p.points[n].at, q.points[n].at) << where;
        }
      }
    }
  }
}

TEST(DocFile, AMeshWithKnotsVerticesAndEveryColourKindRoundTrips) {
  mkh::Document doc;
  mkh::BuildSampleDocument(&doc);
  mkh::Mesh& m = doc.root.children[0]->mesh;
  // Values that no short decimal holds, in all three colour kinds.
  m.vertices[m.Node(0, 0)].color = mkh::CmykColor(0.1f, 1.0f / 3, 0.7f, 1e-7f);
  m.vertices[m.Node(4, 3)].color = mkh::GrayColor(2.0f / 3);
  m.vertices[m.Node(2, 3)].at = mkh::Pt{0.1 + 0.2, -1.0 / 3};
  m.vertices[m.Node(2, 3)].smoothJ = true;
  mkh::VertexId vertex = m.rows[1][1].points.at(0).vertex;
  m.vertices[vertex].smoothI = true;
  m.columns[3][1].points.at(0).in = mkh::Pt{1e-300, 123456789.123456789};

  mkh::Document back;
  std::string error;
  ASSERT_TRUE(mkh::ParseDocument(mkh::DocumentToJson(doc), &back, &error)) << error;
  EXPECT_EQ(back.root.children[0]->mesh->Validate(), "");
  ExpectSameMesh(m, back.root.children[0]->mesh);
  ExpectSameMesh(doc.root.children[2]->mesh, back.root.children[2]->mesh);
  EXPECT_EQ(Written(back), Written(doc));
}

TEST(DocFile, WholeSelectionRoundTrips) {
  mkh::Document doc;
  mkh::BuildSampleDocument(&doc);
  mkh::Art* small = doc.root.children[2];
  doc.SetSelected(*small, true);
  mkh::Document back;
  std::string error;
  ASSERT_TRUE(mkh::ParseDocument(mkh::DocumentToJson(doc), &back, &error)) << error;
  for (size_t k = 0; k < 3; ++k) {
    const mkh::Art& a = *doc.root.children[k];
    const mkh::Art& b = *back.root.children[k];
    EXPECT_EQ(doc.IsSelected(a), back.IsSelected(b)) << a.name;
    EXPECT_EQ(a.type == mkh::kMesh ? a.mesh->selectedCount : 0, b.type == mkh::kMesh ? b.mesh->selectedCount : 0);
  }
  EXPECT_TRUE(back.root.children[2]->mesh->HasAll());
  EXPECT_TRUE(back.root.children[1]->path.anchors[3].selected);
  EXPECT_EQ(Written(back), Written(doc));
}

TEST(DocFile, UnknownKeysAreKeptAndWrittenBack) {
  const json original = json::parse(R"({
    "format": "meshkneader", "version": 1, "generator": {"name": "by hand", "build": [1, 2]},
    "art": [
      {"type": "group", "name": "g", "selected": false, "locked": true, "children": [
        {"type": "path", "closed": false, "colour-tag": "red", "anchors": [
          {"at": [0, 0], "in": [0, 0], "out": [1, 1], "corner": false, "selected": true}],
         "style": {"fill": null, "stroke": {"gray": 1}, "width": 0.25, "cap": 2}}]},
      {"type": "raster", "width": 1, "height": 1, "space": "cmyk", "alpha": true, "layerHint": null,
       "matrix": [2, 0, 0, 2, 0.5, -0.5], "pixels": "AQIDBAU=", "selected": true,
       "style": {"fill": {"gray": 0.5}, "stroke": null, "width": 1, "cap": 0}}]})");
  mkh::Document doc;
  std::string error;
  ASSERT_TRUE(mkh::ParseDocument(original.dump(), &doc, &error)) << error;
  EXPECT_EQ(doc.extra["generator"]["name"], "by hand");
  EXPECT_EQ(doc.root.children[0]->extra["locked"], true);
  EXPECT_EQ(doc.root.children[0]->children[0]->extra["colour-tag"], "red");
  EXPECT_EQ(doc.root.children[1]->raster->pixels, (std::vector<uint8_t>{1, 2, 3, 4, 5}));
  EXPECT_EQ(Written(doc), original) << json::diff(original, Written(doc)).dump();
}

TEST(DocFile, ClipGroupsRoundTripAndOtherGroupsKeepTheirBytes) {
  // A clip group (a star's path clipping a mesh) inside a plain group, and
  // "clip" on a compound path, where it means nothing and is kept as it came.
  const json original = json::parse(R"({"format": "meshkneader", "version": 1, "art": [
    {"type": "group", "name": "outer", "selected": false, "children": [
      {"type": "group", "name": "star", "selected": false, "clip": true, "children": [
        {"type": "path", "closed": true, "anchors": [
          {"at": [5, 0], "in": [5, 0], "out": [5, 0], "corner": true, "selected": false},
          {"at": [10, 10], "in": [10, 10], "out": [10, 10], "corner": true, "selected": false},
          {"at": [0, 10], "in": [0, 10], "out": [0, 10], "corner": true, "selected": false}],
         "style": {"fill": null, "stroke": null, "width": 1, "cap": 0}},
        {"type": "compound", "selected": false, "clip": true, "children": []}]}]}]})");
  mkh::Document doc;
  std::string error;
  ASSERT_TRUE(mkh::ParseDocument(original.dump(), &doc, &error)) << error;
  const mkh::Art& outer = *doc.root.children[0];
  const mkh::Art& star = *outer.children[0];
  EXPECT_FALSE(outer.clip);
  EXPECT_TRUE(star.clip);
  EXPECT_EQ(mkh::ClipShape(star), star.children[0]);
  EXPECT_EQ(mkh::ClipShape(outer), nullptr);
  const mkh::Art& compound = *star.children[1];
  EXPECT_FALSE(compound.clip);
  EXPECT_EQ(compound.extra["clip"], true);
  EXPECT_EQ(Written(doc), original) << json::diff(original, Written(doc)).dump();
  // "clip": false reads as a plain group, which is written without it.
  json unclipped = original;
  unclipped["/art/0/children/0/clip"_json_pointer] = false;
  mkh::Document plain;
  ASSERT_TRUE(mkh::ParseDocument(unclipped.dump(), &plain, &error)) << error;
  EXPECT_FALSE(plain.root.children[0]->children[0]->clip);
  unclipped["/art/0/children/0"_json_pointer].erase("clip");
  EXPECT_EQ(Written(plain), unclipped) << json::diff(unclipped, Written(plain)).dump();
}

TEST(DocFile, ParsingReplacesTheArtAndDisposesTheFormer) {
  mkh::Document doc;
  mkh::BuildSampleDocument(&doc);
  std::vector<mkh::Art*> former = doc.All();
  std::string error;
  ASSERT_TRUE(mkh::ParseDocument(R"({"format": "meshkneader", "version": 1, "art": []})", &doc, &error)) << error;
  EXPECT_TRUE(doc.All().empty());
  for (mkh::Art* art : former) EXPECT_FALSE(art->alive);
}

// --- refusals ------------------------------------------------------------------

// A small document touching every kind of art; each case edits it and names
// the place the refusal must point at.
json Base() {
  json node = {{"at", {0, 0}}, {"color", {{"rgb", {1, 0, 0}}}}, {"selected", false}};
  json piece = {{"out", {3, 0}}, {"in", {7, 0}}, {"points", json::array()}};
  json style = {{"fill", {{"gray", 0.5}}}, {"stroke", nullptr}, {"width", 1}, {"cap", 0}};
  json anchor = {{"at", {0, 0}}, {"in", {0, 0}}, {"out", {0, 0}}, {"corner", true}, {"selected", false}};
  return {{"format", "meshkneader"},
          {"version", 1},
          {"art",
           {{{"type", "mesh"},
             {"iSize", 1},
             {"jSize", 1},
             {"nodes", {{node, node}, {node, node}}},
             {"rows", {{piece}, {piece}}},
             {"columns", {{piece}, {piece}}}},
            {{"type", "group"},
             {"children", {{{"type", "path"}, {"closed", true}, {"anchors", {anchor}}, {"style", style}}}}},
            {{"type", "raster"},
             {"width", 2},
             {"height", 1},
             {"space", "gray"},
             {"alpha", false},
             {"matrix", {1, 0, 0, 1, 0, 0}},
             {"pixels", "AAA="}}}}};
}

struct Edit {
  std::string at;
  json value;
  bool remove = false;
};

Edit Remove(const std::string& at) { return {at, nullptr, true}; }

struct Refused {
  std::vector<Edit> edits;
  std::string where;  // the message starts with it, then ": "
};

TEST(DocFile, TheBaseDocumentLoads) {
  mkh::Document doc;
  std::string error;
  ASSERT_TRUE(mkh::ParseDocument(Base().dump(), &doc, &error)) << error;
  EXPECT_EQ(doc.All().size(), 4u);
}

TEST(DocFile, MalformedDocumentsAreRefusedNamingThePlace) {
  const json vertexWithoutColour = {{"at", {5, 0}}, {"in", {4, 0}}, {"out", {6, 0}}, {"vertex", {{"selected", true}}}};
  const Refused cases[] = {
      {{{"/format", "other"}}, "/format"},
      {{{"/version", 2}}, "/version"},
      {{{"/version", "1"}}, "/version"},
      {{Remove("/art")}, "/art"},
      {{{"/art", json::object()}}, "/art"},
      {{{"/art/0", 3}}, "/art/0"},
      {{{"/art/0/type", "blob"}}, "/art/0/type"},
      {{Remove("/art/0/type")}, "/art/0/type"},
      {{{"/art/0/name", 5}}, "/art/0/name"},
      {{{"/art/0/selected", "yes"}}, "/art/0/selected"},
      {{{"/art/0/iSize", -3}}, "/art/0/iSize"},
      {{{"/art/0/iSize", 1.5}}, "/art/0/iSize"},
      {{{"/art/0/iSize", 5000}}, "/art/0/iSize"},
      {{{"/art/0/jSize", 18446744073709551615ull}}, "/art/0/jSize"},
      {{Remove("/art/0/jSize")}, "/art/0/jSize"},
      {{{"/art/0/iSize", 2}}, "/art/0/nodes/0"},  // rows of 2 nodes where 3 belong
      {{{"/art/0/jSize", 2}}, "/art/0/nodes"},
      {{{"/art/0/rows/1", json::array()}}, "/art/0/rows/1"},
      {{{"/art/0/columns", json::array({json::array()})}}, "/art/0/columns"},
      {{Remove("/art/0/nodes")}, "/art/0/nodes"},
      {{Remove("/art/0/nodes/0/1/at")}, "/art/0/nodes/0/1/at"},
      {{{"/art/0/nodes/0/1/at", {1}}}, "/art/0/nodes/0/1/at"},
      {{{"/art/0/nodes/0/1/at/0", 1e39}}, "/art/0/nodes/0/1/at/0"},
      {{{"/art/0/nodes/0/1/at/1", "2"}}, "/art/0/nodes/0/1/at/1"},
      {{{"/art/0/nodes/1/0/color", {{"rgb", {1, 0}}}}}, "/art/0/nodes/1/0/color/rgb"},
      {{{"/art/0/nodes/1/0/color", {{"rgb", {1, 0, 2}}}}}, "/art/0/nodes/1/0/color/rgb/2"},
      {{{"/art/0/nodes/1/0/color", {{"cmyk", {1, 0, -0.5, 0}}}}}, "/art/0/nodes/1/0/color/cmyk/2"},
      {{{"/art/0/nodes/1/0/color", {{"hsv", {1, 0, 0}}}}}, "/art/0/nodes/1/0/color"},
      {{{"/art/0/nodes/1/0/color", {{"gray", 0}, {"rgb", {0, 0, 0}}}}}, "/art/0/nodes/1/0/color"},
      {{{"/art/0/nodes/1/1/color/gray", "x"}}, "/art/0/nodes/1/1/color"},
      {{{"/art/0/nodes/1/1/color", {{"gray", "x"}}}}, "/art/0/nodes/1/1/color/gray"},
      {{{"/art/0/nodes/0/0/selected", 1}}, "/art/0/nodes/0/0/selected"},
      {{{"/art/0/nodes/0/0/smooth", {{"i", "on"}}}}, "/art/0/nodes/0/0/smooth/i"},
      {{Remove("/art/0/rows/0/0/in")}, "/art/0/rows/0/0/in"},
      {{{"/art/0/rows/0/0/points", {{{"at", {5, 0}}, {"in", {4, 0}}}}}}, "/art/0/rows/0/0/points/0/out"},
      {{{"/art/0/columns/1/0/points", {vertexWithoutColour}}}, "/art/0/columns/1/0/points/0/vertex/color"},
      {{{"/art/1/children/0/anchors/0/corner", 1}}, "/art/1/children/0/anchors/0/corner"},
      {{Remove("/art/1/children/0/closed")}, "/art/1/children/0/closed"},
      {{{"/art/1/children/0/anchors", {{"at", {0, 0}}}}}, "/art/1/children/0/anchors"},
      {{{"/art/1/children/0/style/cap", 3}}, "/art/1/children/0/style/cap"},
      {{{"/art/1/children/0/style/width", -1}}, "/art/1/children/0/style/width"},
      {{Remove("/art/1/children/0/style/stroke")}, "/art/1/children/0/style/stroke"},
      {{{"/art/1/children/0/style/fill", {{"cmyk", {0, 0, 0}}}}}, "/art/1/children/0/style/fill/cmyk"},
      {{{"/art/1/children", {{"type", "path"}}}}, "/art/1/children"},  // an object, not a list
      {{{"/art/1/children/0", 5}}, "/art/1/children/0"},
      {{{"/art/1/clip", "yes"}}, "/art/1/clip"},
      {{{"/art/1/type", "compound"}, {"/art/1/children/0/type", "group"}}, "/art/1/children/0/type"},
      {{{"/art/2/pixels", "AAAA"}}, "/art/2/pixels"},  // 3 bytes where 2 belong
      {{{"/art/2/pixels", "A*A="}}, "/art/2/pixels"},
      {{{"/art/2/pixels", 7}}, "/art/2/pixels"},
      {{{"/art/2/alpha", true}}, "/art/2/pixels"},  // now 2 channels a pixel
      {{{"/art/2/space", "lab"}}, "/art/2/space"},
      {{{"/art/2/width", 0}}, "/art/2/width"},
      {{{"/art/2/width", 100000}, {"/art/2/height", 100000}}, "/art/2"},
      {{{"/art/2/matrix", {1, 0, 0, 1, 0}}}, "/art/2/matrix"},
      {{{"/art/2/matrix/4", nullptr}}, "/art/2/matrix/4"},
  };
  for (const Refused& c : cases) {
    json doc = Base();
    for (const Edit& e : c.edits) {
      json::json_pointer at(e.at);
      if (e.remove)
        doc[at.parent_pointer()].erase(at.back());
      else
        doc[at] = e.value;
    }
    mkh::Document target;
    std::string error;
    EXPECT_FALSE(mkh::ParseDocument(doc.dump(), &target, &error)) << c.edits[0].at;
    EXPECT_EQ(error.substr(0, c.where.size() + 2), c.where + ": ") << error;
    EXPECT_GT(error.size(), c.where.size() + 2) << "says what is wrong";
    EXPECT_TRUE(target.All().empty());
  }
}

TEST(DocFile, TextsThatAreNoDocument) {
  auto nested = [](int depth) {
    std::string s;
    for (int k = 0; k < depth; ++k) s += R"({"type": "group", "children": [)";
    for (int k = 0; k < depth; ++k) s += "]}";
    return R"({"format": "meshkneader", "version": 1, "art": [)" + s + "]}";
  };
  const std::pair<std::string, std::string> cases[] = {
      {"", "not JSON: "},
      {"{\n \"format\": tru}", "not JSON: parse error at line 2, column"},
      {R"({"format": "meshkneader", "version": 1, "art": [1e400]})", "not accepted: "},
      {"[]", "document: expected an object"},
      {R"({"version": 1, "art": []})", "/format: missing"},
      {std::string(5000, '['), "not accepted: brackets nested deeper than 1024"},
      {nested(300), "/art/0" + std::string("/children/0") + ""},
  };
  for (const auto& [text, start] : cases) {
    mkh::Document doc;
    std::string error;
    EXPECT_FALSE(mkh::ParseDocument(text, &doc, &error)) << text.substr(0, 60);
    EXPECT_EQ(error.substr(0, start.size()), start) << error.substr(0, 300);
  }
  mkh::Document doc;
  std::string error;
  EXPECT_TRUE(mkh::ParseDocument(nested(250), &doc, &error)) << error.substr(0, 300);
  EXPECT_FALSE(mkh::ParseDocument(nested(300), &doc, &error));
  EXPECT_NE(error.find("art nested deeper than 256 levels"), std::string::npos) << error.substr(0, 300);
  EXPECT_EQ(doc.All().size(), 250u);  // the refused text changed nothing
}

// --- saving ----------------------------------------------------------------------

// Runs save as an unprivileged user when the test runs as root, since root
// writes into any folder whatever its permissions.
bool SaveWithoutPrivileges(const mkh::Document& doc, const std::string& path) {
  std::string error;
  if (::geteuid() != 0) return mkh::SaveDocument(doc, path, &error);
  pid_t child = ::fork();
  if (child == 0) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
    ::_exit(mkh::SaveDocument(doc, path, &error) ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 2) << "could not drop privileges";
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(Files, SavingReplacesTheFileAndKeepsItsPermissions) {
  std::ofstream(P("doc.json")) << "old";
  fs::permissions(P("doc.json"), fs::perms::owner_read | fs::perms::owner_write);
  mkh::Document doc;
  mkh::BuildSampleDocument(&doc);
  std::string error;
  ASSERT_TRUE(mkh::SaveDocument(doc, P("doc.json"), &error)) << error;
  EXPECT_EQ(json::parse(Slurp(P("doc.json"))), Written(doc));
  EXPECT_EQ(fs::status(P("doc.json")).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(Entries(), std::vector<std::string>{"doc.json"});
}

TEST_F(Files, AFailedSaveLeavesTheOldFileAndNoTemporary) {
  mkh::Document doc;
  mkh::BuildSampleDocument(&doc);
  std::ofstream(P("doc.json")) << "old";
  fs::create_directories(dir_ / "folder");
  std::ofstream(P("folder/inside")) << "x";
  std::string error;

  EXPECT_FALSE(mkh::SaveDocument(doc, P("folder"), &error));  // the target is a folder
  EXPECT_TRUE(fs::is_directory(P("folder")));
  EXPECT_EQ(Slurp(P("folder/inside")), "x");
  EXPECT_NE(error.find(P("folder")), std::string::npos) << error;

  EXPECT_FALSE(mkh::SaveDocument(doc, P("doc.json/x"), &error));  // a file stands where a folder should

  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                            fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  EXPECT_FALSE(SaveWithoutPrivileges(doc, P("doc.json")));  // the folder is not writable
  fs::permissions(dir_, fs::perms::owner_all);

  doc.root.children[0]->mesh->vertices[1].at.x = std::numeric_limits<double>::quiet_NaN();
  EXPECT_FALSE(mkh::SaveDocument(doc, P("doc.json"), &error));  // would not load back
  EXPECT_NE(error.find("would not read back"), std::string::npos) << error;

  EXPECT_EQ(Slurp(P("doc.json")), "old");
  EXPECT_EQ(Entries(), (std::vector<std::string>{"doc.json", "folder"}));
}

TEST_F(Files, AMeshWithoutCellsCannotBeSaved) {
  mkh::Document doc;
  mkh::Art* mesh = nullptr;
  ASSERT_EQ(doc.Create(mkh::kMesh, kMkPlaceAboveAll, nullptr, &mesh), kMkNoErr);
  std::string error;
  EXPECT_FALSE(mkh::SaveDocument(doc, P("doc.json"), &error));
  EXPECT_NE(error.find("/art/0/iSize"), std::string::npos) << error;
  EXPECT_TRUE(Entries().empty());
}

TEST_F(Files, LoadingWhatIsNoFileIsRefused) {
  mkh::Document doc;
  std::string error;
  EXPECT_FALSE(mkh::LoadDocument(P("missing.json"), &doc, &error));
  EXPECT_NE(error.find("missing.json"), std::string::npos) << error;
  EXPECT_FALSE(mkh::LoadDocument(dir_.string(), &doc, &error));
  std::ofstream(P("bad.json")) << R"({"format": "meshkneader", "version": 1, "art": [{"type": "mesh", "iSize": -3}]})";
  EXPECT_FALSE(mkh::LoadDocument(P("bad.json"), &doc, &error));
  EXPECT_EQ(error, P("bad.json") + ": /art/0/iSize: expected an integer from 1 to 4096");
}

// --- the sample ------------------------------------------------------------------

TEST(Sample, HasWhatTheDemoShows) {
  mkh::Document doc;
  mkh::BuildSampleDocument(&doc);
  ASSERT_EQ(doc.root.children.size(), 3u);
  const mkh::Art& sample = *doc.root.children[0];
  const mkh::Art& square = *doc.root.children[1];
  const mkh::Art& small = *doc.root.children[2];
  ASSERT_EQ(sample.type, mkh::kMesh);
  EXPECT_EQ(sample.name, "sample");
  const mkh::Mesh& m = sample.mesh;
  EXPECT_EQ(m.Validate(), "");
  EXPECT_EQ(m.iSize, 4);
  EXPECT_EQ(m.jSize, 3);

  int knots = 0, vertices = 0, selectedVertices = 0, selectedNodes = 0;
  for (const auto* lines : {&m.rows, &m.columns})
    for (const auto& line : *lines)
      for (const mkh::Piece& p : line)
        for (const mkh::PieceAnchor& a : p.points) {
          if (!a.vertex) {
            ++knots;
            continue;
          }
          ++vertices;
          selectedVertices += m.vertices[a.vertex].selected;
          EXPECT_EQ(m.vertices[a.vertex].color.kind, kMkGrayColor);
        }
  for (int j = 0; j <= m.jSize; ++j)
    for (int i = 0; i <= m.iSize; ++i) {
      const mkh::Vertex& v = m.vertices[m.Node(i, j)];
      selectedNodes += v.selected;
      EXPECT_EQ(v.color.kind, kMkThreeColor);
    }
  EXPECT_EQ(knots, 1);
  EXPECT_EQ(vertices, 1);
  EXPECT_EQ(selectedVertices, 1);
  EXPECT_GT(selectedNodes, 1);
  EXPECT_LT(selectedNodes, 20);
  EXPECT_EQ(m.selectedCount, size_t(selectedNodes + selectedVertices));
  // The pieces bend: a handle end off the chord of its piece.
  const mkh::Piece& p = m.rows[0][0];
  mkh::Pt a = m.vertices[m.Node(0, 0)].at, b = m.vertices[m.Node(1, 0)].at;
  EXPECT_GT(std::fabs((b.x - a.x) * (p.out.y - a.y) - (b.y - a.y) * (p.out.x - a.x)), 1e-3);

  ASSERT_EQ(square.type, mkh::kPath);
  EXPECT_TRUE(square.path.closed);
  EXPECT_EQ(square.path.anchors.size(), 4u);
  EXPECT_TRUE(doc.IsSelected(square));
  ASSERT_EQ(small.type, mkh::kMesh);
  EXPECT_EQ(small.name, "small");
  EXPECT_EQ(small.mesh->iSize, 2);
  EXPECT_EQ(small.mesh->Validate(), "");
  EXPECT_FALSE(doc.IsSelected(small));
}

}  // namespace
