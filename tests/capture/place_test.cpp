// Embedding PNG files: the samples a raster gets from each kind of PNG, and
// mkhost place end to end (refusals leave the document as it was).
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "docfile.h"
#include "document.h"
#include "png_read.h"
#include "support/mkhost_runner.h"

namespace fs = std::filesystem;

namespace {

struct PngSpec {
  int width, height;
  int colorType;  // PNG_COLOR_TYPE_*
  int depth;
  std::vector<uint8_t> rows;  // as stored in the file (16-bit samples big-endian)
  std::vector<png_color> palette;
  std::vector<png_byte> transparency;  // palette alpha
};

void WritePng(const std::string& path, const PngSpec& s) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, f);
  png_set_IHDR(png, info, s.width, s.height, s.depth, s.colorType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (!s.palette.empty()) png_set_PLTE(png, info, s.palette.data(), int(s.palette.size()));
  if (!s.transparency.empty()) png_set_tRNS(png, info, s.transparency.data(), int(s.transparency.size()), nullptr);
  png_write_info(png, info);
  const size_t rowBytes = s.rows.size() / s.height;
  for (int r = 0; r < s.height; ++r) png_write_row(png, s.rows.data() + r * rowBytes);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
}

using mktest::Slurp;

class PlaceTest : public mktest::MkhostTest {
 protected:
  // mkhost with args; its exit status, standard error in *err.
  int Mkhost(const std::string& args, std::string* err = nullptr) {
    const mktest::Outcome r = MkhostTest::Mkhost(args);
    if (err) *err = r.err;
    return r.status;
  }

  // A document of one mesh (nodes 10 apart), wholly selected, saved as name.
  std::string MeshDocument(const std::string& name) {
    mkh::Document doc;
    mkh::Art* mesh = nullptr;
    EXPECT_EQ(doc.Create(mkh::kMesh, kMkPlaceAboveAll, nullptr, &mesh), kMkNoErr);
    EXPECT_EQ(mesh->mesh->InitGrid(1, 1), kMkNoErr);
    mesh->mesh->SelectAll(true);
    std::string error;
    EXPECT_TRUE(mkh::SaveDocument(doc, P(name), &error)) << error;
    return P(name);
  }

};

const PngSpec kGrey{3, 2, PNG_COLOR_TYPE_GRAY, 8, {0, 100, 255, 7, 8, 9}, {}, {}};
const PngSpec kRgba{2, 1, PNG_COLOR_TYPE_RGB_ALPHA, 8, {1, 2, 3, 4, 250, 251, 252, 0}, {}, {}};

// Each kind of PNG file and the 8-bit samples it gives, colour channels then alpha.
TEST_F(PlaceTest, EveryKindOfPngBecomesEightBitSamples) {
  const struct {
    const char* what;
    PngSpec png;
    mkh::RasterSpace space;
    bool alpha;
    std::vector<uint8_t> pixels;
  } cases[] = {
      {"grey", kGrey, mkh::kSpaceGray, false, kGrey.rows},
      {"RGB with alpha", kRgba, mkh::kSpaceRgb, true, kRgba.rows},
      {"RGB", {1, 2, PNG_COLOR_TYPE_RGB, 8, {9, 8, 7, 6, 5, 4}, {}, {}}, mkh::kSpaceRgb, false, {9, 8, 7, 6, 5, 4}},
      {"grey with alpha", {2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {10, 20, 30, 40}, {}, {}}, mkh::kSpaceGray, true,
       {10, 20, 30, 40}},
      // 16-bit samples scaled to the nearest 8-bit value (not cut to their
      // high byte): 0x00FF is 0.99 / 255 of full, so 1; 0x007F is 0.49, so 0.
      {"16-bit grey", {4, 1, PNG_COLOR_TYPE_GRAY, 16, {0xFF, 0xFF, 0x80, 0x80, 0x00, 0xFF, 0x00, 0x7F}, {}, {}},
       mkh::kSpaceGray, false, {255, 128, 1, 0}},
      {"2-bit grey", {4, 1, PNG_COLOR_TYPE_GRAY, 2, {0x1B}, {}, {}}, mkh::kSpaceGray, false, {0, 85, 170, 255}},
      {"palette with transparency", {2, 1, PNG_COLOR_TYPE_PALETTE, 8, {1, 0}, {{1, 2, 3}, {4, 5, 6}}, {7}},
       mkh::kSpaceRgb, true, {4, 5, 6, 255, 1, 2, 3, 7}},
  };
  for (const auto& c : cases) {
    WritePng(P("in.png"), c.png);
    mkh::PngPixels read;
    std::string error;
    ASSERT_TRUE(mkh::ReadPng(P("in.png"), &read, &error)) << c.what << ": " << error;
    EXPECT_EQ(read.width, c.png.width) << c.what;
    EXPECT_EQ(read.height, c.png.height) << c.what;
    EXPECT_EQ(read.space, c.space) << c.what;
    EXPECT_EQ(read.alpha, c.alpha) << c.what;
    EXPECT_EQ(read.pixels, c.pixels) << c.what;
  }
}

