// The workbench server driven as the page drives it: over HTTP on an
// ephemeral port of 127.0.0.1, with the real plug-in module loaded once.
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "docfile.h"
#include "document.h"
#include "sample.h"
#include "support/mkhost_runner.h"
#include "web/workbench_fixture.h"
#include "workbench.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

using Workbench = WorkbenchFixture;

// The selected points of a document file as "ART node I J", "ART vertex X Y"
// and "ART anchor K"; a wholly selected art as "ART whole".
std::set<std::string> Selected(const std::string& text) {
  // A set makes the comparison independent of the order in which the document lists its points,
  // and it folds a vertex met more than once into one entry. Two vertices of one mesh at the same
  // position fold together as well.
  std::set<std::string> out;
  const json doc = json::parse(text);
  for (const json& art : doc["art"]) {
    // An unnamed art goes by its type, so the points of two unnamed meshes share one prefix and
    // can merge in the set.
    const std::string name = art.value("name", art["type"].get<std::string>());
    if (art.value("selected", false)) out.insert(name + " whole");
    if (art["type"] == "mesh") {
      // The file keeps nodes by row, so the outer index is j, while the label puts i first:
      // nodes[1][2] becomes "node 2 1".
      for (size_t j = 0; j < art["nodes"].size(); ++j)
        for (size_t i = 0; i < art["nodes"][j].size(); ++i)
          if (art["nodes"][j][i].value("selected", false))
            out.insert(name + " node " + std::to_string(i) + " " + std::to_string(j));
      // Rows and columns are both lists of lines, a line a list of pieces and a piece a list of
      // points. Only points with a "vertex" entry can be selected here; the position identifies
      // them in the label because no grid index is used for them.
      for (const char* lines : {"rows", "columns"})
        for (const json& line : art[lines])
          for (const json& piece : line)
            for (const json& p : piece["points"])
              if (p.contains("vertex") && p["vertex"].value("selected", false))
                out.insert(name + " vertex " + p["at"].dump());
    } else if (art["type"] == "path") {
      for (size_t k = 0; k < art["anchors"].size(); ++k)
        if (art["anchors"][k].value("selected", false)) out.insert(name + " anchor " + std::to_string(k));
    }
  }
  return out;
}

// Matches word anywhere in an entry, the art's name included, so the counts hold only while no
// name contains "node" or "vertex". The bool of each comparison adds 0 or 1.
size_t CountWith(const std::set<std::string>& points, const std::string& word) {
  size_t n = 0;
  for (const std::string& p : points) n += p.find(word) != std::string::npos;
  return n;
}

TEST_F(Workbench, ServesThePageAndThePalette) {
  Serve("");
  auto page = client_->Get("/");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  // rfind with position 0 is a prefix test, so a charset after the media type is accepted.
  EXPECT_EQ(page->get_header_value("Content-Type").rfind("text/html", 0), 0u);
  EXPECT_NE(page->body.find("/app.js"), std::string::npos);
  for (const char* file : {"/app.js", "/style.css"}) {
    auto r = client_->Get(file);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200) << file;
    EXPECT_FALSE(r->body.empty()) << file;
  }

  auto r = client_->Get("/api/buttons");
  ASSERT_TRUE(r && r->status == 200);
  const json palette = json::parse(r->body);
  ASSERT_EQ(palette["buttons"].size(), 36u);
  EXPECT_EQ(palette["columns"], 6);
  EXPECT_EQ(palette["rows"], 6);
  // Index 35 is the last cell of a 6 by 6 grid counted from zero, hence row 5 and column 5.
  const json& last = palette["buttons"][35];
  EXPECT_EQ(last["id"], 1035);
  EXPECT_EQ(last["row"], 5);
  EXPECT_EQ(last["column"], 5);
  const json& filter = palette["buttons"][24];
  EXPECT_EQ(filter["name"], "filter-selection");
  EXPECT_NE(filter["tooltip"].get<std::string>().find("[Alt]"), std::string::npos);

  // The picture number comes from the palette answer, which ties the two endpoints together: a
  // palette naming a picture that is not served fails here.
  auto picture = client_->Get(("/api/picture/" + std::to_string(filter["picture"].get<int>()) + ".png").c_str());
  ASSERT_TRUE(picture && picture->status == 200);
  // A PNG begins with one non-ASCII byte followed by these three letters, so the comparison starts
  // at offset 1.
  EXPECT_EQ(picture->body.substr(1, 3), "PNG");
  auto missing = client_->Get("/api/picture/99999.png");
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->status, 404);
}

