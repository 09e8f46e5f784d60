// The resources compiled into the plug-in: the property list byte for byte
// and the host's check of it, the templates, the string list, tooltips and
// pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "adm/resources.h"
#include "palette/button_table.h"
#include "resources/resources.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Checks the resource table compiled into the plug-in by looking entries up by type and id. The
// property list is compared with kExpected, spelled out in hex, and damaged copies of those same
// bytes, in small tables of their own, show what the host's check refuses. Dialog templates and
// strings are plain lookups, but looking up a picture draws it on first use. That drawing state is
// shared by the whole process, so the first picture test depends on what ran before it.
Bytes FromHex(const char* hex) {
  Bytes out;
  for (const char* p = hex; *p;) {
    if (*p == ' ') {
      ++p;
      continue;
    }
    // Takes two digits at a time, so the digits between spaces must come in pairs.
    out.push_back(static_cast<unsigned char>(std::stoi(std::string(p, 2), nullptr, 16)));
    p += 2;
  }
  return out;
}

// 1, version 0, three properties; then kind SPEA, ivrs 2 and wx86 "PluginMain"
// with two zero bytes, each of the host's vendor code; codes stored little-endian.
const Bytes kExpected = FromHex(
    "0100 00000000 03000000 "
    "45424441 646e696b 00000000 04000000 41455053 "
    "45424441 73727669 00000000 04000000 02000000 "
    "45424441 36387877 00000000 0c000000 506c7567696e4d61696e 0000");

// Looking up a picture through here also draws it, if that has not been done yet.
const MkResource* Find(int32_t type, int32_t id) { return mkh::adm::FindResource(MkPluginResources(), type, id); }

TEST(PropertyList, IsTheExpectedBytes) {
  const MkResource* r = Find(kMkPropertyListResource, 16000);
  ASSERT_NE(r, nullptr);
  const auto* p = static_cast<const unsigned char*>(r->bytes);
  // The range takes its length from the resource, so a wrong size fails as well as a wrong byte.
  EXPECT_EQ(Bytes(p, p + r->size), kExpected);
  std::string why;
  EXPECT_TRUE(mkh::adm::CheckPropertyList(MkPluginResources(), &why)) << why;
}

TEST(PropertyList, TheHostRefusesAnyOtherList) {
  struct Case {
    const char* what;
    // Offsets follow from the layout: a 10-byte header, then properties at 10, 30 and 50, each
    // with 16 bytes before its data. So the data starts at 26, 46 and 66, and 10 + 20 + 20 + 28 =
    // 78 bytes make 77 the last offset.
    size_t at;  // byte changed
    Bytes size; // empty: same size
  } cases[] = {
      {"header value", 0, {}},     {"property count", 6, {}}, {"vendor", 10, {}},
      {"kind data", 26, {}},       {"interface version", 46, {}}, {"entry point name", 66, {}},
      {"trailing zero", 77, {}},
  };
  for (const Case& c : cases) {
    Bytes bytes = kExpected;
    // Flipping the lowest bit is sure to change the byte: at offset 46 the version 2 becomes 3.
    bytes[c.at] ^= 0x01;
    const MkResource r = {kMkPropertyListResource, 16000, bytes.data(), int32_t(bytes.size())};
    const MkResourceTable table = {1, &r};
    std::string why;
    EXPECT_FALSE(mkh::adm::CheckPropertyList(&table, &why)) << c.what;
    EXPECT_FALSE(why.empty()) << c.what;
  }
  // Nothing at all, one byte short of the header, one byte short of the list and one too many. The
  // padding is zero, so the 79-byte list differs from the right one in length alone.
  for (size_t size : {size_t(0), size_t(9), kExpected.size() - 1, kExpected.size() + 1}) {
    Bytes bytes = kExpected;
    bytes.resize(size, 0);
    const MkResource r = {kMkPropertyListResource, 16000, bytes.data(), int32_t(bytes.size())};
    const MkResourceTable table = {1, &r};
    std::string why;
    EXPECT_FALSE(mkh::adm::CheckPropertyList(&table, &why)) << "size " << size;
  }
  const MkResourceTable empty = {0, nullptr};
  std::string why;
  EXPECT_FALSE(mkh::adm::CheckPropertyList(&empty, &why));
  EXPECT_NE(why.find("no property list"), std::string::npos) << why;
}

