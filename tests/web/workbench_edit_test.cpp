// The workbench's direct edits over HTTP: making meshes, selecting, moving
// points and handle ends, colours, grid lines, and that every change is one
// undo step while a refused request changes nothing.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "web/workbench_fixture.h"

namespace {

using WorkbenchEdit = WorkbenchFixture;

// The point of a scene mesh with this ref.
json PointOf(const json& art, const std::string& ref) {
  for (const json& p : art["points"])
    if (p["ref"] == ref) return p;
  ADD_FAILURE() << "no point " << ref;
  return json::object();
}

json HandleOf(const json& point, const std::string& side) {
  for (const json& h : point["handles"])
    if (h["side"] == side) return h["at"];
  ADD_FAILURE() << "no handle " << side;
  return json::array({0, 0});
}

void ExpectAt(const json& at, double x, double y, double tolerance = 1e-9) {
  EXPECT_NEAR(at[0].get<double>(), x, tolerance) << at;
  EXPECT_NEAR(at[1].get<double>(), y, tolerance) << at;
}

// A new mesh of 4 x 3 cells over 0..40 x 0..30 on an empty document.
int64_t NewMesh(WorkbenchFixture* t, const json& extra = json::object()) {
  json body = {{"rows", 3}, {"columns", 4}, {"rect", {0, 0, 40, 30}}};
  body.update(extra);
  const json answer = t->Ok("/api/new", body);
  const int64_t uid = answer.value("uid", int64_t(0));
  // The new mesh changed, and so did the selection of the art before it.
  EXPECT_EQ(answer["changed"][0], uid);
  return uid;
}

TEST_F(WorkbenchEdit, NewMeshIsOneUndoStepAndKeepsItsUid) {
  Serve(EmptyFile());
  const uint64_t revision = GetJson("/api/state")["revision"];
  const int64_t uid = NewMesh(this, {{"preset", "corners"}});
  json mesh = SceneArt(uid);
  ASSERT_TRUE(mesh.is_object());
  EXPECT_EQ(mesh["type"], "mesh");
  EXPECT_EQ(mesh["name"], "Mesh 1");
  EXPECT_EQ(mesh["iSize"], 4);
  EXPECT_EQ(mesh["jSize"], 3);
  EXPECT_TRUE(mesh["selected"].get<bool>());
  EXPECT_EQ(mesh["bounds"], json::parse("[0, 0, 40, 30]"));
  EXPECT_EQ(mesh["points"].size(), 20u);
  ExpectAt(PointOf(mesh, "n:1,2")["at"], 10, 20);
  // Handles a third of a cell along the grid.
  ExpectAt(HandleOf(PointOf(mesh, "n:1,2"), "+i"), 10 + 10.0 / 3, 20);
  ExpectAt(HandleOf(PointOf(mesh, "n:1,2"), "-j"), 10, 20 - 10.0 / 3);
  EXPECT_EQ(PointOf(mesh, "n:0,0")["color"], json::parse(R"({"rgb": [1, 0, 0]})"));
  EXPECT_EQ(PointOf(mesh, "n:4,3")["color"], json::parse(R"({"rgb": [0, 1, 0]})"));
  EXPECT_EQ(mesh["pieces"].size(), size_t(4 * 4 + 3 * 5));
  EXPECT_EQ(GetJson("/api/state")["revision"], revision + 1);
  // Beyond the number of points asked for, or outside the view: the mesh
  // without its points.
  for (const char* query : {"/api/scene?max=19", "/api/scene?view=100,100,200,200"}) {
    SCOPED_TRACE(query);
    const json scene = GetJson(query);
    ASSERT_EQ(scene["art"].size(), 1u);
    EXPECT_EQ(scene["art"][0]["uid"], uid);
    EXPECT_FALSE(scene["art"][0].contains("points"));
    EXPECT_EQ(scene["art"][0]["truncated"], std::string(query).find("max") != std::string::npos);
  }
  EXPECT_EQ(GetJson("/api/scene?max=20")["art"][0]["points"].size(), 20u);
  // Only the art a change listed.
  const int64_t other = NewMesh(this);
  const json only = GetJson("/api/scene?uids=" + std::to_string(other));
  ASSERT_EQ(only["art"].size(), 1u);
  EXPECT_EQ(only["art"][0]["uid"], other);
  Ok("/api/undo");

  // The mesh before is deselected: only the new mesh is.
  const int64_t second = NewMesh(this);
  EXPECT_FALSE(SceneArt(uid)["selected"].get<bool>());
  EXPECT_TRUE(SceneArt(second)["selected"].get<bool>());
  Ok("/api/undo");

  Ok("/api/undo");
  EXPECT_TRUE(SceneArt(uid).is_null());
  Ok("/api/redo");
  EXPECT_EQ(SceneArt(uid)["points"], mesh["points"]);
  EXPECT_EQ(NewMesh(this) != uid, true);
  EXPECT_EQ(SceneArt(NewMesh(this))["name"], "Mesh 3");
}

TEST_F(WorkbenchEdit, SelectsByPointBoxRefsAndAll) {
  Serve(EmptyFile());
  const int64_t uid = NewMesh(this);
  const auto selected = [&] {
    std::vector<std::string> refs;
    const json mesh = SceneArt(uid);
    for (const json& p : mesh["points"])
      if (p["selected"].get<bool>()) refs.push_back(p["ref"]);
    return refs;
  };
  const struct {
    const char* what;
    json body;
    std::vector<std::string> refs;
  } cases[] = {
      {"box", {{"rect", {9, 9, 21, 11}}}, {"n:1,1", "n:2,1"}},
      {"box added", {{"rect", {-1, -1, 1, 1}}, {"add", true}}, {"n:0,0", "n:1,1", "n:2,1"}},
      {"point", {{"x", 30.5}, {"y", 20}, {"radius", 1}}, {"n:3,2"}},
      {"point toggled out", {{"x", 30}, {"y", 20}, {"add", true}}, {}},
      {"refs", {{"refs", {{{"uid", uid}, {"ref", "n:4,3"}}, {{"uid", uid}, {"ref", "n:0,3"}}}}}, {"n:0,3", "n:4,3"}},
      {"clear", {{"clear", true}}, {}},
      {"inside the mesh, away from points", {{"x", 15}, {"y", 15}, {"radius", 1}}, {"all"}},
      {"all of the selected mesh", {{"all", true}}, {"all"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const json answer = Ok("/api/select", c.body);
    std::vector<std::string> want = c.refs;
    if (want == std::vector<std::string>{"all"}) {
      EXPECT_EQ(selected().size(), 20u);
      continue;
    }
    std::vector<std::string> got = selected();
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, want);
  }
  // Selection is not an undo step: the one step is the new mesh.
  EXPECT_EQ(GetJson("/api/state")["undoDepth"], 1);
  EXPECT_EQ(Refused("/api/select", {{"refs", {{{"uid", uid}, {"ref", "n:9,9"}}}}}), 400);
  EXPECT_EQ(Refused("/api/select", {{"refs", {{{"uid", 999999}, {"ref", "n:0,0"}}}}}), 400);
}

TEST_F(WorkbenchEdit, MovesSelectedPointsWithTheirHandles) {
  Serve(EmptyFile());
  const int64_t uid = NewMesh(this);
  Ok("/api/select", {{"rect", {9, 9, 11, 11}}});
  Ok("/api/move", {{"dx", 2}, {"dy", -1}});
  json mesh = SceneArt(uid);
  ExpectAt(PointOf(mesh, "n:1,1")["at"], 12, 9);
  ExpectAt(HandleOf(PointOf(mesh, "n:1,1"), "+i"), 10 + 10.0 / 3 + 2, 9);
  ExpectAt(HandleOf(PointOf(mesh, "n:1,1"), "-j"), 12, 10 - 10.0 / 3 - 1);
  // The neighbour's handle towards it stays.
  ExpectAt(HandleOf(PointOf(mesh, "n:2,1"), "-i"), 20 - 10.0 / 3, 10);
  // One point by its ref, selected or not.
  Ok("/api/move", {{"uid", uid}, {"ref", "n:4,3"}, {"dx", 1}, {"dy", 1}});
  ExpectAt(PointOf(SceneArt(uid), "n:4,3")["at"], 41, 31);
  Ok("/api/undo");
  ExpectAt(PointOf(SceneArt(uid), "n:4,3")["at"], 40, 30);
  Ok("/api/undo");
  ExpectAt(PointOf(SceneArt(uid), "n:1,1")["at"], 10, 10);
  Ok("/api/select", {{"clear", true}});
  EXPECT_EQ(Refused("/api/move", {{"dx", 1}, {"dy", 1}}), 400);
}

TEST_F(WorkbenchEdit, AHandleEndTurnsItsPartnerUnlessAlt) {
  Serve(EmptyFile());
  const struct {
    bool alt;
    double partnerX, partnerY;  // the -i handle end of node (1, 1) afterwards
  } cases[] = {
      // The +i end moved to (10, 15) straight up: the -i end, 10/3 long,
      // turns to point straight down.
      {false, 10, 10 - 10.0 / 3},
      {true, 10 - 10.0 / 3, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.alt ? "alt" : "no alt");
    const int64_t uid = NewMesh(this);
    Ok("/api/handle", {{"uid", uid}, {"ref", "n:1,1"}, {"side", "+i"}, {"at", {10, 15}}, {"alt", c.alt}});
    const json node = PointOf(SceneArt(uid), "n:1,1");
    ExpectAt(HandleOf(node, "+i"), 10, 15);
    ExpectAt(HandleOf(node, "-i"), c.partnerX, c.partnerY);
    // The other line's handles stay.
    ExpectAt(HandleOf(node, "+j"), 10, 10 + 10.0 / 3);
  }
  const int64_t uid = NewMesh(this);
  // A border node has no handle outside the mesh.
  EXPECT_EQ(Refused("/api/handle", {{"uid", uid}, {"ref", "n:0,0"}, {"side", "-i"}, {"at", {0, 0}}}), 400);
  EXPECT_EQ(Refused("/api/handle", {{"uid", uid}, {"ref", "n:1,1"}, {"side", "in"}, {"at", {0, 0}}}), 400);
}

TEST_F(WorkbenchEdit, AColourKeepsEachNodesKind) {
  Serve(EmptyFile());
  const int64_t gray = NewMesh(this, {{"preset", "gray-ramp"}});
  const struct {
    json color;
    json gotGray;  // what a grey node becomes
  } cases[] = {
      {{{"gray", 0.25}}, {{"gray", 0.25}}},
      {{{"rgb", {0.5, 0.5, 0.5}}}, {{"gray", 0.5}}},
      {{{"cmyk", {0, 0, 0, 0.75}}}, {{"gray", 0.75}}},
  };
  Ok("/api/select", {{"rect", {-1, -1, 1, 1}}});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.color.dump());
    const json answer = Ok("/api/color", {{"color", c.color}});
    EXPECT_EQ(answer["colored"], 1);
    const json got = PointOf(SceneArt(gray), "n:0,0")["color"];
    ASSERT_TRUE(got.contains("gray")) << got;
    EXPECT_NEAR(got["gray"].get<double>(), c.gotGray["gray"].get<double>(), 1e-6);
  }
  // An RGB node given CMYK stays RGB, showing the same colour.
  const int64_t rgb = NewMesh(this);
  Ok("/api/select", {{"refs", {{{"uid", rgb}, {"ref", "n:2,2"}}}}});
  Ok("/api/color", {{"color", {{"cmyk", {0, 1, 1, 0.5}}}}});
  const json got = PointOf(SceneArt(rgb), "n:2,2")["color"];
  ASSERT_TRUE(got.contains("rgb")) << got;
  EXPECT_NEAR(got["rgb"][0].get<double>(), 0.5, 1e-6);
  EXPECT_NEAR(got["rgb"][1].get<double>(), 0, 1e-6);
  for (const json& bad : {json{{"rgb", {1, 2, 0}}}, json{{"hsv", {0, 0, 0}}}, json{{"gray", "x"}}})
    EXPECT_EQ(Refused("/api/color", {{"color", bad}}), 400) << bad;
}

