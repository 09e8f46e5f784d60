// Bicubic mesh gradients imported as finer Coons meshes: the shape stays, the
// original corners keep their nodes, the smooth colours follow their slopes,
// and what cannot be cut finely enough is said. (Against Inkscape's drawing:
// inkscape_bicubic_test.cpp.)
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>

#include "io/svg_bicubic.h"
#include "io/svg_import.h"
#include "mesh_gradient_svg.h"
#include "support/testing.h"

namespace {

using mkh::Pt;
using mkrender::MeshGradientSvg;

struct Imported {
  std::unique_ptr<mkh::Document> doc = std::make_unique<mkh::Document>();
  std::vector<std::string> warnings;
  const mkh::Mesh* mesh = nullptr;  // the first mesh
  std::string Warnings() const {
    std::string all;
    for (const std::string& w : warnings) all += w + "\n";
    return all;
  }
};

Imported Import(const MeshGradientSvg& svg) {
  Imported r;
  std::string error;
  EXPECT_TRUE(mkh::ImportSvgText(svg.Text(), r.doc.get(), &r.warnings, &error)) << error;
  for (const mkh::Art* a : r.doc->All())
    if (a->type == mkh::kMesh && !r.mesh) r.mesh = &*a->mesh;
  return r;
}

std::array<int, 3> Grey(int v) { return {v, v, v}; }
float Red(const mkh::Mesh& m, int i, int j) { return m.vertices[m.Node(i, j)].color.c[0]; }

// Uneven columns and rows of straight patches: x at 0, 40, 100, 130 and y at
// 0, 60, 90 (SVG, y down).
const double kXs[] = {0, 40, 100, 130}, kYs[] = {0, 60, 90};

TEST(BicubicImport, LinearColoursStayLinearAndTheCornersKeepTheirNodes) {
  // Linear in x and y, on whole bytes at the corners: the smooth surface is
  // that plane exactly, wherever the cuts fall.
  auto plane = [](double x, double y) { return std::array<double, 3>{40 + x, 200 - 2 * y, 30 + x / 2 + y}; };
  MeshGradientSvg svg;
  svg.rows = 2, svg.columns = 3, svg.width = 130, svg.height = 90;
  svg.place = [](int r, int c) { return Pt{kXs[c], kYs[r]}; };
  svg.colour = [&](int r, int c) {
    std::array<double, 3> v = plane(kXs[c], kYs[r]);
    return std::array<int, 3>{int(v[0]), int(v[1]), int(v[2])};
  };
  Imported got = Import(svg);
  ASSERT_TRUE(got.mesh);
  EXPECT_TRUE(got.warnings.empty()) << got.Warnings();
  const mkh::Mesh& m = *got.mesh;
  const int n = mkh::kBicubicCuts;
  ASSERT_EQ(m.iSize, 3 * n);
  ASSERT_EQ(m.jSize, 2 * n);
  EXPECT_EQ(m.Validate(), "");
  for (int j = 0; j <= m.jSize; ++j)
    for (int i = 0; i <= m.iSize; ++i) {
      const mkh::Vertex& v = m.vertices[m.Node(i, j)];
      std::array<double, 3> want = plane(v.at.x, -v.at.y);  // document y is SVG's -y
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(v.color.c[k] * 255, want[k], 1e-3) << "node " << i << "," << j;
    }
  // Corner (r, c) is node (n c, n (rows - r)), where the gradient put it.
  for (int r = 0; r <= 2; ++r)
    for (int c = 0; c <= 3; ++c) EXPECT_EQ(m.vertices[m.Node(n * c, n * (2 - r))].at, (Pt{kXs[c], -kYs[r]}));
}

// The Coons surface of cell (i, j) of a mesh of plain pieces at (u, v),
// written out here on its own: the cuts must land on it.
Pt CoonsPoint(const mkh::Mesh& m, int i, int j, double u, double v) {
  auto side = [&](mkh::Axis axis, int line, int piece, double t) {
    std::vector<Pt> k = m.PieceControls(axis, line, piece);
    return mkh::CubicPoint(mkh::Cubic{{k[0], k[1], k[2], k[3]}}, t);
  };
  auto at = [&](int a, int b) { return m.vertices[m.Node(i + a, j + b)].at; };
  return (1 - v) * side(mkh::kAxisI, j, i, u) + v * side(mkh::kAxisI, j + 1, i, u) +
         (1 - u) * side(mkh::kAxisJ, i, j, v) + u * side(mkh::kAxisJ, i + 1, j, v) -
         ((1 - u) * (1 - v) * at(0, 0) + u * (1 - v) * at(1, 0) + (1 - u) * v * at(0, 1) + u * v * at(1, 1));
}

TEST(BicubicImport, CutsKeepTheShape) {
  MeshGradientSvg svg;
  svg.rows = 2, svg.columns = 2, svg.bend = 0.3, svg.width = 120, svg.height = 120;
  svg.place = [](int r, int c) {
    const bool inner = r == 1 && c == 1;
    return Pt{10 + 50.0 * c + (inner ? 9 : 0), 10 + 50.0 * r - (inner ? 7 : 0)};
  };
  svg.colour = [](int r, int c) { return std::array<int, 3>{40 * r + 90 * c, 255 - 100 * r, 30 * c}; };
  MeshGradientSvg coons = svg;
  coons.type = "coons";
  Imported smooth = Import(svg), plain = Import(coons);
  ASSERT_TRUE(smooth.mesh && plain.mesh);
  const mkh::Mesh &fine = *smooth.mesh, &coarse = *plain.mesh;
  const int n = mkh::kBicubicCuts;
  ASSERT_EQ(fine.iSize, 2 * n);
  ASSERT_EQ(fine.jSize, 2 * n);
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 2; ++i) {
      for (int b = 0; b <= n; ++b)
        for (int a = 0; a <= n; ++a)
          EXPECT_PT_NEAR(fine.vertices[fine.Node(n * i + a, n * j + b)].at,
                         CoonsPoint(coarse, i, j, double(a) / n, double(b) / n), 1e-9)
              << "cell " << i << "," << j << " at " << a << "," << b;
      // The sides are the old ones cut in equal steps of their parameter.
      std::vector<Pt> bottom = coarse.PieceControls(mkh::kAxisI, j, i);
      const mkh::Cubic side{{bottom[0], bottom[1], bottom[2], bottom[3]}};
      for (int a = 0; a < n; ++a) {
        const mkh::Cubic want = mkh::CubicSub(side, double(a) / n, double(a + 1) / n);
        std::vector<Pt> got = fine.PieceControls(mkh::kAxisI, n * j, n * i + a);
        for (int k = 0; k < 4; ++k) EXPECT_PT_NEAR(got[k], want.p[k], 1e-9) << "piece " << a << " control " << k;
      }
    }
  // The corners keep their colours.
  for (int j = 0; j <= 2; ++j)
    for (int i = 0; i <= 2; ++i)
      for (int k = 0; k < 3; ++k)
        EXPECT_EQ(fine.vertices[fine.Node(n * i, n * j)].color.c[k], coarse.vertices[coarse.Node(i, j)].color.c[k]);
}

