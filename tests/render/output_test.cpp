// The files render writes: PDF pages whose meshes are mesh shadings drawn
// like our picture, PNG resolution, background and overlay, the outline
// antialiased and a folded mesh clipped to it, and the command's choice of
// format.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "fixtures.h"
#include "io/docfile.h"
#include "io/render.h"
#include "support/mkhost_runner.h"

namespace {

using namespace mkrender;
using mkh::Pt;

struct Scene {
  mkh::Document doc;
  mkh::View view;
  int width = 0, height = 0;
};

// A bent 4 x 3 mesh with knots and a vertex, framed at `side` pixels wide.
void MakeScene(Scene* s, int side, bool fold = false) {
  mkh::Mesh& mesh = s->doc.Append(nullptr, mkh::kMesh)->mesh;
  BentMesh(&mesh, 4, 3, Ramp);
  AddKnotsAndVertex(&mesh);
  if (fold) FoldOut(&mesh);
  std::string error;
  ASSERT_TRUE(mkh::ResolveView(s->doc, {side, 0, false, {}}, &s->view, &s->width, &s->height, &error)) << error;
}

std::string Bytes(const std::string& path) { return mktest::Slurp(path); }

// --- PDF ----------------------------------------------------------------------

// poppler's picture of these PDFs is compared with ours in
// differential_test.cpp.
TEST(PdfOutput, MeshesAreMeshShadings) {
  Scene s;
  MakeScene(&s, 400);
  std::string pdf, error;
  ASSERT_TRUE(mkh::RenderPdf(s.doc, {s.width, 0, false, {}}, {}, &pdf, &error)) << error;
  ASSERT_EQ(pdf.compare(0, 5, "%PDF-"), 0);
  // Coons (6) or tensor-product (7) patch meshes, and no picture of them.
  EXPECT_TRUE(pdf.find("/ShadingType 6") != std::string::npos || pdf.find("/ShadingType 7") != std::string::npos);
  EXPECT_EQ(pdf.find("/Subtype /Image"), std::string::npos);
}

TEST(PdfOutput, PageSizeFollowsTheResolution) {
  mkh::Document doc;
  mkh::Mesh& mesh = doc.Append(nullptr, mkh::kMesh)->mesh;
  BentMesh(&mesh, 2, 2, Ramp);
  // A view of 96 x 48 units is 1 x 0.5 inch: 72 x 36 points at any dpi when
  // the size follows the resolution.
  for (double dpi : {96.0, 300.0}) {
    std::string pdf, error;
    mkh::PictureOptions picture;
    picture.dpi = dpi;
    ASSERT_TRUE(mkh::RenderPdf(doc, {0, 0, true, {0, 0, 96, 48}}, picture, &pdf, &error)) << error;
    EXPECT_NE(pdf.find("/MediaBox [ 0 0 72 36 ]"), std::string::npos) << dpi << " dpi";
  }
}

// --- PNG options ----------------------------------------------------------------

// The pHYs chunk's pixels per metre, or 0 when there is none.
uint32_t PixelsPerMetre(const std::string& png) {
  size_t at = png.find("pHYs");
  if (at == std::string::npos || at + 12 > png.size()) return 0;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(png.data()) + at + 4;
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

TEST(PngOutput, ResolutionSizesThePictureAndIsWrittenDown) {
  mkh::Document doc;
  mkh::Mesh& mesh = doc.Append(nullptr, mkh::kMesh)->mesh;
  BentMesh(&mesh, 2, 2, Ramp);
  const struct {
    int width;
    double dpi;
    int wantWidth, wantHeight;
    uint32_t perMetre;
  } cases[] = {
      {0, 0, 800, 400, 0},       // neither: the default size, no resolution
      {0, 192, 192, 96, 7559},   // 96 x 48 units at twice 96 dpi
      {0, 48, 48, 24, 1890},
      {300, 300, 300, 150, 11811},  // a width wins; the resolution is still recorded
  };
  for (const auto& c : cases) {
    mkh::PictureOptions picture;
    picture.dpi = c.dpi;
    std::string png, error;
    ASSERT_TRUE(mkh::RenderPng(doc, {c.width, 0, true, {0, 0, 96, 48}}, picture, &png, &error)) << error;
    const std::string path = ::testing::TempDir() + "png_dpi.png";
    std::ofstream(path, std::ios::binary) << png;
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(s), c.wantWidth) << c.dpi;
    EXPECT_EQ(cairo_image_surface_get_height(s), c.wantHeight) << c.dpi;
    EXPECT_EQ(PixelsPerMetre(png), c.perMetre) << c.dpi;
    cairo_surface_destroy(s);
  }
  // A resolution that would need a picture past cairo's limit is refused.
  mkh::PictureOptions huge;
  huge.dpi = 10000;
  std::string png, error;
  EXPECT_FALSE(mkh::RenderPng(doc, {0, 0, true, {0, 0, 960, 480}}, huge, &png, &error));
  EXPECT_NE(error.find("dpi"), std::string::npos) << error;
}

TEST(PngOutput, BackgroundIsWhiteAColourOrNone) {
  Scene s;
  MakeScene(&s, 200);
  const struct {
    const char* name;
    mkh::Look look;
    Pixel corner;  // the picture's corner lies in the margin, outside the mesh
  } cases[] = {
      {"white", {}, {255, 255, 255, 255}},
      {"colour", {false, {1, 0.5, 0}, false}, {255, 128, 0, 255}},
      {"transparent", {true, {1, 1, 1}, false}, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    cairo_surface_t* p = mkh::RenderDocument(s.doc, s.view, s.width, s.height, c.look);
    Pixel got = At(p, 0, 0);
    EXPECT_NEAR(got.r, c.corner.r, 1) << c.name;
    EXPECT_NEAR(got.g, c.corner.g, 1) << c.name;
    EXPECT_NEAR(got.b, c.corner.b, 1) << c.name;
    EXPECT_EQ(got.a, c.corner.a) << c.name;
    // The mesh itself is opaque whatever lies behind it.
    EXPECT_EQ(At(p, s.width / 2, s.height / 2).a, 255) << c.name;
    cairo_surface_destroy(p);
  }
}

TEST(PngOutput, OverlayMarksNodesVerticesAndTheSelection) {
  Scene s;
  MakeScene(&s, 400);
  mkh::Mesh& mesh = s.doc.root.children[0]->mesh;
  mkh::VertexId selected = mesh.Node(2, 1), plain = mesh.Node(1, 2);
  mesh.Select(selected, true);
  mkh::Look overlay;
  overlay.overlay = true;
  cairo_surface_t* bare = mkh::RenderDocument(s.doc, s.view, s.width, s.height);
  cairo_surface_t* marked = mkh::RenderDocument(s.doc, s.view, s.width, s.height, overlay);
  cairo_matrix_t m = mkh::ViewMatrix(s.view, s.width, s.height);
  auto pixel = [&](cairo_surface_t* p, mkh::VertexId v) {
    Pt at = mesh.vertices[v].at;
    cairo_matrix_transform_point(&m, &at.x, &at.y);
    return At(p, int(at.x), int(at.y));
  };
  // An unselected vertex is a white mark, a selected one blue.
  Pixel white = pixel(marked, plain), blue = pixel(marked, selected);
  EXPECT_GT(white.r, 240);
  EXPECT_GT(white.g, 240);
  EXPECT_GT(white.b, 240);
  EXPECT_LT(blue.r, 80);
  EXPECT_GT(blue.b, 200);
  Pixel under = pixel(bare, plain);
  EXPECT_FALSE(under.r > 240 && under.g > 240 && under.b > 240) << "the mesh itself is not white there";
  // Knot and the non-node vertex are marked as well.
  Pt knot = mesh.rows[1][1].points[0].at, vertex = mesh.vertices[mesh.rows[2][2].points[0].vertex].at;
  for (Pt p : {knot, vertex}) {
    cairo_matrix_transform_point(&m, &p.x, &p.y);
    Pixel a = At(bare, int(p.x), int(p.y)), b = At(marked, int(p.x), int(p.y));
    EXPECT_GT(std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b), 60) << p.x << "," << p.y;
  }
  // Away from every line the picture is untouched.
  EXPECT_LE(MeanDifference(bare, marked), 40.0);
  cairo_surface_destroy(bare);
  cairo_surface_destroy(marked);
}

// --- the outline -------------------------------------------------------------------

TEST(MeshOutline, EdgesAreAntialiasedAndAFoldIsClippedToTheBorder) {
  Scene s;
  MakeScene(&s, 400, true);
  mkh::Mesh& mesh = s.doc.root.children[0]->mesh;
  cairo_surface_t* p = mkh::RenderDocument(s.doc, s.view, s.width, s.height);
  cairo_matrix_t m = mkh::ViewMatrix(s.view, s.width, s.height);
  // The folded node lies below the bottom border: the background shows there.
  Pt out = mesh.vertices[mesh.Node(1, 1)].at;
  cairo_matrix_transform_point(&m, &out.x, &out.y);
  Pixel there = At(p, int(out.x), int(out.y));
  EXPECT_TRUE(there.r > 250 && there.g > 250 && there.b > 250) << there.r << "," << there.g << "," << there.b;
  // Across the left border (x from 0 into the mesh) pixels step from white to
  // the mesh through partly covered ones.
  int partial = 0;
  for (int y = s.height / 4; y < 3 * s.height / 4; ++y)
    for (int x = 0; x < s.width / 8; ++x) {
      Pixel a = At(p, x, y), b = At(p, x + 1, y);
      if (a.r > 250 && a.g > 250 && a.b > 250) continue;
      if (b.r > 250 && b.g > 250 && b.b > 250) continue;
      if (x > 0) {
        Pixel w = At(p, x - 1, y);
        if (w.r > 250 && w.g > 250 && w.b > 250) ++partial;  // first non-white pixel after white
      }
    }
  int rows = s.height / 2;
  EXPECT_GT(partial, rows / 2) << "few edge pixels between background and mesh";
  cairo_surface_destroy(p);
}

// --- the command ---------------------------------------------------------------------

using RenderCommand = mktest::MkhostTest;

TEST_F(RenderCommand, ChoosesTheFormatAndRefusesUnknownOnes) {
  const std::string example = std::string(MK_EXAMPLES_DIR) + "/mesh-with-knot-and-vertex.mkd.json";
  const struct {
    std::string args, out;
    int status;
    const char* starts;  // the file's first bytes, "" when none may be written
  } cases[] = {
      {"--width 100", "a.png", 0, "\x89PNG"},
      {"--width 100", "a.pdf", 0, "%PDF-"},
      {"--width 100", "A.PDF", 0, "%PDF-"},
      {"--width 100 --format pdf", "a.picture", 0, "%PDF-"},
      {"--width 100 --format png", "b.pdf", 0, "\x89PNG"},
      {"--width 100 --dpi 150 --background transparent --overlay", "c.png", 0, "\x89PNG"},
      {"--background '#123456'", "d.png", 0, "\x89PNG"},
      {"", "x.gif", 2, ""},
      {"", "noextension", 2, ""},
      {"--format svg", "y.png", 2, ""},
      {"--dpi 0", "z.png", 2, ""},
      {"--background pink", "z.png", 2, ""},
      {"--background '#12345'", "z.png", 2, ""},
  };
  for (const auto& c : cases) {
    const mktest::Outcome r = Mkhost("render " + example + " -o " + P(c.out) + " " + c.args);
    EXPECT_EQ(r.status, c.status) << c.args << " " << c.out << "\n" << r.err;
    const std::string bytes = Bytes(P(c.out));
    if (*c.starts) EXPECT_EQ(bytes.compare(0, std::strlen(c.starts), c.starts), 0) << c.out;
    else EXPECT_FALSE(std::filesystem::exists(P(c.out))) << c.out;
  }
  // A refused render leaves the picture that was there, and no temporary file.
  const std::string good = Bytes(P("a.png"));
  EXPECT_EQ(Mkhost("render " + example + " -o " + P("a.png") + " --dpi 10000 --view 0 0 1000 1000").status, 1);
  EXPECT_TRUE(Bytes(P("a.png")) == good) << "the refused render changed the file";
  EXPECT_EQ(Mkhost("render " + example + " -o " + P("missing/a.png")).status, 1);
  for (const auto& entry : std::filesystem::directory_iterator(dir_))
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

}  // namespace
