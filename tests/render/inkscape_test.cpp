// Inkscape draws our exported mesh gradients as we draw the meshes. Skipped,
// with a message, where Inkscape is not installed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "fixtures.h"
#include "io/render.h"
#include "io/svg_export.h"

namespace {

using namespace mkrender;

bool HaveInkscape() { return std::system("command -v inkscape >/dev/null 2>&1") == 0; }

// Inkscape leaves the page transparent; lay its picture over white as ours is.
void OverWhite(cairo_surface_t* s) {
  cairo_surface_t* white = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(s),
                                                      cairo_image_surface_get_height(s));
  cairo_t* cr = cairo_create(white);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_set_source_surface(cr, s, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  cr = cairo_create(s);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr, white, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_destroy(white);
  cairo_surface_flush(s);
}

// The mean difference over pixels whose 3 x 3 neighbourhood in `ours` holds
// no white background: the inside of the mesh, away from its outline.
double MeanDifferenceInside(cairo_surface_t* ours, cairo_surface_t* theirs) {
  int w = cairo_image_surface_get_width(ours), h = cairo_image_surface_get_height(ours);
  double sum = 0;
  long count = 0;
  for (int y = 1; y + 1 < h; ++y)
    for (int x = 1; x + 1 < w; ++x) {
      bool inside = true;
      for (int dy = -1; dy <= 1 && inside; ++dy)
        for (int dx = -1; dx <= 1 && inside; ++dx) {
          Pixel p = At(ours, x + dx, y + dy);
          inside = !(p.r > 250 && p.g > 250 && p.b > 250);
        }
      if (!inside) continue;
      Pixel p = At(ours, x, y), q = At(theirs, x, y);
      sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
      ++count;
    }
  return count ? sum / (3.0 * count) : 255;
}

struct InkscapeCase {
  const char* name;
  bool knots;
};

class InkscapeComparison : public ::testing::TestWithParam<InkscapeCase> {};

TEST_P(InkscapeComparison, DrawsTheExportedMeshAsWeDo) {
  if (!HaveInkscape()) GTEST_SKIP() << "inkscape is not on PATH; the comparison with Inkscape is skipped";
  mkh::Document doc;
  mkh::Mesh& mesh = doc.Append(nullptr, mkh::kMesh)->mesh;
  BentMesh(&mesh, 4, 3, Ramp);
  if (GetParam().knots) AddKnotsAndVertex(&mesh);
  mkh::View view;
  int w = 400, h = 0;
  std::string error;
  ASSERT_TRUE(mkh::ResolveView(doc, {w, 0, false, {}}, &view, &w, &h, &error)) << error;
  std::string base = ::testing::TempDir() + "inkscape_" + GetParam().name;
  {
    std::ofstream svg(base + ".svg");
    svg << mkh::DocumentToSvg(doc, view, w, h);
  }
  std::string command = "inkscape -o " + base + ".png -w " + std::to_string(w) + " -h " + std::to_string(h) + " " +
                        base + ".svg >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  cairo_surface_t* theirs = cairo_image_surface_create_from_png((base + ".png").c_str());
  ASSERT_EQ(cairo_surface_status(theirs), CAIRO_STATUS_SUCCESS);
  ASSERT_EQ(cairo_image_surface_get_width(theirs), w);
  ASSERT_EQ(cairo_image_surface_get_height(theirs), h);
  OverWhite(theirs);
  cairo_surface_t* ours = mkh::RenderDocument(doc, view, w, h);
  // Inside the mesh both draw the same patches (measured: about 0.3 / 255);
  // along the outline Inkscape antialiases its clip path and the mesh
  // rasteriser does not, which costs about 1 / 255 over the whole picture.
  EXPECT_LE(MeanDifferenceInside(ours, theirs), 1.0);
  EXPECT_LE(MeanDifference(ours, theirs), 2.0);
  cairo_surface_destroy(ours);
  cairo_surface_destroy(theirs);
}

INSTANTIATE_TEST_SUITE_P(Meshes, InkscapeComparison,
                         ::testing::Values(InkscapeCase{"plain", false}, InkscapeCase{"knots", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