// Lines of grey corners along a row (or down a column) of equal patches, and
// the smooth colour halfway along one patch: (a + b) / 2 + (m0 - m1) / 8 from
// the patch's end values a, b and its end slopes m0, m1 (per patch).
struct SlopeCase {
  const char* name;
  bool down;  // along a column, from the top
  std::vector<int> values;
  int patch;
  double halfway;  // in bytes
};

TEST(BicubicImport, SlopesAtTheCornersAreTheSmoothedSteps) {
  const SlopeCase cases[] = {
      // One patch: the first corner takes twice the step, the last none.
      {"one patch along a row", false, {0, 255}, 0, 127.5 + 510 / 8.0},
      {"one patch down a column", true, {0, 255}, 0, 127.5 + 510 / 8.0},
      // A peak is level; the ends take 2 d - m of their neighbour.
      {"a peak", false, {0, 255, 0}, 1, 127.5 + (0 + 510) / 8.0},
      // Steps 40 and 160: the mean, 100.
      {"the mean of the steps", false, {0, 40, 200, 220}, 1, 120 + (100 - 60) / 8.0},
      // Steps 160 and 20: the mean 90 is limited to 3 x 20.
      {"limited to three times the smaller step", true, {0, 40, 200, 220}, 2, 210 + (60 - (2 * 20 - 60)) / 8.0},
  };
  for (const SlopeCase& c : cases) {
    const int patches = int(c.values.size()) - 1;
    MeshGradientSvg svg;
    (c.down ? svg.rows : svg.columns) = patches;
    svg.place = [](int r, int col) { return Pt{20.0 * col, 20.0 * r}; };
    svg.colour = [&](int r, int col) { return Grey(c.values[c.down ? r : col]); };
    Imported got = Import(svg);
    ASSERT_TRUE(got.mesh) << c.name;
    const int n = mkh::kBicubicCuts, at = n * c.patch + n / 2;
    // Down the page is down J.
    const float red = c.down ? Red(*got.mesh, 0, got.mesh->jSize - at) : Red(*got.mesh, at, 0);
    EXPECT_NEAR(red * 255, c.halfway, 1e-3) << c.name;
  }
}