TEST_F(WorkbenchEdit, InsertsAndDeletesGridLines) {
  Serve(EmptyFile());
  const int64_t uid = NewMesh(this);
  const json before = SceneArt(uid);
  // Near the row piece between nodes (1, 0) and (2, 0): a new column at 12.5.
  Ok("/api/line/insert", {{"uid", uid}, {"x", 12.5}, {"y", 0.5}});
  json mesh = SceneArt(uid);
  EXPECT_EQ(mesh["iSize"], 5);
  ExpectAt(PointOf(mesh, "n:2,3")["at"], 12.5, 30);
  // Near a column piece: a new row.
  Ok("/api/line/insert", {{"uid", uid}, {"x", 40}, {"y", 5}, {"radius", 1}});
  EXPECT_EQ(SceneArt(uid)["jSize"], 4);
  EXPECT_EQ(Refused("/api/line/insert", {{"uid", uid}, {"x", 15}, {"y", 15}, {"radius", 1}}), 400);

  // The new column's nodes selected, then deleted: back to the grid's shape.
  Ok("/api/undo");
  Ok("/api/select", {{"rect", {12, -1, 13, 31}}});
  Ok("/api/line/delete");
  mesh = SceneArt(uid);
  EXPECT_EQ(mesh["iSize"], 4);
  ExpectAt(PointOf(mesh, "n:2,3")["at"], 20, 30);
  // A border line cannot go; nothing selected whole: refused.
  EXPECT_EQ(Refused("/api/line/delete", {{"uid", uid}, {"axis", "i"}, {"index", 0}}), 400);
  Ok("/api/select", {{"clear", true}});
  EXPECT_EQ(Refused("/api/line/delete", json::object()), 400);
  Ok("/api/line/delete", {{"uid", uid}, {"axis", "j"}, {"index", 1}});
  EXPECT_EQ(SceneArt(uid)["jSize"], 2);
  Ok("/api/undo");
  Ok("/api/undo");
  Ok("/api/undo");
  EXPECT_EQ(SceneArt(uid)["points"], before["points"]);
}

