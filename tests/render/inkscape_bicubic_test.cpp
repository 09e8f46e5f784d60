// Inkscape draws a bicubic mesh gradient as we draw the mesh we import from
// it. Skipped, with a message, where Inkscape is not installed.
#include <gtest/gtest.h>

#include <fstream>

#include "fixtures.h"
#include "io/render.h"
#include "io/svg_import.h"
#include "mesh_gradient_svg.h"
#include "other_renderers.h"

namespace {

using namespace mkrender;

struct BicubicCase {
  const char* name;
  MeshGradientSvg svg;
};

// Corner colours that change hard from corner to corner, on whole bytes.
std::array<int, 3> Strong(int r, int c) {
  return {(r * 97 + c * 61 + 13) * 37 % 256, (r * 41 + c * 83 + 101) * 53 % 256, (r * 29 + c * 17 + 7) * 71 % 256};
}

MeshGradientSvg Gradient(int rows, int columns, double cell, double jitter, double bend) {
  MeshGradientSvg g;
  g.rows = rows, g.columns = columns, g.bend = bend;
  g.width = int(20 + columns * cell), g.height = int(20 + rows * cell);
  g.place = [=](int r, int c) {
    // Inner corners pushed off the grid, each its own way.
    const bool inner = r > 0 && r < rows && c > 0 && c < columns;
    const double dx = inner ? jitter * cell * std::sin(2.1 * r + 3.7 * c) : 0;
    const double dy = inner ? jitter * cell * std::cos(1.3 * r + 2.9 * c) : 0;
    return Pt{10 + c * cell + dx, 10 + r * cell + dy};
  };
  g.colour = Strong;
  return g;
}

MeshGradientSvg Sheared() {
  MeshGradientSvg g = Gradient(3, 3, 40, 0.2, 0.1);
  // Corner distances are taken in the gradient's own space, before this.
  g.attributes = "gradientTransform='matrix(1.2,0,0.8,0.9,0,0)'";
  g.width = 250, g.height = 130;
  return g;
}

void PrintTo(const BicubicCase& c, std::ostream* os) { *os << c.name; }

class InkscapeBicubic : public ::testing::TestWithParam<BicubicCase> {};

// The mean difference inside the mesh between Inkscape's drawing of the
// gradient (theirs) and ours of what we import from it written as `type`.
double DifferenceFromInkscape(const MeshGradientSvg& svg, cairo_surface_t* theirs, const char* type) {
  MeshGradientSvg ours = svg;
  ours.type = type;
  mkh::Document doc;
  std::vector<std::string> warnings;
  std::string error;
  EXPECT_TRUE(mkh::ImportSvgText(ours.Text(), &doc, &warnings, &error)) << error;
  // The SVG's viewBox; document y is SVG's -y.
  const mkh::View view{0, -double(svg.height), double(svg.width), 0};
  cairo_surface_t* picture = mkh::RenderDocument(doc, view, svg.width, svg.height);
  const double difference = Compare(picture, theirs, MeshInterior(doc, view, svg.width, svg.height)).inside;
  cairo_surface_destroy(picture);
  return difference;
}

TEST_P(InkscapeBicubic, DrawsTheSmoothColoursAsInkscapeDoes) {
  if (!InstalledInkscape()) GTEST_SKIP() << "inkscape is not on PATH; the comparison with Inkscape is skipped";
  const MeshGradientSvg& svg = GetParam().svg;
  const std::string path = ::testing::TempDir() + "inkscape_bicubic_" + GetParam().name + ".svg";
  std::ofstream(path) << svg.Text();
  Pictures theirs;
  std::string error;
  ASSERT_TRUE(InkscapeDraws({{path, svg.width, svg.height}}, &theirs, &error)) << error;
  // Measured: 0 / 255, not one pixel inside differs (our patches go to cairo
  // in the order and orientation of the SVG's); drawn as Coons patches of the
  // same corners, these gradients are 8 to 16 / 255 off.
  const double smooth = DifferenceFromInkscape(svg, theirs.list[0], "bicubic");
  const double plain = DifferenceFromInkscape(svg, theirs.list[0], "coons");
  EXPECT_LE(smooth, 1.0) << "drawn as Coons patches: " << plain;
  EXPECT_GT(plain, 3.0) << "the case does not tell smooth colours from plain ones";
}

INSTANTIATE_TEST_SUITE_P(Gradients, InkscapeBicubic,
                         ::testing::Values(BicubicCase{"grid_3x3", Gradient(3, 3, 80, 0, 0)},
                                           BicubicCase{"curved_3x4", Gradient(3, 4, 70, 0.25, 0.25)},
                                           BicubicCase{"one_patch", Gradient(1, 1, 200, 0, 0.3)},
                                           BicubicCase{"row_1x4", Gradient(1, 4, 90, 0, 0.2)},
                                           BicubicCase{"column_4x1", Gradient(4, 1, 90, 0, 0.2)},
                                           BicubicCase{"sheared", Sheared()}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
