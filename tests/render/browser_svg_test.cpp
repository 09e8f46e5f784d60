// A web browser, which draws no mesh gradients, shows our exported meshes
// through their fallback pictures: headless Chromium's screenshot of the SVG
// matches our picture inside the mesh, and without the fallback it shows
// nothing there. Skipped where Chromium is not installed (MK_CHROMIUM names
// one that is not on PATH).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "fixtures.h"
#include "io/render.h"
#include "io/svg_export.h"
#include "support/programs.h"

namespace {

using namespace mkrender;

// Chromium's picture of an SVG file at w x h, laid over white; null on failure.
cairo_surface_t* Screenshot(const std::string& chromium, const std::string& svg, const std::string& base, int w,
                            int h) {
  // Chromium refuses to start as root without --no-sandbox; users are not root.
  const std::string sandbox = ::geteuid() == 0 ? " --no-sandbox" : "";
  const std::string command = chromium + " --headless --disable-gpu --hide-scrollbars --no-first-run" +
                              " --disable-background-networking --disable-component-update --disable-sync" +
                              sandbox + " --user-data-dir=" + base + "-profile --window-size=" + std::to_string(w) +
                              "," + std::to_string(h) + " --screenshot=" + base + ".png file://" + svg +
                              " >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) return nullptr;
  return ReadPicture(base + ".png");
}

struct BrowserCase {
  const char* name;
  bool knots, folded;
  bool clipped = false;  // inside a clip group of a star
};

class BrowserComparison : public ::testing::TestWithParam<BrowserCase> {};

TEST_P(BrowserComparison, ShowsTheMeshThroughItsFallbackPicture) {
  const std::string chromium = mktest::FindChromium();
  if (chromium.empty()) GTEST_SKIP() << "no chromium on PATH (or MK_CHROMIUM): the SVG is not tried in a browser";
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
  cairo_surface_t* ours = mkh::RenderDocument(doc, view, w, h);
  const std::string base = ::testing::TempDir() + "browser_" + GetParam().name;
  for (bool fallback : {true, false}) {
    mkh::SvgOptions options;
    options.fallback = fallback;
    const std::string svg = base + (fallback ? "" : "_plain") + ".svg";
    std::ofstream(svg) << mkh::DocumentToSvg(doc, view, w, h, options);
    cairo_surface_t* theirs = Screenshot(chromium, svg, base + (fallback ? "" : "_plain"), w, h);
    ASSERT_NE(theirs, nullptr) << "chromium made no screenshot of " << svg;
    ASSERT_EQ(cairo_image_surface_get_width(theirs), w);
    ASSERT_EQ(cairo_image_surface_get_height(theirs), h);
    // Measured: 0 inside, 0.28 over the whole picture (the outline's
    // antialiasing), 0.16 with a star's clip.
    if (fallback) {
      EXPECT_LE(MeanDifferenceInside(ours, theirs), 3.0);
      EXPECT_LE(MeanDifference(ours, theirs), 1.5) << "the outline or a clip differs";
    } else {
      EXPECT_GT(MeanDifferenceInside(ours, theirs), 30.0) << "the browser drew the mesh without its picture";
    }
    cairo_surface_destroy(theirs);
  }
  cairo_surface_destroy(ours);
}

INSTANTIATE_TEST_SUITE_P(Meshes, BrowserComparison,
                         ::testing::Values(BrowserCase{"plain", false, false}, BrowserCase{"knots", true, false},
                                           BrowserCase{"folded", false, true},
                                           BrowserCase{"clipped", true, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