TEST_F(WorkbenchEdit, AClosedPathBecomesAMeshInItsPlace) {
  Serve(EmptyFile());
  // A 40 x 30 rectangle path with a bulging top side (SVG y down).
  const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">
    <path d="M 0 0 L 40 0 L 40 -30 C 30 -40 10 -40 0 -30 Z" fill="#ff0000"/></svg>)";
  const json opened = Ok("/api/open", {{"name", "shape.svg"}, {"text", svg}});
  EXPECT_EQ(opened["name"], "shape");
  const json scene = GetJson("/api/scene");
  ASSERT_EQ(scene["art"].size(), 1u);
  const int64_t path = scene["art"][0]["uid"];
  ASSERT_EQ(scene["art"][0]["type"], "path");
  EXPECT_EQ(Refused("/api/mesh-from-path", {{"rows", 3}, {"columns", 4}}), 400);  // nothing selected
  Ok("/api/select", {{"rect", {-1, -1, 1, 1}}});
  const json made = Ok("/api/mesh-from-path", {{"rows", 3}, {"columns", 4}});
  const json mesh = SceneArt(made["uid"]);
  ASSERT_TRUE(mesh.is_object());
  EXPECT_TRUE(SceneArt(path).is_null());
  EXPECT_EQ(mesh["iSize"], 4);
  EXPECT_EQ(mesh["jSize"], 3);
  // Nodes along a side are placed by arc length, measured on samples.
  constexpr double kAlong = 1e-3;
  // The corners at the path's corners, the sides along it.
  ExpectAt(PointOf(mesh, "n:0,0")["at"], 0, 0);
  ExpectAt(PointOf(mesh, "n:4,0")["at"], 40, 0);
  ExpectAt(PointOf(mesh, "n:4,3")["at"], 40, 30);
  ExpectAt(PointOf(mesh, "n:0,3")["at"], 0, 30);
  ExpectAt(PointOf(mesh, "n:2,0")["at"], 20, 0, kAlong);
  ExpectAt(PointOf(mesh, "n:4,1")["at"], 40, 10, kAlong);
  // The top follows the curve: its middle at the cubic's middle, y = 37.5.
  ExpectAt(PointOf(mesh, "n:2,3")["at"], 20, 37.5, kAlong);
  EXPECT_EQ(PointOf(mesh, "n:2,3")["color"], json::parse(R"({"rgb": [1, 0, 0]})"));
  Ok("/api/undo");
  EXPECT_TRUE(SceneArt(made["uid"]).is_null());
  EXPECT_EQ(SceneArt(path)["type"], "path");
}

