// The axes as the real mkhost draws them: a click on the markers button with
// the plug-in module loaded, then a render of the result.
#include <gtest/gtest.h>

#include <string>

#include "docfile.h"
#include "document.h"
#include "png_read.h"
#include "support/mkhost_runner.h"

namespace {

using RenderMarkers = mktest::MkhostTest;

// A white one-cell mesh from (0, 0) to (10, 10), wholly selected, seen
// through the view (-5, -5) .. (15, 15) at 4 pixels per unit: document
// (x, y) is pixel (4 (x + 5), 4 (15 - y)).
TEST_F(RenderMarkers, AxesShowRedAlongIAndBlueAlongJ) {
  {
    mkh::Document doc;
    mkh::Art* mesh = nullptr;
    ASSERT_EQ(doc.Create(mkh::kMesh, kMkPlaceAboveAll, nullptr, &mesh), kMkNoErr);
    ASSERT_EQ(mesh->mesh->InitGrid(1, 1), kMkNoErr);
    doc.SetSelected(*mesh, true);
    std::string error;
    ASSERT_TRUE(mkh::SaveDocument(doc, P("in.json"), &error)) << error;
  }
  const mktest::Outcome click = Mkhost("click show-markers --ctrl --check-handles " + P("in.json") + " -o " + P("out.json"));
  ASSERT_EQ(click.status, 0) << click.err;
  const mktest::Outcome render = Mkhost("render " + P("out.json") + " -o " + P("out.png") + " --width 80 --height 80 --view -5 -5 15 15");
  ASSERT_EQ(render.status, 0) << render.err;

  mkh::PngPixels png;
  std::string error;
  ASSERT_TRUE(mkh::ReadPng(P("out.png"), &png, &error)) << error;
  ASSERT_EQ(png.width, 80);
  ASSERT_EQ(png.space, mkh::kSpaceRgb);
  const int channels = 3 + (png.alpha ? 1 : 0);
  auto pixel = [&](double x, double y) {
    const size_t at = (size_t(4 * (15 - y)) * size_t(png.width) + size_t(4 * (x + 5))) * size_t(channels);
    return std::string{char(png.pixels[at] > 200), char(png.pixels[at + 1] > 200), char(png.pixels[at + 2] > 200)};
  };
  EXPECT_EQ(pixel(5, 0), std::string({1, 0, 0})) << "red I axis";
  EXPECT_EQ(pixel(0, 5), std::string({0, 0, 1})) << "blue J axis";
  EXPECT_EQ(pixel(5, 5), std::string({1, 1, 1})) << "the white mesh";
}

}  // namespace