TEST(Templates, ThePaletteHoldsSixRowsOfSixPictureButtons) {
  const MkDialogTemplate* t = mkh::adm::DialogTemplate(MkPluginResources(), 16107);
  ASSERT_NE(t, nullptr);
  EXPECT_STREQ(t->title, "Mesh Kneader (0.35.1)");
  EXPECT_EQ(t->language, kMkLanguageRussian);
  EXPECT_EQ(t->width, 195);
  EXPECT_EQ(t->height, 160);
  EXPECT_EQ(t->style, 0x90C800C0u);
  ASSERT_EQ(t->itemCount, 36);
  for (int k = 0; k < 36; ++k) {
    const MkDialogItemTemplate& item = t->items[k];
    // Ids run along the rows: k = 35 gives row 5 and column 5, so x = 161 and y = 131. A step of
    // 31 by 25 leaves one unit between buttons of 30 by 24.
    const int row = k / 6, col = k % 6;
    EXPECT_EQ(item.id, 1000 + k);
    EXPECT_STREQ(item.className, "ADM Picture Push Button Type");
    EXPECT_STREQ(item.text, "z");
    EXPECT_EQ(item.style, 0x50000000u);
    EXPECT_EQ(item.x, 6 + 31 * col) << item.id;
    EXPECT_EQ(item.y, 6 + 25 * row) << item.id;
    EXPECT_EQ(item.width, 30);
    EXPECT_EQ(item.height, 24);
  }
}

TEST(Templates, TheErrorDialogHasItsOkMessageCodeAndFrame) {
  const MkDialogTemplate* t = mkh::adm::DialogTemplate(MkPluginResources(), 16051);
  ASSERT_NE(t, nullptr);
  EXPECT_STREQ(t->title, "Plug-in Error");
  EXPECT_EQ(t->width, 185);
  EXPECT_EQ(t->height, 92);
  struct Want {
    int32_t id, x, y, w, h;
    const char* text;
  } want[] = {{1, 127, 65, 50, 14, "OK"}, {2, 43, 12, 126, 28, "Message"}, {3, 13, 66, 30, 8, "Code"},
              {4, 10, 10, 18, 20, ""}};
  ASSERT_EQ(t->itemCount, 4);
  for (int k = 0; k < 4; ++k) {
    const MkDialogItemTemplate& i = t->items[k];
    EXPECT_EQ(i.id, want[k].id);
    EXPECT_EQ((std::vector<int32_t>{i.x, i.y, i.width, i.height}),
              (std::vector<int32_t>{want[k].x, want[k].y, want[k].w, want[k].h}));
    EXPECT_STREQ(i.text, want[k].text);
  }
  EXPECT_EQ(t->items[3].style, 0x50000007u);
  const MkDialogTemplate* about = mkh::adm::DialogTemplate(MkPluginResources(), 16050);
  ASSERT_NE(about, nullptr);
  EXPECT_STREQ(about->title, "About This Plug-in");
  EXPECT_EQ(about->width, 159);
  EXPECT_EQ(about->height, 80);
}

TEST(Strings, TheListRunsFrom16050To16062) {
  bool found = false;
  EXPECT_EQ(mkh::adm::StringResource(MkPluginResources(), 16050, &found), "<Mac strings begin at index 1>");
  EXPECT_EQ(mkh::adm::StringResource(MkPluginResources(), 16055, &found), "SEGM");
  EXPECT_EQ(mkh::adm::StringResource(MkPluginResources(), 16062, &found),
            "The filter cannot complete because of an unknown error.");
  // One past the last id; a missing string is told through found.
  mkh::adm::StringResource(MkPluginResources(), 16063, &found);
  EXPECT_FALSE(found);
}

