// Raster info and tile reads: channel orders and refused requests.
#include <array>
#include <vector>

#include "suites/fixture.h"

namespace {

using mktest::SuitesTest;

class RasterTest : public SuitesTest {
 protected:
  // A 3 x 2 image whose sample at (row, col, stored channel) is 100 row + 10 col + channel.
  MkArtHandle NewRaster(mkh::RasterSpace space, bool alpha) {
    MkArtHandle h = nullptr;
    EXPECT_EQ(art->ArtCreate(kMkRasterArt, kMkPlaceAboveAll, nullptr, &h), kMkNoErr);
    // The pixels are written straight into the model behind the handle, so the tile reads are
    // tested without depending on a suite call that writes pixels.
    mkh::Raster& r = reinterpret_cast<mkh::Art*>(h)->raster;
    r.width = 3;
    r.height = 2;
    r.space = space;
    r.alpha = alpha;
    r.pixels.clear();
    // Samples are stored row by row with the channels of a pixel side by side. The largest, 100 +
    // 20 + 4 = 124 for CMYK with alpha, still fits in a byte, so each sample names its own place.
    for (int row = 0; row < r.height; ++row)
      for (int col = 0; col < r.width; ++col)
        for (int k = 0; k < r.Channels(); ++k) r.pixels.push_back(uint8_t(100 * row + 10 * col + k));
    return h;
  }

