#include "base64.h"

namespace mkh {
namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The 6-bit value of a character, -1 for one outside the alphabet.
int Sextet(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

std::string Base64Encode(const uint8_t* data, size_t size) {
  std::string out;
  out.reserve((size + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= size; i += 3) {
    uint32_t w = uint32_t(data[i]) << 16 | uint32_t(data[i + 1]) << 8 | data[i + 2];
    for (int s = 18; s >= 0; s -= 6) out += kAlphabet[(w >> s) & 63];
  }
  size_t rest = size - i;
  if (rest > 0) {
    uint32_t w = uint32_t(data[i]) << 16 | (rest == 2 ? uint32_t(data[i + 1]) << 8 : 0);
    out += kAlphabet[(w >> 18) & 63];
    out += kAlphabet[(w >> 12) & 63];
    out += rest == 2 ? kAlphabet[(w >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

size_t Base64DecodedSize(const std::string& text) {
  size_t n = text.size() / 4 * 3;
  if (!text.empty() && text.back() == '=') n--;
  if (text.size() >= 2 && text[text.size() - 2] == '=') n--;
  return n;
}

bool Base64Decode(const std::string& text, std::vector<uint8_t>* out, size_t* badAt) {
  out->clear();
  if (text.size() % 4 != 0) {
    *badAt = text.size() / 4 * 4;
    return false;
  }
  out->reserve(Base64DecodedSize(text));
  for (size_t i = 0; i < text.size(); i += 4) {
    bool last = i + 4 == text.size();
    // Padding may stand only in the last two places of the last quartet, and
    // a third '=' needs a fourth.
    int pad = 0;
    if (last && text[i + 3] == '=') pad = text[i + 2] == '=' ? 2 : 1;
    uint32_t w = 0;
    for (int k = 0; k < 4; ++k) {
      int v = k >= 4 - pad ? 0 : Sextet(static_cast<unsigned char>(text[i + k]));
      if (v < 0) {
        *badAt = i + k;
        return false;
      }
      w = w << 6 | uint32_t(v);
    }
    // The bits beyond the last byte of a padded quartet must be zero.
    if ((pad == 1 && (w & 0xff)) || (pad == 2 && (w & 0xffff))) {
      *badAt = i + 3 - pad;
      return false;
    }
    out->push_back(uint8_t(w >> 16));
    if (pad < 2) out->push_back(uint8_t(w >> 8));
    if (pad < 1) out->push_back(uint8_t(w));
  }
  return true;
}

}  // namespace mkh
