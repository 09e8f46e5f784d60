// The workbench's files over HTTP: opening a document or an SVG, placing a
// PNG, saving with the on-disk conflict, and the downloads.
#include <cairo.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "base64.h"
#include "web/workbench_fixture.h"

namespace {

using WorkbenchFiles = WorkbenchFixture;

cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// A w x h PNG of one colour, as base64.
std::string PngBase64(int w, int h) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  cairo_t* cr = cairo_create(s);
  cairo_set_source_rgb(cr, 0.2, 0.4, 0.6);
  cairo_paint(cr);
  cairo_destroy(cr);
  std::string png;
  cairo_surface_write_to_png_stream(s, Append, &png);
  cairo_surface_destroy(s);
  return mkh::Base64Encode(reinterpret_cast<const uint8_t*>(png.data()), png.size());
}

std::vector<std::string> Types(const json& scene) {
  std::vector<std::string> types;
  for (const json& art : scene["art"]) types.push_back(art["type"]);
  return types;
}

TEST_F(WorkbenchFiles, OpensADocumentOrAnSvgAsOneUndoStep) {
  Serve("");
  const json sample = GetJson("/api/scene");
  const std::string sampleText = Document();

  // An SVG: the shapes it can read, a warning for what it cannot.
  const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10">
    <rect x="1" y="1" width="4" height="4"/><text x="0" y="0">not a shape</text></svg>)";
  const json opened = Ok("/api/open", {{"name", "/some/where/Shapes.SVG"}, {"text", svg}});
  EXPECT_EQ(opened["name"], "Shapes");
  ASSERT_EQ(opened["warnings"].size(), 1u);
  EXPECT_NE(opened["warnings"][0].get<std::string>().find("text"), std::string::npos);
  EXPECT_EQ(Types(GetJson("/api/scene")), std::vector<std::string>{"path"});
  EXPECT_EQ(GetJson("/api/state")["name"], "Shapes");

  // Undone: the sample is back, each art with its uid.
  Ok("/api/undo");
  EXPECT_EQ(GetJson("/api/scene")["art"], sample["art"]);
  EXPECT_EQ(Document(), sampleText);

  // A document file replaces the document the same way.
  Ok("/api/redo");
  Ok("/api/open", {{"name", "again.mkd.json"}, {"text", sampleText}});
  EXPECT_EQ(Document(), sampleText);
  EXPECT_EQ(GetJson("/api/state")["undoDepth"], 2);

  // A malformed one is refused with the loader's message; nothing changes.
  std::string broken = sampleText;
  broken.replace(broken.find("\"iSize\""), 7, "\"iSize\": -1, \"x\"");
  const json state = GetJson("/api/state");
  auto r = Post("/api/open", {{"name", "broken.mkd.json"}, {"text", broken}});
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 400);
  EXPECT_NE(json::parse(r->body)["error"].get<std::string>().find("broken.mkd.json"), std::string::npos);
  EXPECT_EQ(Document(), sampleText);
  EXPECT_EQ(GetJson("/api/state")["revision"], state["revision"]);
}

// A mesh filling a star comes in as a clip group: the scene says so, the
// picture shows the mesh only inside the star, undo and redo keep the clip,
// and the palette works on the mesh inside as on any mesh in a group.
TEST_F(WorkbenchFiles, AMeshInAStarOpensAsAClipGroup) {
  Serve(EmptyFile());
  const std::string svg = R"svg(<svg xmlns="http://www.w3.org/2000/svg"><defs>
    <meshgradient id="g" gradientUnits="userSpaceOnUse" x="0" y="0"><meshrow><meshpatch>
      <stop path="l 10,0" stop-color="red"/><stop path="l 0,10" stop-color="lime"/>
      <stop path="l -10,0" stop-color="blue"/><stop path="l 0,-10" stop-color="black"/></meshpatch></meshrow>
    </meshgradient></defs><path id="star" d="M 5,0 L 6,4 10,5 6,6 5,10 4,6 0,5 4,4 Z" fill="url(#g)"/></svg>)svg";
  const json opened = Ok("/api/open", {{"name", "star.svg"}, {"text", svg}});
  EXPECT_TRUE(opened["warnings"].empty()) << opened["warnings"].dump();
  const auto clipGroup = [&] {
    const json scene = GetJson("/api/scene");
    EXPECT_EQ(Types(scene), (std::vector<std::string>{"group", "path", "mesh"}));
    if (scene["art"].size() != 3) return json();
    EXPECT_EQ(scene["art"][0].value("clip", false), true);
    EXPECT_FALSE(scene["art"][2].contains("clip"));
    EXPECT_EQ(scene["art"][1]["parent"], scene["art"][0]["uid"]);
    return scene;
  };
  const json scene = clipGroup();
  ASSERT_FALSE(scene.is_null());
  // Document y is SVG's -y: the star spans 0..10 by -10..0.
  auto r = client_->Get("/api/render.png?width=100&height=100&view=0,-10,10,0");
  ASSERT_TRUE(r && r->status == 200);
  struct Reading {
    const std::string* bytes;
    size_t at = 0;
  } reading{&r->body};
  cairo_surface_t* picture = cairo_image_surface_create_from_png_stream(
      [](void* closure, unsigned char* data, unsigned int length) {
        auto* in = static_cast<Reading*>(closure);
        if (in->at + length > in->bytes->size()) return CAIRO_STATUS_READ_ERROR;
        std::copy_n(in->bytes->data() + in->at, length, data);
        in->at += length;
        return CAIRO_STATUS_SUCCESS;
      },
      &reading);
  ASSERT_EQ(cairo_surface_status(picture), CAIRO_STATUS_SUCCESS);
  const auto pixel = [&](int x, int y) {
    const unsigned char* row = cairo_image_surface_get_data(picture) + y * cairo_image_surface_get_stride(picture);
    return *reinterpret_cast<const uint32_t*>(row + 4 * x) & 0xffffff;
  };
  EXPECT_EQ(pixel(8, 8), 0xffffffu) << "the mesh's corner is outside the star";
  EXPECT_NE(pixel(50, 50), 0xffffffu) << "its middle inside";
  cairo_surface_destroy(picture);

  Ok("/api/undo");
  EXPECT_TRUE(GetJson("/api/scene")["art"].empty());
  Ok("/api/redo");
  clipGroup();

  const int64_t mesh = scene["art"][2]["uid"];
  Ok("/api/select", {{"refs", {{{"uid", mesh}, {"ref", "n:0,0"}}, {{"uid", mesh}, {"ref", "n:1,1"}}}}});
  const json clicked = Click("mirror-colours");
  EXPECT_EQ(clicked["changed"], json::array({mesh})) << clicked.dump();
  clipGroup();
}