  // A one-pixel tile of n bytes with the given interleave.
  static MkTile PixelTile(uint8_t* buffer, int n, std::vector<int16_t> order) {
    // The tile only points at the buffer, which must outlive it. Bounds and slices run top, left,
    // bottom, right, then first channel and the channel after the last.
    MkTile t{};
    t.data = buffer;
    t.bounds = {0, 0, 1, 1, 0, int32_t(n)};
    t.rowBytes = n;
    t.colBytes = n;
    t.planeBytes = 0;
    for (size_t k = 0; k < order.size(); ++k) t.channelInterleave[k] = order[k];
    return t;
  }
};

struct OrderCase {
  mkh::RasterSpace space;
  int16_t colorSpace;
  std::vector<int16_t> order;
};

// In each order the first entry is the place of alpha and the rest are the places of the colours.
// For RGB, {3, 0, 1, 2} puts alpha in byte 3 and red, green and blue in bytes 0 to 2.
TEST_F(RasterTest, TilesComeInTheAskedChannelOrderColoursFirst) {
  const OrderCase cases[] = {
      {mkh::kSpaceGray, kMkGrayColorSpace | kMkAlphaColorSpaceFlag, {1, 0}},
      {mkh::kSpaceRgb, kMkRGBColorSpace | kMkAlphaColorSpaceFlag, {3, 0, 1, 2}},
      {mkh::kSpaceCmyk, kMkCMYKColorSpace | kMkAlphaColorSpaceFlag, {4, 0, 1, 2, 3}},
  };
  for (const OrderCase& c : cases) {
    MkArtHandle h = NewRaster(c.space, true);
    int n = int(c.order.size());
    MkRasterInfo info{};
    ASSERT_EQ(raster->RasterGetInfo(h, &info), kMkNoErr);
    EXPECT_EQ(info.colorSpace, c.colorSpace);
    EXPECT_EQ(info.bitsPerPixel, 8 * n);
    EXPECT_EQ(info.bounds.right, 3);
    EXPECT_EQ(info.bounds.bottom, 2);
    // A row is three pixels of n bytes with no padding.
    EXPECT_EQ(info.byteWidth, 3 * n);

    // A pixel takes at most 5 of the 8 bytes, so a zero byte always follows it to show a write
    // past the end.
    std::array<uint8_t, 8> buffer{};
    MkTile tile = PixelTile(buffer.data(), n, c.order);
    MkSlice source{1, 2, 2, 3, 0, int32_t(n)};  // row 1, column 2
    MkSlice area{0, 0, 1, 1, 0, int32_t(n)};
    ASSERT_EQ(raster->RasterGetTile(h, &source, &tile, &area), kMkNoErr);
    // Stored colours then alpha: the buffer reads the same, 120, 121, ...
    for (int k = 0; k < n; ++k) EXPECT_EQ(buffer[k], 120 + k) << "byte " << k << " of colour space " << c.colorSpace;
    EXPECT_EQ(buffer[n], 0) << "written past the pixel";
  }
}

TEST_F(RasterTest, PlanarTileGetsOnePlanePerChannel) {
  MkArtHandle h = NewRaster(mkh::kSpaceRgb, false);
  std::array<uint8_t, 18> buffer{};
  // The interleave stays all zero, since each plane holds one channel at place 0. A sample lands
  // at 6 * channel + 3 * row + column: green at row 1, column 1 is byte 6 + 3 + 1 = 10.
  MkTile tile{};
  tile.data = buffer.data();
  tile.bounds = {0, 0, 2, 3, 0, 3};
  tile.rowBytes = 3;
  tile.colBytes = 1;
  tile.planeBytes = 6;
  MkSlice whole{0, 0, 2, 3, 0, 3};
  ASSERT_EQ(raster->RasterGetTile(h, &whole, &tile, &whole), kMkNoErr);
  EXPECT_EQ(buffer[0], 0);
  EXPECT_EQ(buffer[5], 120);       // row 1, column 2, red
  EXPECT_EQ(buffer[6 + 4], 111);   // row 1, column 1, green
  EXPECT_EQ(buffer[12 + 2], 22);   // row 0, column 2, blue
}

TEST_F(RasterTest, RefusesRequestsOutsideTheImageOrTheTile) {
  MkArtHandle h = NewRaster(mkh::kSpaceRgb, false);
  struct Case {
    const char* what;
    MkSlice source, area;
    int16_t firstPlace;
  };
  // The image has rows 0 and 1, columns 0 to 2 and three channels, and the tile is a single pixel.
  // The first case, for example, asks for rows 1 and 2, and row 2 does not exist.
  const Case cases[] = {
      {"rows past the bottom", {1, 0, 3, 1, 0, 3}, {0, 0, 2, 1, 0, 3}, 0},
      {"negative column", {0, -1, 1, 0, 0, 3}, {0, 0, 1, 1, 0, 3}, 0},
      {"a channel the image lacks", {0, 0, 1, 1, 0, 4}, {0, 0, 1, 1, 0, 4}, 0},
      {"reversed rows", {1, 0, 0, 1, 0, 3}, {1, 0, 0, 1, 0, 3}, 0},
      {"area of another size", {0, 0, 1, 1, 0, 3}, {0, 0, 1, 2, 0, 3}, 0},
      {"area outside the tile", {0, 0, 1, 1, 0, 3}, {1, 0, 2, 1, 0, 3}, 0},
      {"place outside the pixel", {0, 0, 1, 1, 0, 3}, {0, 0, 1, 1, 0, 3}, 3},
      {"negative place", {0, 0, 1, 1, 0, 3}, {0, 0, 1, 1, 0, 3}, -1},
  };
  for (const Case& c : cases) {
    std::array<uint8_t, 16> buffer;
    // No sample of this image is 0xEE (the largest is 122), so a byte written before the refusal
    // would show.
    buffer.fill(0xEE);
    // A pixel of 3 bytes has places 0 to 2, so a first place of 3 or -1 falls outside it.
    MkTile tile = PixelTile(buffer.data(), 3, {c.firstPlace, 1, 2});
    EXPECT_EQ(raster->RasterGetTile(h, &c.source, &tile, &c.area), kMkBadArgumentErr) << c.what;
    for (uint8_t b : buffer) EXPECT_EQ(b, 0xEE) << c.what;
  }
  // The request itself is valid here; only the missing buffer makes it fail.
  MkTile tile = PixelTile(nullptr, 3, {0, 1, 2});
  MkSlice one{0, 0, 1, 1, 0, 3};
  EXPECT_EQ(raster->RasterGetTile(h, &one, &tile, &one), kMkBadArgumentErr);
  // A live handle to art of another kind is a bad handle, not a bad argument.
  MkArtHandle m = NewMesh(1, 1);
  MkRasterInfo info;
  EXPECT_EQ(raster->RasterGetInfo(m, &info), kMkBadHandleErr);
}

}  // namespace
