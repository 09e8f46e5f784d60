// What an imported SVG may hold that the document cannot: embedded PNG images
// go through the same reader and pixel budget as a placed PNG file, and an
// element beyond the file's number range is left out on its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "docfile.h"
#include "document.h"
#include "svg_import.h"

namespace {

std::string WithImage(const std::string& base64) {
  return "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink'>"
         "<image id='img' x='0' y='0' width='30' height='10' xlink:href='data:image/png;base64," +
         base64 + "'/></svg>";
}

TEST(SvgImage, EmbeddedPngsAreReadLikePlacedOnes) {
  // 3 x 1 grey: 0, 128, 255.
  const std::string grey = "iVBORw0KGgoAAAANSUhEUgAAAAMAAAABCAAAAAA+i0toAAAADElEQVR4nGNgaPgPAAIDAYAkYfWXAAAAAElFTkSuQmCC";
  mkh::Document doc;
  std::vector<std::string> warnings;
  std::string error;
  ASSERT_TRUE(mkh::ImportSvgText(WithImage(grey), &doc, &warnings, &error)) << error;
  EXPECT_TRUE(warnings.empty()) << warnings.front();
  ASSERT_EQ(doc.root.children.size(), 1u);
  const mkh::Raster& r = doc.root.children[0]->raster;
  EXPECT_EQ(r.space, mkh::kSpaceGray);
  EXPECT_FALSE(r.alpha);
  EXPECT_EQ(r.pixels, (std::vector<uint8_t>{0, 128, 255}));
  EXPECT_DOUBLE_EQ(r.matrix[0], 10);  // 3 pixels over 30 units
}

TEST(SvgImage, ImagesBeyondTheBudgetOrDamagedAreSkippedWithAWarning) {
  const struct {
    const char* what;
    std::string base64;
    const char* says;
  } cases[] = {
      // A 20000 x 20000 header in a file of 70 bytes: refused before any row is allocated.
      {"too many pixels",
       "iVBORw0KGgoAAAANSUhEUgAATiAAAE4gCAAAAADGGxnlAAAADElEQVR4nGNgoD0AAABkAAGGZDw1AAAAAElFTkSuQmCC",
       "pixels"},
      {"not base64", "iVBOR*w0", "base64"},
      {"not a PNG", "R0lGODlhAQABAAAAACw=", "not a PNG"},
      {"truncated", "iVBORw0KGgoAAAANSUhEUgAAAAMAAAABCAAAAAA+i0to", "damaged or truncated"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    mkh::Document doc;
    std::vector<std::string> warnings;
    std::string error;
    ASSERT_TRUE(mkh::ImportSvgText(WithImage(c.base64), &doc, &warnings, &error)) << error;
    EXPECT_TRUE(doc.root.children.empty());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(c.says), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("skipped"), std::string::npos) << warnings[0];
  }
}

TEST(SvgImport, AnElementBeyondTheFilesRangeIsSkippedAloneAndTheRestSaves) {
  mkh::Document doc;
  std::vector<std::string> warnings;
  std::string error;
  ASSERT_TRUE(mkh::ImportSvgText("<svg xmlns='http://www.w3.org/2000/svg'>"
                                 "<path id='far' d='M0,0 L5e49,0 L0,10 Z'/>"
                                 "<path id='near' d='M0,0 L10,0 L0,10 Z'/></svg>",
                                 &doc, &warnings, &error))
      << error;
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("\"far\""), std::string::npos) << warnings[0];
  ASSERT_EQ(doc.root.children.size(), 1u);
  EXPECT_EQ(doc.root.children[0]->name, "near");
  mkh::Document back;
  ASSERT_TRUE(mkh::ParseDocument(mkh::DocumentToJson(doc), &back, &error)) << error;
}

}  // namespace