TEST(BicubicImport, MonotoneCornersGiveMonotoneColoursAndPeaksStayPeaks) {
  std::mt19937 random(11);
  std::uniform_int_distribution<int> step(0, 60), gap(5, 40);
  for (int trial = 0; trial < 20; ++trial) {
    // A row of 6 patches of random widths: rising corners, a peak at corner
    // 4, falling ones.
    std::vector<int> values{0};
    std::vector<double> xs{0};
    for (int k = 0; k < 3; ++k) values.push_back(values.back() + step(random));
    values.push_back(200);
    for (int k = 0; k < 2; ++k) values.push_back(values.back() - step(random));
    for (int k = 0; k < 6; ++k) xs.push_back(xs.back() + gap(random));
    MeshGradientSvg svg;
    svg.columns = 6, svg.width = int(xs.back()) + 1, svg.height = 30;
    svg.place = [&](int r, int c) { return Pt{xs[c], 30.0 * r}; };
    svg.colour = [&](int, int c) { return Grey(values[c]); };
    Imported got = Import(svg);
    ASSERT_TRUE(got.mesh);
    const int n = mkh::kBicubicCuts;
    // The patches between the second corner and the peak rise (the first
    // patch may dip: its first corner's slope is fitted, not limited).
    for (int i = n; i < 4 * n; ++i)
      EXPECT_LE(Red(*got.mesh, i, 0), Red(*got.mesh, i + 1, 0) + 1e-6) << "trial " << trial << " node " << i;
    for (int i = 4 * n; i < 5 * n; ++i)
      EXPECT_GE(Red(*got.mesh, i, 0), Red(*got.mesh, i + 1, 0) - 1e-6) << "trial " << trial << " node " << i;
    for (int i = 0; i <= got.mesh->iSize; ++i) EXPECT_LE(Red(*got.mesh, i, 0), Red(*got.mesh, 4 * n, 0));
  }
}

TEST(BicubicCuts, EightPerSideUnlessTheMeshWouldGrowTooLarge) {
  struct {
    size_t rows, columns;
    int cuts;
  } cases[] = {
      {1, 1, 8},       {128, 128, 8},  // 1024 x 1024 cells
      {129, 129, 7},   {1, 512, 8},    // 4096 cells along I, the most a file holds
      {1, 1000, 4},    {2100, 1, 1},   // not even 2 per patch fit the file
      {1024, 1024, 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(mkh::BicubicCuts(mkh::SvgMeshLayout{c.rows, c.columns}), c.cuts) << c.rows << " x " << c.columns;
}

TEST(BicubicImport, SaysWhatItCannotCutFinelyEnough) {
  struct {
    int columns;
    const char* says;  // "" for no warning
    int iSize;
  } cases[] = {
      {3, "", 3 * 8},
      {1000, "approximated by 4 x 4 cells per patch", 1000 * 4},
      {2100, "bicubic smoothing is not kept", 2100},
  };
  for (const auto& c : cases) {
    MeshGradientSvg svg;
    svg.columns = c.columns, svg.width = 2 * c.columns, svg.height = 2;
    svg.place = [](int r, int col) { return Pt{2.0 * col, 2.0 * r}; };
    svg.colour = [](int, int col) { return Grey(col * 37 % 256); };
    Imported got = Import(svg);
    ASSERT_TRUE(got.mesh) << c.columns;
    EXPECT_EQ(got.mesh->iSize, c.iSize) << c.columns;
    if (!*c.says) {
      EXPECT_TRUE(got.warnings.empty()) << got.Warnings();
      continue;
    }
    ASSERT_EQ(got.warnings.size(), 1u) << got.Warnings();
    EXPECT_NE(got.warnings[0].find(c.says), std::string::npos) << got.warnings[0];
    EXPECT_NE(got.warnings[0].find("'g'"), std::string::npos) << got.warnings[0];
  }
}

}  // namespace
