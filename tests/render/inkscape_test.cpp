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

struct InkscapeCase {
  const char* name;
  bool knots, folded;
  bool clipped = false;  // inside a clip group of a star
};

class InkscapeComparison : public ::testing::TestWithParam<InkscapeCase> {};

TEST_P(InkscapeComparison, DrawsTheExportedMeshAsWeDo) {
  if (!HaveInkscape()) GTEST_SKIP() << "inkscape is not on PATH; the comparison with Inkscape is skipped";
  mkh::Document doc;
  mkh::Art* group = GetParam().clipped ? NestClips(&doc, {{{Star({20, 15}, 15, 6.5)}}}) : nullptr;
  mkh::Mesh& mesh = doc.Append(group, mkh::kMesh)->mesh;
  BentMesh(&mesh, 4, 3, Ramp);
  if (GetParam().knots) AddKnotsAndVertex(&mesh);
  if (GetParam().folded) FoldOut(&mesh);
  mkh::View view;
  int w = 400, h = 0;
  std::string error;
  ASSERT_TRUE(mkh::ResolveView(doc, {w, 0, false, {}}, &view, &w, &h, &error)) << error;
  std::string base = ::testing::TempDir() + "inkscape_" + GetParam().name;
  {
    std::ofstream svg(base + ".svg");
    // Without the fallback pictures, so that Inkscape has only the gradient
    // to draw.
    mkh::SvgOptions gradientOnly;
    gradientOnly.fallback = false;
    svg << mkh::DocumentToSvg(doc, view, w, h, gradientOnly);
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
  // both fill the same outline, antialiased, so a folded mesh is clipped
  // alike and the edges agree as well.
  EXPECT_LE(MeanDifferenceInside(ours, theirs), 1.0);
  EXPECT_LE(MeanDifference(ours, theirs), 1.0);
  cairo_surface_destroy(ours);
  cairo_surface_destroy(theirs);
}

INSTANTIATE_TEST_SUITE_P(Meshes, InkscapeComparison,
                         ::testing::Values(InkscapeCase{"plain", false, false}, InkscapeCase{"knots", true, false},
                                           InkscapeCase{"folded", false, true},
                                           InkscapeCase{"clipped", true, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