// Walks one change back and forth, comparing the full document text at each stop. The selection is
// part of that text, so undo has to restore it as well.
TEST_F(Workbench, ClickUndoRedo) {
  Serve("");
  const std::string before = Document();
  // The sample selects nodes and a non-node vertex; the filter keeps the nodes.
  ASSERT_EQ(CountWith(Selected(before), "vertex"), 1u);
  EXPECT_FALSE(Click("filter-selection")["changed"].empty());
  const std::string after = Document();
  EXPECT_EQ(CountWith(Selected(after), "vertex"), 0u);
  // An equal node count shows that the filter dropped the vertex alone and did not simply clear
  // the selection.
  EXPECT_EQ(CountWith(Selected(after), "node"), CountWith(Selected(before), "node"));

  auto undo = Post("/api/undo");
  ASSERT_TRUE(undo && undo->status == 200);
  EXPECT_EQ(Document(), before);
  EXPECT_TRUE(json::parse(undo->body)["state"]["canRedo"].get<bool>());

  auto redo = Post("/api/redo");
  ASSERT_TRUE(redo && redo->status == 200);
  EXPECT_EQ(Document(), after);
  // The single undone step has already been redone, so a further redo is a conflict with the
  // current state and not a malformed request.
  auto again = Post("/api/redo");
  ASSERT_TRUE(again);
  EXPECT_EQ(again->status, 409);
}

TEST_F(Workbench, ClickWithAltPassesTheModifier) {
  Serve("");
  // Alt keeps only the non-node vertices: the one vertex stays, the nodes go.
  Click("filter-selection", true, false);
  const std::set<std::string> selected = Selected(Document());
  EXPECT_EQ(CountWith(selected, "node"), 0u);
  EXPECT_EQ(CountWith(selected, "vertex"), 1u);
}

TEST_F(Workbench, AClickThatChangesNothingIsNotUndoable) {
  Serve("");
  Click("filter-selection");
  EXPECT_TRUE(Click("filter-selection")["changed"].empty());
  // Two clicks but one step: the first undo takes back the click that changed something, and the
  // second finds the history empty. Had the idle click been recorded, the second undo would answer
  // 200.
  ASSERT_EQ(Post("/api/undo")->status, 200);
  auto none = Post("/api/undo");
  ASSERT_TRUE(none);
  EXPECT_EQ(none->status, 409);
}

TEST_F(Workbench, HistoryKeepsTheNewestSnapshots) {
  // With a limit of 2, the three clicks below push out the oldest snapshot, so two undos succeed
  // and the third is refused.
  Serve("", 2);
  const std::string start = Document();
  // Ctrl inverts the selection, so every click changes the document.
  for (int k = 0; k < 3; ++k) Click("filter-selection", false, true);
  EXPECT_EQ(Post("/api/undo")->status, 200);
  EXPECT_EQ(Post("/api/undo")->status, 200);
  EXPECT_EQ(Post("/api/undo")->status, 409);
  // Two of three inversions undone: one inversion from the start.
  EXPECT_NE(Document(), start);
}