TEST_F(WorkbenchEdit, RefusedRequestsChangeNothing) {
  Serve(EmptyFile());
  const int64_t uid = NewMesh(this);
  const std::string start = Document();
  const json state = GetJson("/api/state");
  const struct {
    const char* path;
    std::string body;
  } cases[] = {
      {"/api/click", R"({"button": 1e400})"},
      {"/api/select", "{\"x\": 1, \"y\": \"\xff\xfe\"}"},
      {"/api/move", R"({"dx": 1})"},
      {"/api/move", R"({"dx": 1e300, "dy": 0})"},
      {"/api/move", R"({"dx": 1, "dy": 1, "uid": 1e400, "ref": "n:0,0"})"},
      {"/api/handle", R"({"uid": )" + std::to_string(uid) + R"(, "ref": "n:1,1", "side": "+i", "at": [1]})"},
      {"/api/new", R"({"rows": 0, "columns": 2})"},
      {"/api/new", R"({"rows": 2, "columns": 2, "preset": "plaid"})"},
      {"/api/new", R"({"rows": 2, "columns": 2, "rect": [0, 0, 0, 5]})"},
      {"/api/line/delete", R"({"uid": )" + std::to_string(uid) + R"(, "axis": "k", "index": 1})"},
      {"/api/open", R"({"name": "x.mkd.json", "text": "{\"format\": 1"})"},
      {"/api/open", R"({"name": "x.svg", "text": "<svg"})"},
      {"/api/place", R"({"name": "x.png", "base64": "not base64!"})"},
      {"/api/place", R"({"name": "x.png", "base64": "aGVsbG8="})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " " + c.body);
    auto r = client_->Post(c.path, c.body, "application/json");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 400);
    EXPECT_FALSE(json::parse(r->body)["error"].get<std::string>().empty());
  }
  EXPECT_EQ(Document(), start);
  const json after = GetJson("/api/state");
  EXPECT_EQ(after["revision"], state["revision"]);
  EXPECT_EQ(after["undoDepth"], state["undoDepth"]);
}

}  // namespace
