#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "io/base64.h"

namespace {

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

TEST(Base64, KnownTexts) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}, {"\xff\xfe", "//4="}};
  for (const auto& [plain, coded] : cases) {
    std::vector<uint8_t> bytes = Bytes(plain), back;
    EXPECT_EQ(mkh::Base64Encode(bytes.data(), bytes.size()), coded);
    size_t bad = 0;
    ASSERT_TRUE(mkh::Base64Decode(coded, &back, &bad)) << coded;
    EXPECT_EQ(back, bytes) << coded;
    EXPECT_EQ(mkh::Base64DecodedSize(coded), bytes.size()) << coded;
  }
}

TEST(Base64, EveryByteValueRoundTrips) {
  std::vector<uint8_t> all(256 * 3 + 1), back;
  for (size_t k = 0; k < all.size(); ++k) all[k] = uint8_t(k * 7);
  size_t bad = 0;
  ASSERT_TRUE(mkh::Base64Decode(mkh::Base64Encode(all.data(), all.size()), &back, &bad));
  EXPECT_EQ(back, all);
}

TEST(Base64, MalformedTextsNameTheFirstBadCharacter) {
  const std::pair<std::string, size_t> cases[] = {
      {"Zg=", 0},        // not a multiple of four
      {"Zm9vZg", 4},     // likewise, after a good quartet
      {"Zm9v!A==", 4},   // outside the alphabet
      {"Zm 9", 2},       // whitespace
      {"=Zg=", 0},       // padding first
      {"Zg=a", 2},       // padding before data
      {"Z===", 1},       // three padding characters
      {"Zh==", 1},       // bits beyond the last byte set
      {"Zm9=", 2},
      {"Zg==Zg==", 2},   // padding inside the text
  };
  for (const auto& [text, at] : cases) {
    std::vector<uint8_t> out;
    size_t bad = 99;
    EXPECT_FALSE(mkh::Base64Decode(text, &out, &bad)) << text;
    EXPECT_EQ(bad, at) << text;
  }
}

}  // namespace