TEST_F(Workbench, PickSelectsANodeAndShiftAddsOne) {
  Serve("");
  const json doc = json::parse(Document());
  ASSERT_EQ(doc["art"][0]["name"], "sample");
  const json& nodes = doc["art"][0]["nodes"];
  // Row 1, column 2 is node (2, 1) in the server's wording. Both positions are copied from the
  // document as first served; the selections below do not move points, so they stay valid
  // throughout.
  const json a = nodes[1][2]["at"], b = nodes[0][0]["at"];

  // The click lands 0.5 to the right of the node, inside the radius of 1. Without "add" it
  // replaces the sample's initial selection, which is why one entry is left.
  auto r = Post("/api/select", {{"x", a[0].get<double>() + 0.5}, {"y", a[1]}, {"radius", 1}});
  ASSERT_TRUE(r && r->status == 200) << (r ? r->body : "");
  EXPECT_EQ(json::parse(r->body)["picked"], "node (2, 1) of mesh sample");
  EXPECT_EQ(Selected(Document()), (std::set<std::string>{"sample node 2 1"}));

  // No radius is sent, so the server's own default applies; the click is exactly on the node and
  // does not depend on its size.
  ASSERT_EQ(Post("/api/select", {{"x", b[0]}, {"y", b[1]}, {"add", true}})->status, 200);
  EXPECT_EQ(Selected(Document()), (std::set<std::string>{"sample node 0 0", "sample node 2 1"}));
  // Shift on a selected point takes it out again.
  ASSERT_EQ(Post("/api/select", {{"x", b[0]}, {"y", b[1]}, {"add", true}})->status, 200);
  EXPECT_EQ(Selected(Document()), (std::set<std::string>{"sample node 2 1"}));

  // Farther than the radius from every point but inside the mesh: the whole
  // mesh is picked.
  r = Post("/api/select", {{"x", a[0].get<double>() + 0.5}, {"y", a[1]}, {"radius", 0.4}});
  // The same click, 0.5 off the node, now misses it because the radius is 0.4.
  ASSERT_TRUE(r && r->status == 200);
  EXPECT_EQ(json::parse(r->body)["picked"], "mesh sample");
  EXPECT_EQ(Selected(Document()), (std::set<std::string>{"sample whole"}));

  // Away from every point and every mesh: nothing is picked, all is deselected.
  r = Post("/api/select", {{"x", -1e6}, {"y", -1e6}, {"radius", 0.4}});
  ASSERT_TRUE(r && r->status == 200);
  EXPECT_TRUE(json::parse(r->body)["picked"].is_null());
  EXPECT_TRUE(Selected(Document()).empty());
}

TEST_F(Workbench, RefusesBadRequestsAndChangesNothing) {
  Serve("");
  const std::string start = Document();
  // The port is chosen at run time, so the Host and Origin values have to be put together here.
  // The wrong-host case keeps the right port so that only the name differs.
  const std::string port = std::to_string(bench_->Port());
  struct Case {
    const char* what;
    const char* path;
    std::string body;
    std::string type;
    httplib::Headers headers;
    int status;
  };
  // The last two bodies are not JSON either, yet they must answer 415 and 413 and not 400: type
  // and size are judged before the body is parsed. The oversized one exceeds the limit by a single
  // byte.
  const Case cases[] = {
      {"bad JSON", "/api/click", "{\"button\": ", "application/json", {}, 400},
      {"not an object", "/api/select", "[1, 2]", "application/json", {}, 400},
      {"unknown button", "/api/click", R"({"button": "no-such-button"})", "application/json", {}, 400},
      {"alt not a flag", "/api/click", R"({"button": "filter-selection", "alt": 1})", "application/json", {}, 400},
      {"no y", "/api/select", R"({"x": 1})", "application/json", {}, 400},
      {"foreign origin", "/api/click", R"({"button": "filter-selection"})", "application/json",
       {{"Origin", "http://example.com"}}, 403},
      {"wrong host", "/api/click", R"({"button": "filter-selection"})", "application/json",
       {{"Host", "example.com:" + port}}, 403},
      {"form post", "/api/click", "button=filter-selection", "application/x-www-form-urlencoded", {}, 415},
      {"too large", "/api/click", std::string(mkh::kMaxBody + 1, ' '), "application/json", {}, 413},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Calls the client directly because the fixture's Post sends a fixed content type and no extra
    // headers.
    auto r = client_->Post(c.path, c.headers, c.body, c.type.c_str());
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, c.status);
    // Each refusal must carry a JSON body with a reason, whichever check turned the request down.
    EXPECT_FALSE(json::parse(r->body)["error"].get<std::string>().empty());
  }
  EXPECT_EQ(Document(), start);
  // The page's own origin is welcome.
  auto own = client_->Post("/api/click", {{"Origin", "http://127.0.0.1:" + port}},
                           R"({"button": "filter-selection"})", "application/json");
  ASSERT_TRUE(own);
  EXPECT_EQ(own->status, 200);
}

