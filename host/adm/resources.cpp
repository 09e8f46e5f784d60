/*
 * Looks up entries in a module's resource table and turns their raw bytes into checked or
 * converted values. The public readers share FindResource, which scans the table and has pictures
 * drawn on request. CheckPropertyList then parses its entry with Reader, a cursor that refuses to
 * run past the end, and compares it field by field with fixed expectations. Strings and tooltips
 * are returned as copies, while a dialog template is a pointer into the module's own table.
 */
#include "resources.h"

#include <cstring>

namespace mkh {
namespace adm {
namespace {

// Reads the property list: every number little-endian, each four-character
// code stored as a 32-bit integer (so its characters appear reversed).
class Reader {
 public:
  Reader(const unsigned char* bytes, size_t size) : p_(bytes), size_(size) {}
  bool U16(uint32_t* v) { return Take(2, v); }
  bool U32(uint32_t* v) { return Take(4, v); }
  bool Bytes(size_t n, std::string* out) {
    // Compares with the bytes left instead of adding n to at_, so a huge length read from the data
    // cannot overflow. at_ never passes size_, so the subtraction cannot wrap; a failed read does
    // not move it.
    if (size_ - at_ < n) return false;
    out->assign(reinterpret_cast<const char*>(p_ + at_), n);
    at_ += n;
    return true;
  }
  bool AtEnd() const { return at_ == size_; }

