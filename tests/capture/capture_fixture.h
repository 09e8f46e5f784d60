// Fixtures for colour capture: selected images of any colour space placed by
// a matrix, and exact colour comparisons that print both colours.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ops/colour/capture_raster_colours.h"
#include "support/plugin_fixture.h"

namespace mktest {

inline std::string DescribeColour(const MkColor& c) {
  return "{kind " + std::to_string(c.kind) + ": " + std::to_string(c.c[0]) + ", " + std::to_string(c.c[1]) + ", " +
         std::to_string(c.c[2]) + ", " + std::to_string(c.c[3]) + "}";
}

// Same kind and bit-for-bit the same components.
inline ::testing::AssertionResult SameColour(const char* ea, const char* eb, const MkColor& a, const MkColor& b) {
  bool same = a.kind == b.kind;
  for (int k = 0; k < 4; ++k) same = same && a.c[k] == b.c[k];
  if (same) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << ea << " = " << DescribeColour(a) << " but " << eb << " = "
                                       << DescribeColour(b);
}

using Matrix = std::array<double, 6>;

class CaptureTest : public PluginTest {
 protected:
  // A selected image of width x height pixels (pixels: rows from the top,
  // colour channels then alpha) placed by m, no fill.
  mkh::Art* AddImage(mkh::RasterSpace space, bool alpha, int width, int height, std::vector<uint8_t> pixels,
                     const Matrix& m) {
    mkh::Art* art = nullptr;
    EXPECT_EQ(doc.Create(mkh::kRaster, kMkPlaceAboveAll, nullptr, &art), kMkNoErr);
    mkh::Raster& r = art->raster;
    r.width = width;
    r.height = height;
    r.space = space;
    r.alpha = alpha;
    r.pixels = std::move(pixels);
    EXPECT_EQ(r.pixels.size(), size_t(width) * height * r.Channels());
    for (int k = 0; k < 6; ++k) r.matrix[k] = m[k];
    art->style.fillPaint = false;
    art->style.strokePaint = false;
    doc.SetSelected(*art, true);
    return art;
  }

  // The document point of pixel-space point (u, v) under m.
  static mkh::Pt Place(const Matrix& m, double u, double v) {
    return {m[0] * u + m[2] * v + m[4], m[1] * u + m[3] * v + m[5]};
  }

  static mkh::Vertex& NodeOf(mkh::Art* mesh, int i, int j) { return mesh->mesh->vertices[mesh->mesh->Node(i, j)]; }

  // Runs the capture and checks it returned 0 and left no handle behind.
  void Capture() {
    EXPECT_EQ(mkp::CaptureRasterColours(), kMkNoErr);
    ExpectNoLiveHandles();
  }
};

}  // namespace mktest

#define EXPECT_SAME_COLOUR(a, b) EXPECT_PRED_FORMAT2(::mktest::SameColour, a, b)