TEST_F(Workbench, ReadsOnlyUnderItsOwnName) {
  Serve("");
  const std::string port = std::to_string(bench_->Port());
  // Name and port must both match: a loopback name passes with the served port, but not without a
  // port or with another one.
  const struct {
    std::string host;
    int status;
  } cases[] = {{"127.0.0.1:" + port, 200}, {"localhost:" + port, 200}, {"attacker.example:" + port, 403},
               {"127.0.0.1", 403}, {"localhost:1", 403}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.host);
    auto r = client_->Get("/api/document", {{"Host", c.host}});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, c.status);
  }
}

TEST_F(Workbench, RendersTheViewItReports) {
  Serve("");
  auto r = client_->Get("/api/render.png?width=300&height=100");
  ASSERT_TRUE(r && r->status == 200);
  EXPECT_EQ(r->body.substr(1, 3), "PNG");
  EXPECT_EQ(r->get_header_value("X-Mk-Size"), "300 100");
  double x0, y0, x1, y1;
  // sscanf returns how many numbers it converted, so 4 guarantees that all the corners are set
  // before they are used.
  ASSERT_EQ(std::sscanf(r->get_header_value("X-Mk-View").c_str(), "%lf %lf %lf %lf", &x0, &y0, &x1, &y1), 4);
  // One scale on both axes: the view has the picture's aspect.
  EXPECT_NEAR((x1 - x0) / (y1 - y0), 3.0, 1e-9);

  auto view = client_->Get("/api/view?width=300&height=100&view=0,0,10,10");
  ASSERT_TRUE(view && view->status == 200);
  // Fitting 10 by 10 units into 300 by 100 pixels is limited by the height: 10 pixels per unit.
  // The width then spans 30 units around the centre 5, from -10 to 20, while y stays 0 to 10.
  EXPECT_EQ(json::parse(view->body)["view"], json::parse("[-10, 0, 20, 10]"));

  // A zero size, a size that is not a number, and a view whose right edge 0 lies left of its left
  // edge 1.
  for (const char* bad : {"/api/render.png?width=0", "/api/render.png?width=abc", "/api/render.png?view=1,1,0,2"}) {
    auto b = client_->Get(bad);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->status, 400) << bad;
  }
}

TEST_F(Workbench, SavesToItsFileOnly) {
  // The file has to exist before Serve, which starts the server on it.
  const std::string file = SampleFile();
  Serve(file);
  Click("filter-selection");
  EXPECT_TRUE(json::parse(client_->Get("/api/state")->body)["modified"].get<bool>());
  auto r = Post("/api/save");
  ASSERT_TRUE(r && r->status == 200) << (r ? r->body : "");
  EXPECT_FALSE(json::parse(r->body)["state"]["modified"].get<bool>());
  mkh::Document saved;
  std::string error;
  // Loading into a fresh document and writing it out again compares content, so the file's own
  // formatting does not matter.
  ASSERT_TRUE(mkh::LoadDocument(file, &saved, &error)) << error;
  EXPECT_EQ(mkh::DocumentToJson(saved), Document());
}

TEST_F(Workbench, TheSampleCannotBeSaved) {
  Serve("");
  // Started without a file, the server has no path to write to; the state says so beforehand, and
  // a save attempted anyway gets 409.
  EXPECT_FALSE(json::parse(client_->Get("/api/state")->body)["canSave"].get<bool>());
  auto r = Post("/api/save");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 409);
}

TEST_F(Workbench, ShowsTheAboutDialog) {
  Serve("");
  auto r = Post("/api/about");
  ASSERT_TRUE(r && r->status == 200);
  // Copied out of the parsed answer, which is a temporary that ends with this statement.
  const json dialogs = json::parse(r->body)["dialogs"];
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0].get<std::string>().rfind("dialog: ", 0), 0u);
}

TEST_F(Workbench, RefusesAFileThatDoesNotLoad) {
  mkh::WorkbenchOptions options;
  // SetUp has just emptied and recreated the folder, so this file cannot exist.
  options.file = (dir_ / "missing.mkd.json").string();
  options.port = 0;
  // Built by hand because Serve asserts that the start succeeds. The fixture's own bench_ stays
  // null, which TearDown allows for.
  mkh::Workbench bench(options);
  std::string error;
  EXPECT_FALSE(bench.Start(&error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