 private:
  bool Take(size_t n, uint32_t* v) {
    if (size_ - at_ < n) return false;
    *v = 0;
    // The first byte is the lowest: 02 00 00 00 gives 2.
    for (size_t k = 0; k < n; ++k) *v |= uint32_t(p_[at_ + k]) << (8 * k);
    at_ += n;
    return true;
  }
  const unsigned char* p_;
  size_t size_, at_ = 0;
};

// Highest byte first, the reverse of Code: 0x6B696E64 gives "kind".
std::string CodeText(uint32_t code) {
  std::string s;
  for (int k = 3; k >= 0; --k) s += char((code >> (8 * k)) & 0xFF);
  return s;
}

// Five characters count the literal's closing zero. The uint8_t casts keep a negative char from
// spreading its sign bits over the others.
constexpr uint32_t Code(const char (&c)[5]) {
  return uint32_t(uint8_t(c[0])) << 24 | uint32_t(uint8_t(c[1])) << 16 | uint32_t(uint8_t(c[2])) << 8 |
         uint32_t(uint8_t(c[3]));
}

struct Expected {
  uint32_t key;
  std::string data;
};

// The entry of type and id as the table lists it.
const MkResource* Listed(const MkResourceTable* table, int32_t type, int32_t id) {
  if (!table || !table->resources || table->count < 0) return nullptr;
  for (int32_t k = 0; k < table->count; ++k) {
    const MkResource& r = table->resources[k];
    // An entry without bytes or with a negative size is passed over and the search goes on;
    // otherwise the first match wins.
    if (r.type == type && r.id == id && r.bytes && r.size >= 0) return &r;
  }
  return nullptr;
}

}  // namespace

// A picture of a table with a picture source is drawn before it is handed
// out: the module draws each one when it is first asked for, not at load.
const MkResource* FindResource(const MkResourceTable* table, int32_t type, int32_t id) {
  const MkResource* r = Listed(table, type, id);
  if (!r || type != kMkPictureResource) return r;
  const MkResource* source = Listed(table, kMkPictureSourceResource, 0);
  if (!source) return r;
  if (source->size != int32_t(sizeof(MkPictureSource))) return nullptr;
  const auto* s = static_cast<const MkPictureSource*>(source->bytes);
  // The picture counts only if Draw returns the very address listed in the table; a null Draw or
  // another address makes it missing.
  return s->Draw && s->Draw(id) == r->bytes ? r : nullptr;
}

bool CheckPropertyList(const MkResourceTable* table, std::string* why) {
  const MkResource* r = FindResource(table, kMkPropertyListResource, kMkPropertyListId);
  if (!r) {
    *why = "has no property list (resource PIPL 16000)";
    return false;
  }
  Reader in(static_cast<const unsigned char*>(r->bytes), size_t(r->size));
  uint32_t one = 0, version = 0, count = 0;
  if (!in.U16(&one) || !in.U32(&version) || !in.U32(&count) || one != 1 || version != 0 || count != 3) {
    *why = "has a property list with a wrong header";
    return false;
  }
  // Explicit lengths keep the zero bytes: "PluginMain" is 10 characters plus two zeros, 12 in all.
  // Properties are compared in turn, so their order in the list matters.
  const Expected expected[] = {
      {Code("kind"), std::string("AEPS", 4)},
      {Code("ivrs"), std::string("\x02\x00\x00\x00", 4)},
      {Code("wx86"), std::string("PluginMain\0\0", 12)},
  };
  for (const Expected& e : expected) {
    uint32_t vendor = 0, key = 0, id = 0, length = 0;
    std::string data;
    // Each property is four 32-bit numbers followed by as many data bytes as the last one says.
    if (!in.U32(&vendor) || !in.U32(&key) || !in.U32(&id) || !in.U32(&length) || !in.Bytes(length, &data)) {
      *why = "has a truncated property list";
      return false;
    }
    if (vendor != Code("ADBE") || key != e.key || id != 0 || data != e.data) {
      *why = "has a wrong property list: expected property " + CodeText(e.key) + ", found " + CodeText(key) +
             (key == e.key ? " with other data" : "");
      return false;
    }
  }
  if (!in.AtEnd()) {
    *why = "has a property list with bytes after its properties";
    return false;
  }
  return true;
}

std::string StringResource(const MkResourceTable* table, int32_t id, bool* found) {
  const MkResource* r = FindResource(table, kMkStringResource, id);
  // found tells a missing string from one that is present but empty, as both return an empty text.
  if (found) *found = r != nullptr;
  if (!r) return {};
  return std::string(static_cast<const char*>(r->bytes), size_t(r->size));
}

std::u16string TooltipResource(const MkResourceTable* table, int32_t id) {
  const MkResource* r = FindResource(table, kMkTooltipResource, id);
  if (!r) return {};
  // Whole 16-bit units only: 5 bytes give 2 units and the last byte is dropped.
  std::u16string text(size_t(r->size) / 2, u'\0');
  std::memcpy(text.data(), r->bytes, text.size() * 2);
  return text;
}

const MkDialogTemplate* DialogTemplate(const MkResourceTable* table, int32_t id) {
  const MkResource* r = FindResource(table, kMkDialogResource, id);
  if (!r || r->size != int32_t(sizeof(MkDialogTemplate))) return nullptr;
  const auto* t = static_cast<const MkDialogTemplate*>(r->bytes);
  // Null items are accepted only with a count of zero, so callers can loop over itemCount.
  if (t->itemCount < 0 || (t->itemCount > 0 && !t->items)) return nullptr;
  return t;
}

std::string Utf8(const std::u16string& text) {
  std::string out;
  for (size_t k = 0; k < text.size(); ++k) {
    uint32_t c = text[k];
    // A high and a low half make one character: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
    // 0x1F600. The ++k consumes the low half so that it is not read again as unpaired.
    if (c >= 0xD800 && c < 0xDC00 && k + 1 < text.size() && text[k + 1] >= 0xDC00 && text[k + 1] < 0xE000)
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++k] - 0xDC00);
    else if (c >= 0xD800 && c < 0xE000)
      c = 0xFFFD;
    if (c < 0x80) {
      out += char(c);
    } else if (c < 0x800) {
      // Six bits go in the last byte and the rest in the first: 0xE9 becomes C3 A9.
      out += {char(0xC0 | (c >> 6)), char(0x80 | (c & 0x3F))};
    } else if (c < 0x10000) {
      out += {char(0xE0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))};
    } else {
      out += {char(0xF0 | (c >> 18)), char(0x80 | ((c >> 12) & 0x3F)), char(0x80 | ((c >> 6) & 0x3F)),
              char(0x80 | (c & 0x3F))};
    }
  }
  return out;
}

}  // namespace adm
}  // namespace mkh