// A grey and an RGBA file placed with mkhost: the raster on top holds the
// file's samples, is selected, and sits by the default or the given matrix.
TEST_F(PlaceTest, PlacedImageKeepsItsPixelsAboveAllArt) {
  const struct {
    const char* what;
    PngSpec png;
    std::string matrixArgs;
    std::vector<double> matrix;
  } cases[] = {
      {"grey, one unit per pixel", kGrey, "", {1, 0, 0, 1, 0, 2}},
      {"RGBA, own matrix", kRgba, " --matrix 2 0 -0.5 -3 -7 1e2", {2, 0, -0.5, -3, -7, 100}},
  };
  for (const auto& c : cases) {
    WritePng(P("in.png"), c.png);
    const std::string file = MeshDocument("doc.mkd.json");
    std::string err;
    ASSERT_EQ(Mkhost("place " + P("in.png") + " " + file + " -o " + P("out.mkd.json") + c.matrixArgs, &err), 0)
        << c.what << ": " << err;

    mkh::Document doc;
    std::string error;
    ASSERT_TRUE(mkh::LoadDocument(P("out.mkd.json"), &doc, &error)) << error;
    ASSERT_EQ(doc.root.children.size(), 2u) << c.what;
    const mkh::Art& image = *doc.root.children[0];
    ASSERT_EQ(image.type, mkh::kRaster) << c.what;
    EXPECT_EQ(image.raster->width, c.png.width) << c.what;
    EXPECT_EQ(image.raster->height, c.png.height) << c.what;
    EXPECT_EQ(image.raster->pixels, c.png.rows) << c.what;
    EXPECT_EQ(std::vector<double>(image.raster->matrix, image.raster->matrix + 6), c.matrix) << c.what;
    EXPECT_TRUE(doc.IsSelected(image)) << c.what;
    EXPECT_EQ(image.name, "in");
    EXPECT_EQ(doc.root.children[1]->type, mkh::kMesh) << c.what;
    EXPECT_TRUE(doc.IsSelected(*doc.root.children[1])) << c.what << ": the mesh stays selected";
  }
}

// Place, then the capture button: the mesh's nodes read the placed pixels.
TEST_F(PlaceTest, CaptureReadsAPlacedImage) {
  // 20 x 20 grey pixels of value row + column, placed so that document
  // (x, y) lies at u = x + 5.5, v = y - 15.5: node (i, j) at (10 i, 10 j)
  // sits at the centre of column 10 i + 5, row 15 - 10 j.
  PngSpec png{20, 20, PNG_COLOR_TYPE_GRAY, 8, {}, {}, {}};
  for (int r = 0; r < 20; ++r)
    for (int q = 0; q < 20; ++q) png.rows.push_back(uint8_t(r + q));
  WritePng(P("in.png"), png);
  const std::string file = MeshDocument("doc.mkd.json");
  std::string err;
  ASSERT_EQ(Mkhost("place " + P("in.png") + " " + file + " --matrix 1 0 0 1 -5.5 15.5", &err), 0) << err;
  ASSERT_EQ(Mkhost("click capture-colours --check-handles " + file, &err), 0) << err;

  mkh::Document doc;
  std::string error;
  ASSERT_TRUE(mkh::LoadDocument(file, &doc, &error)) << error;
  const mkh::Mesh& mesh = doc.root.children[1]->mesh;
  for (int i = 0; i <= 1; ++i)
    for (int j = 0; j <= 1; ++j) {
      const int grey = (15 - 10 * j) + (10 * i + 5);
      const MkColor c = mesh.vertices[mesh.Node(i, j)].color;
      EXPECT_EQ(c.kind, kMkGrayColor) << "node " << i << ", " << j;
      EXPECT_EQ(c.c[0], (255 - grey) / 255.0f) << "node " << i << ", " << j;
    }
}

// Files that are not PNG images, damaged ones and bad arguments are refused
// with one line; the document on disk stays byte for byte as it was.
TEST_F(PlaceTest, RefusedInputLeavesTheDocumentAsItWas) {
  WritePng(P("good.png"), kGrey);
  const std::string good = Slurp(P("good.png"));
  std::ofstream(P("truncated.png"), std::ios::binary) << good.substr(0, good.size() - 20);
  std::string crc = good;
  crc[crc.size() - 20] ^= 0x55;  // inside the image data
  std::ofstream(P("crc.png"), std::ios::binary) << crc;
  std::ofstream(P("text.png")) << "not an image at all\n";
  const std::string file = MeshDocument("doc.mkd.json");
  const std::string before = Slurp(file);

  const struct {
    const char* what;
    std::string args;
    int status;
  } cases[] = {
      {"truncated", "place " + P("truncated.png") + " " + file, 1},
      {"damaged data", "place " + P("crc.png") + " " + file, 1},
      {"not a PNG", "place " + P("text.png") + " " + file, 1},
      {"missing image", "place " + P("none.png") + " " + file, 1},
      {"not a document", "place " + P("good.png") + " " + P("good.png"), 1},
      {"short matrix", "place " + P("good.png") + " " + file + " --matrix 1 0 0 1 0", 2},
      {"matrix not numbers", "place " + P("good.png") + " " + file + " --matrix 1 0 0 1 x 0", 2},
      {"no document", "place " + P("good.png"), 2},
  };
  for (const auto& c : cases) {
    std::string err;
    EXPECT_EQ(Mkhost(c.args, &err), c.status) << c.what << ": " << err;
    if (c.status == 1) {
      EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.what << ": " << err;
    }
    EXPECT_EQ(Slurp(file), before) << c.what;
  }
  EXPECT_FALSE(fs::exists(P("out.mkd.json")));
}

}  // namespace