TEST_F(WorkbenchFiles, PlacesAPng) {
  Serve(EmptyFile());
  const json placed = Ok("/api/place", {{"name", "photo.png"}, {"base64", PngBase64(30, 20)}});
  const json scene = GetJson("/api/scene");
  ASSERT_EQ(scene["art"].size(), 1u);
  EXPECT_EQ(scene["art"][0]["uid"], placed["uid"]);
  EXPECT_EQ(scene["art"][0]["type"], "raster");
  EXPECT_EQ(scene["art"][0]["name"], "photo");
  EXPECT_TRUE(scene["art"][0]["selected"].get<bool>());
  EXPECT_EQ(scene["art"][0]["bounds"], json::parse("[0, 0, 30, 20]"));
  Ok("/api/undo");
  EXPECT_TRUE(GetJson("/api/scene")["art"].empty());
  // Larger than the upload limit of other requests, within its own.
  const std::string big = PngBase64(600, 600);
  ASSERT_GT(big.size(), 0u);
  const json large = Ok("/api/place", {{"name", "big.png"}, {"base64", big}, {"pad", std::string(mkh::kMaxBody, ' ')}});
  EXPECT_EQ(large["changed"].size(), 1u);
}

TEST_F(WorkbenchFiles, SaveAsksBeforeOverwritingAFileChangedOnDisk) {
  const std::string file = SampleFile();
  Serve(file);
  EXPECT_FALSE(GetJson("/api/state")["fileChanged"].get<bool>());
  Ok("/api/new", {{"rows", 1}, {"columns", 1}});
  {
    std::ofstream other(file + ".tmp");
    other << "{}";
  }
  fs::rename(file + ".tmp", file);  // another program saves the file
  EXPECT_TRUE(GetJson("/api/state")["fileChanged"].get<bool>());
  auto r = Post("/api/save");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 409);
  EXPECT_TRUE(json::parse(r->body)["conflict"].get<bool>());
  {
    std::ifstream kept(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "{}");
  }
  const json saved = Ok("/api/save", {{"force", true}});
  EXPECT_FALSE(saved["state"]["fileChanged"].get<bool>());
  EXPECT_FALSE(saved["state"]["modified"].get<bool>());
  mkh::Document back;
  std::string error;
  ASSERT_TRUE(mkh::LoadDocument(file, &back, &error)) << error;
  EXPECT_EQ(mkh::DocumentToJson(back), Document());
  // Undo makes it modified again; redo brings back what was saved.
  EXPECT_TRUE(Ok("/api/undo")["state"]["modified"].get<bool>());
  EXPECT_FALSE(Ok("/api/redo")["state"]["modified"].get<bool>());
}

TEST_F(WorkbenchFiles, DownloadsAreNamedAfterTheOpenFile) {
  Serve(SampleFile());
  const struct {
    const char* path;
    const char* type;
    const char* file;
    const char* starts;
  } cases[] = {
      {"/api/download/document", "application/json", "sample.mkd.json", "{"},
      {"/api/download/svg", "image/svg+xml", "sample.svg", "<"},
      {"/api/download/png?width=64", "image/png", "sample.png", "\x89PNG"},
      {"/api/download/pdf?width=64", "application/pdf", "sample.pdf", "%PDF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    auto r = client_->Get(c.path);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
    EXPECT_EQ(r->get_header_value("Content-Type").rfind(c.type, 0), 0u);
    EXPECT_EQ(r->get_header_value("Content-Disposition"), std::string("attachment; filename=\"") + c.file + "\"");
    EXPECT_EQ(r->body.rfind(c.starts, 0), 0u);
  }
  EXPECT_EQ(client_->Get("/api/download/document")->body, Document());
  // A name that could break the header is tamed.
  Ok("/api/open", {{"name", "a\"b\r\nc.mkd.json"}, {"text", Document()}});
  EXPECT_EQ(client_->Get("/api/download/svg")->get_header_value("Content-Disposition"),
            "attachment; filename=\"a_b__c.svg\"");
}

}  // namespace