// Loading reads the table but draws no picture; asking for one draws that
// one only, once, and the table keeps pointing at it.
TEST(Pictures, EachIsDrawnWhenFirstAskedFor) {
  // Earlier tests may have drawn some already, so the count is compared with this starting value
  // and not with zero.
  const int drawn = mkp::PicturesDrawn();
  const MkResourceTable* table = MkPluginResources();
  EXPECT_EQ(mkp::PicturesDrawn(), drawn);
  int blank = -1;  // a picture nobody has asked for yet in this process
  for (int k = 0; k < mkp::kPictureCount && blank < 0; ++k) {
    // PictureStorage gives the pixels without drawing them; all zero bytes mean not drawn yet.
    const unsigned char* px = mkp::PictureStorage(k);
    if (std::all_of(px, px + mkp::kPictureBytes, [](unsigned char b) { return b == 0; })) blank = k;
  }
  if (blank < 0) GTEST_SKIP() << "every picture was drawn before this test";
  const MkResource* pic = Find(kMkPictureResource, mkp::kPictureIds[blank]);
  ASSERT_NE(pic, nullptr);
  // The resource points at the storage itself and not at a copy.
  EXPECT_EQ(pic->bytes, mkp::PictureStorage(blank));
  EXPECT_EQ(mkp::PicturesDrawn(), drawn + 1);
  const auto* px = static_cast<const unsigned char*>(pic->bytes);
  EXPECT_FALSE(std::all_of(px, px + mkp::kPictureBytes, [](unsigned char b) { return b == 0; }));
  EXPECT_EQ(Find(kMkPictureResource, mkp::kPictureIds[blank]), pic);
  EXPECT_EQ(mkp::PicturesDrawn(), drawn + 1);
  EXPECT_EQ(mkh::adm::FindResource(table, kMkPictureResource, 4242), nullptr);
}

// Every bound button has its tooltip and a drawn picture; no two pictures are alike.
TEST(Pictures, EachBoundButtonHasItsOwnDrawing) {
  std::set<Bytes> seen;
  for (int row = 0; row < mkp::kButtonCount; ++row) {
    const mkp::ButtonRow& b = mkp::kButtonTable[row];
    const MkResource* tip = Find(kMkTooltipResource, b.buttonId);
    ASSERT_NE(tip, nullptr) << b.buttonId;
    EXPECT_EQ(std::memcmp(tip->bytes, mkp::Tooltip(row), size_t(tip->size)), 0) << b.buttonId;

    const MkResource* pic = Find(kMkPictureResource, b.pictureId);
    ASSERT_NE(pic, nullptr) << b.pictureId;
    // Four bytes a pixel, 4096 in all, with the opacity in the last of the four.
    ASSERT_EQ(pic->size, 32 * 32 * 4);
    const auto* px = static_cast<const unsigned char*>(pic->bytes);
    int opaque = 0;
    std::set<uint32_t> colours;
    for (int k = 0; k < 32 * 32; ++k) {
      // Pixels less than half opaque count as background, and their colour is ignored.
      if (px[4 * k + 3] < 128) continue;
      ++opaque;
      colours.insert(uint32_t(px[4 * k]) << 16 | uint32_t(px[4 * k + 1]) << 8 | px[4 * k + 2]);
    }
    EXPECT_GT(opaque, 40) << "picture " << b.pictureId << " is nearly empty";
    EXPECT_LT(opaque, 32 * 32) << "picture " << b.pictureId << " has no transparent background";
    EXPECT_GE(colours.size(), 2u) << b.pictureId;
    // insert reports false when an equal picture is already in the set; whole byte strings are
    // compared.
    EXPECT_TRUE(seen.insert(Bytes(px, px + pic->size)).second) << "picture " << b.pictureId << " repeats another";
  }
  // These four ids of the palette's 36 are bound to nothing and have no tooltip.
  for (int32_t unbound : {1005, 1032, 1033, 1034}) EXPECT_EQ(Find(kMkTooltipResource, unbound), nullptr);
}

}  // namespace
