// Reading the document file straight into the model.
//
// The text is walked once with an on-demand JSON parser (simdjson), which
// checks the syntax of each value as it is read and converts numbers exactly;
// no tree of the file is built. Objects may list their keys in any order, but
// some keys can only be read after others (an art object's "type" decides what
// its other keys mean, a mesh's grids need its sizes, a raster's pixels its
// size and channels): each pass over an object reads the keys that are ready
// and the object is rewound until nothing is left. The writer's own key order
// makes one pass enough; files in sorted key order take two (read in place,
// below) or three.
//
// A large file is not held whole while its model is built: at the start of
// each art object, node row and line of pieces the reader hands the text
// before it back to the caller (TextPages), which frees those pages, so that
// the text shrinks as the model grows. Nothing before that point is read
// again unless an object is rewound or something is refused. An object that
// has put a key off in its current pass will be rewound, so it holds its text
// until that pass ends; to put off as little as possible, such a reading
// takes a mesh's grids in the order they come and notes its sizes even
// before its "type" (files with sorted keys start a mesh with "columns" and
// end it with "type"). When the reader would have to go back over text it gave
// away, or refuses something, it stops, and the caller reads the whole text
// again, keeping it and in the usual order, which names the place of a
// refusal as always.
//
// The place of the value being read is kept as a stack of steps and turned
// into a JSON pointer only when something is refused. A refused text is first
// checked as plain JSON by a validating parser that builds nothing, so that a
// text that is no JSON at all is reported as such, with its line and column,
// before any complaint about its content.
#include "docfile_read.h"

#include <simdjson.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "base64.h"
#include "docfile_limits.h"

namespace mkh::docfile {
namespace {

namespace od = simdjson::ondemand;
using json = nlohmann::json;
using std::string_view;

static_assert(kReadPadding == simdjson::SIMDJSON_PADDING);
static_assert(kMaxJsonDepth == int(simdjson::DEFAULT_MAX_DEPTH));

// A refusal: `where` is the JSON pointer of the value ("" for the document).
// `syntax` marks what the JSON parser itself refused; the text is then checked
// as plain JSON to say what is wrong with it.
struct Failure {
  std::string where, what;
  bool syntax = false;
};

// The reader must go back over text it has handed back.
struct Again {};

// --- the place -------------------------------------------------------------------

class Place {
 public:
  // Steps are pushed and popped for every value read, so they live in a
  // fixed array: deep enough for art nested to its limit, with grids,
  // pieces and points inside.
  void Push(const char* key) { Step(key, 0); }
  void Push(size_t index) { Step(nullptr, index); }
  void Pop() { --depth_; }
  size_t Depth() const { return depth_; }
  void Truncate(size_t depth) { depth_ = depth; }
  // Our keys need no ~0 / ~1 escapes.
  std::string Text() const {
    std::string p;
    for (size_t k = 0; k < depth_; ++k)
      p += steps_[k].key ? std::string("/") + steps_[k].key : "/" + std::to_string(steps_[k].index);
    return p;
  }

 private:
  struct Entry {
    const char* key;
    size_t index;
  };
  static constexpr size_t kMaxSteps = 4 * (kMaxArtDepth + 1) + 16;
  void Step(const char* key, size_t index) {
    if (depth_ == kMaxSteps) throw Failure{Text(), "nested too deeply", false};
    steps_[depth_++] = {key, index};
  }
  Entry steps_[kMaxSteps];
  size_t depth_ = 0;
};

// One step down for the lifetime of the scope.
class At {
 public:
  template <class K>
  At(Place& place, K step) : place_(place) {
    place_.Push(step);
  }
  ~At() { place_.Pop(); }
  At(const At&) = delete;
  At& operator=(const At&) = delete;

 private:
  Place& place_;
};

// --- the reader ------------------------------------------------------------------

class Reader {
 public:
  // `index`: the parser's index of the text, whose part before the place
  // being read is freed with the text's (null: it stays).
  Reader(Document* doc, uint64_t budget, TextPages* pages, const char* text, const uint32_t* index)
      : doc_(doc), budget_(budget), pages_(pages), text_(text), nextRelease_(pages ? text + pages->Step() : nullptr),
        index_(pages ? index : nullptr), inPlace_(pages != nullptr) {}

  void ReadTop(od::document& top);

 private:
  // Whether the parser can still rewind: after an error in the text itself
  // it has given up, and text that was handed back is gone.
  bool Alive() { return top_ && top_->is_alive() && !released_; }

  // An object that puts a key off in a pass is rewound after it, so for the
  // rest of the pass no text may be handed back. One Hold per pass.
  class Hold {
   public:
    explicit Hold(Reader* r) : r_(r) {}
    ~Hold() {
      if (on_) --r_->holds_;
    }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
    void Take() {
      if (!on_) ++r_->holds_, on_ = true;
    }

   private:
    Reader* r_;
    bool on_ = false;
  };
  // Back to the start of an object for its next pass; `start` is where its
  // text begins.
  void Rewind(od::object& o, const char* start) {
    if (start < releasedTo_) throw Again{};
    if (o.reset().error()) Syntax();
  }
  // v is about to be read, and nothing before it will be: the text before it
  // goes back, a step at a time.
  void ReleaseBefore(od::value& v) {
    if (!pages_ || holds_) return;
    const char* at = v.raw_json_token().data();
    if (at < nextRelease_) return;
    pages_->Release(at);
    released_ = true;
    releasedTo_ = at;
    nextRelease_ = at + pages_->Step();
    if (index_) ReleaseIndex(uint32_t(at - text_));
  }
  // The index holds the offset of every token in increasing order and ends
  // with the text's length, so the tokens before `offset` are found by
  // walking on from the last call; their whole pages are freed.
  void ReleaseIndex(uint32_t offset) {
    while (index_[tokens_] < offset) ++tokens_;
    const uintptr_t page = uintptr_t(::sysconf(_SC_PAGESIZE));
    const uintptr_t from = std::max(indexFreed_, (reinterpret_cast<uintptr_t>(index_) + page - 1) / page * page);
    const uintptr_t to = reinterpret_cast<uintptr_t>(index_ + tokens_) / page * page;
    if (to > from && ::madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED) == 0) indexFreed_ = to;
  }

  // What a key does in one pass over its object.
  enum Outcome { kRead, kWait };

  [[noreturn]] void Fail(const std::string& what) const { throw Failure{place_.Text(), what, false}; }
  [[noreturn]] void Syntax() const { throw Failure{place_.Text(), "not valid JSON", true}; }
  template <class T>
  T Get(simdjson::simdjson_result<T> r) const {
    T v;
    if (std::move(r).get(v)) Syntax();
    return v;
  }

  void Charge(uint64_t bytes) {
    used_ += bytes;
    if (used_ > budget_)
      Fail("the document needs more than " +
           (budget_ >= (1u << 20) ? std::to_string(budget_ >> 20) + " MiB" : std::to_string(budget_) + " bytes") +
           " of memory, the most a file may ask for");
  }

  // --- values ---
  od::object Object(od::value v) {
    od::object o;
    if (v.get_object().get(o)) Fail("expected an object");
    return o;
  }
  od::array Array(od::value v) {
    od::array a;
    if (v.get_array().get(a)) Fail("expected an array");
    return a;
  }
  // Finite and within single precision, since the boundary is float.
  double Number(od::value v) {
    double d;
    if (v.get_double().get(d)) Fail("expected a number");
    if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<float>::max()))
      Fail("expected a finite number within single precision");
    return d;
  }
  long long Integer(od::value v, long long lo, long long hi) {
    int64_t n;
    if (v.get_int64().get(n) || n < lo || n > hi)
      Fail("expected an integer from " + std::to_string(lo) + " to " + std::to_string(hi));
    return n;
  }
  bool Bool(od::value v) {
    bool b;
    if (v.get_bool().get(b)) Fail("expected true or false");
    return b;
  }
  // A string; raw control characters, which JSON does not allow in strings,
  // are left to the syntax check.
  string_view String(od::value v) {
    od::json_type type;
    if (v.type().get(type)) Syntax();
    if (type != od::json_type::string) Fail("expected a string");
    string_view raw = v.raw_json_token();
    for (char c : raw.substr(0, raw.rfind('"')))
      if (static_cast<unsigned char>(c) < 0x20) Syntax();
    string_view s;
    if (v.get_string().get(s)) Syntax();
    return s;
  }
  Pt Point(od::value v) {
    od::array a;
    if (v.get_array().get(a)) Fail("expected a point [x, y]");
    Pt p;
    size_t k = 0;
    for (auto e : a) {
      if (k == 2) Fail("expected a point [x, y]");
      At at(place_, k);
      (k == 0 ? p.x : p.y) = Number(Get(std::move(e)));
      ++k;
    }
    if (k != 2) Fail("expected a point [x, y]");
    return p;
  }
  float Component(od::value v) {
    double d;
    if (v.get_double().get(d) || !(d >= 0 && d <= 1)) Fail("expected a number from 0 to 1");
    return float(d);
  }
  MkColor Color(od::value v);
  MkColor ColorOf(od::object& o);
  void Paint(od::value v, bool* paint, MkColor* color) {
    bool null = false;
    if (v.is_null().get(null)) Syntax();
    *paint = !null;
    if (*paint) *color = Color(v);
  }

  // --- keys ---
  // The key of a field, unescaped; keys without escapes (all of ours) are
  // read where they are.
  string_view Key(od::field& field) {
    const char* raw = field.key().raw();
    const char* end = raw;
    while (*end != '"' && *end != '\\') {
      if (static_cast<unsigned char>(*end) < 0x20) Syntax();
      ++end;
    }
    if (*end == '"') return string_view(raw, size_t(end - raw));
    return Get(field.unescaped_key());
  }
  // The JSON text of any value, compact, checked by a validating parser since
  // the on-demand parser does not look inside what it hands over whole.
  std::string Raw(od::value v);
  // Keeps key: value in extra, refusing a key given twice.
  void Keep(string_view key, od::value v, std::string* members);
  void KeepJson(string_view key, od::value v, json* extra);
  template <class Each>
  void Fields(od::object& o, Each&& each) {
    for (auto f : o) {
      od::field field = Get(std::move(f));
      string_view key = Key(field);
      each(key, field.value());
    }
  }
  // Marks key `bit` seen; a key given twice is refused.
  void Once(unsigned* seen, unsigned bit, const char* key) {
    if (*seen & bit) {
      At at(place_, key);
      Fail("given twice");
    }
    *seen |= bit;
  }
  // A list of exactly n entries; `expected` says what belongs there. When
  // something inside is refused, a list of the wrong length is reported as
  // such first.
  template <class Expected, class Each>
  void FixedList(od::value v, size_t n, Expected&& expected, Each&& each);

  // --- art ---
  void ReadList(od::value v, Art* parent, int depth);
  void ReadArt(od::value v, Art* parent, int depth);
  Outcome ReadArtKey(string_view key, od::value v, Art* art, int depth, unsigned* done);
  Outcome ReadMeshKey(string_view key, od::value v, Art* art, unsigned* done);
  Outcome ReadRasterKey(string_view key, od::value v, Art* art, unsigned* done);
  void FinishArt(Art* art, unsigned done, bool selected);
  void StartGrid(Mesh* m);
  void MakeNodeRow(Mesh* m, int j);
  void ReadNode(od::value v, Mesh* m, VertexId node);
  void ReadVertexFlags(string_view key, od::value v, Vertex* out, ExtraKeys* extra, unsigned* seen);
  void ReadSmooth(od::value v, Vertex* out, ExtraKeys* extra);
  void ReadPiece(od::value v, Mesh* m, Piece* piece);
  void ReadPoint(od::value v, Mesh* m, PieceAnchor* anchor);
  void ReadVertex(od::value v, Mesh* m, const PieceAnchor& anchor, VertexId* id);
  void ReadPathAnchor(od::value v, PathAnchor* anchor);
  // The "at", "in" and "out" points of an anchor, each once; bits are the
  // three keys' bits in `seen`, in that order.
  bool ReadAnchorPoint(string_view key, od::value v, const unsigned (&bits)[3], unsigned* seen, Pt* at, Pt* in,
                       Pt* out);
  void RequireAnchorPoints(unsigned seen, const unsigned (&bits)[3]);
  void ReadStyle(od::value v, Style* style);
  void ReadPixels(od::value v, Raster* r);

  Document* doc_;
  Place place_;
  uint64_t budget_, used_ = 0;
  od::document* top_ = nullptr;
  TextPages* pages_;
  const char* text_;
  const char* nextRelease_;
  const uint32_t* index_;
  size_t tokens_ = 0;         // index_[0, tokens_) lies before the place last released
  uintptr_t indexFreed_ = 0;  // the index's pages are freed up to here
  // Whether each grid of a mesh is read where it stands in the text (see
  // ReadMeshKey).
  bool inPlace_;
  const char* releasedTo_ = nullptr;  // the text before it may be gone
  int holds_ = 0;
  bool released_ = false;
};

// --- colours -----------------------------------------------------------------------

const char kColorExpected[] = R"(expected {"gray": g}, {"rgb": [r, g, b]} or {"cmyk": [c, m, y, k]})";

MkColor Reader::Color(od::value v) {
  od::object o;
  if (v.get_object().get(o)) Fail(kColorExpected);
  size_t depth = place_.Depth();
  try {
    return ColorOf(o);
  } catch (const Failure& f) {
    // An object of more than one key is wrong as a whole, whatever is inside.
    size_t count = 0;
    if (!f.syntax && Alive() && !o.reset().error() && !o.count_fields().get(count) && count != 1) {
      place_.Truncate(depth);
      Fail(kColorExpected);
    }
    throw;
  }
}

MkColor Reader::ColorOf(od::object& o) {
  MkColor c{};
  size_t fields = 0;
  Fields(o, [&](string_view key, od::value v) {
    if (++fields > 1) Fail(kColorExpected);
    if (key == "gray") {
      At at(place_, "gray");
      c.kind = kMkGrayColor;
      c.c[0] = Component(v);
      return;
    }
    const char* name = key == "rgb" ? "rgb" : key == "cmyk" ? "cmyk" : nullptr;
    if (!name) Fail(kColorExpected);
    size_t n = name[0] == 'r' ? 3 : 4;
    c.kind = n == 3 ? kMkThreeColor : kMkFourColor;
    At at(place_, name);
    FixedList(
        v, n, [n] { return "expected " + std::to_string(n) + " components"; },
        [&](size_t k, od::value x) { c.c[k] = Component(x); });
  });
  if (fields != 1) Fail(kColorExpected);
  return c;
}

// --- keys kept as they came -----------------------------------------------------------

std::string Reader::Raw(od::value v) {
  string_view raw;
  od::json_type type;
  if (v.type().get(type)) Syntax();
  if (type == od::json_type::object) {
    od::object o = Get(v.get_object());
    raw = Get(o.raw_json());
  } else if (type == od::json_type::array) {
    od::array a = Get(v.get_array());
    raw = Get(a.raw_json());
  } else {
    raw = v.raw_json_token();
  }
  if (!json::accept(raw)) Syntax();
  std::string compact(raw.size() + simdjson::SIMDJSON_PADDING, '\0');
  size_t length = 0;
  if (simdjson::minify(raw.data(), raw.size(), compact.data(), length)) Syntax();
  compact.resize(length);
  return compact;
}

// Whether compact object members ("\"a\":1,\"b\":{\"c\":2}") hold the key
// `name` (quoted, as JSON) at their own level.
bool HasMember(const std::string& members, const std::string& name) {
  int depth = 0;
  bool inString = false, escaped = false, atKey = true;
  for (size_t k = 0; k < members.size(); ++k) {
    const char c = members[k];
    if (inString) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    if (depth == 0 && atKey) {
      if (members.compare(k, name.size(), name) == 0) return true;
      atKey = false;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      ++depth;
    } else if (c == '}' || c == ']') {
      --depth;
    } else if (c == ',' && depth == 0) {
      atKey = true;
    }
  }
  return false;
}

void Reader::Keep(string_view key, od::value v, std::string* members) {
  std::string name = json(key).dump();
  if (HasMember(*members, name)) Fail("the key " + name + " is given twice");
  std::string value = Raw(v);
  Charge(name.size() + value.size() + 1);
  if (!members->empty()) *members += ',';
  *members += name;
  *members += ':';
  *members += value;
}

void Reader::KeepJson(string_view key, od::value v, json* extra) {
  std::string k(key);
  if (extra->is_object() && extra->contains(k)) Fail("the key " + json(k).dump() + " is given twice");
  std::string value = Raw(v);
  // A JSON tree takes many times its text: a value in it costs some 16 bytes
  // and each member of an object another 64 or so.
  Charge(uint64_t(kTreeCostPerByte) * (k.size() + value.size()));
  (*extra)[k] = json::parse(value);
}

template <class Expected, class Each>
void Reader::FixedList(od::value v, size_t n, Expected&& expected, Each&& each) {
  od::array a;
  if (v.get_array().get(a)) Fail(expected());
  size_t depth = place_.Depth();
  size_t k = 0;
  try {
    for (auto e : a) {
      od::value x = Get(std::move(e));
      if (k == n) Fail(expected());
      At at(place_, k);
      each(k, x);
      ++k;
    }
  } catch (const Failure& f) {
    size_t count = 0;
    if (!f.syntax && Alive() && !a.reset().error() && !a.count_elements().get(count) && count != n) {
      place_.Truncate(depth);
      Fail(expected());
    }
    throw;
  }
  if (k != n) Fail(expected());
}

// --- the document and its art -----------------------------------------------------------

void Reader::ReadTop(od::document& top) {
  top_ = &top;
  od::object o;
  if (top.get_object().get(o)) Fail("expected an object");
  enum : unsigned { kFormatKey = 1, kVersionKey = 2, kArtKey = 4 };
  unsigned seen = 0, done = 0;
  for (int pass = 1;; ++pass) {
    if (pass > 1 && released_) throw Again{};  // the document starts the text
    if (pass > 1 && o.reset().error()) Syntax();
    bool waiting = false, progress = false;
    Hold hold(this);
    Fields(o, [&](string_view key, od::value v) {
      if (key == "format") {
        if (pass == 1) Once(&seen, kFormatKey, "format");
        if (done & kFormatKey) return;
        At at(place_, "format");
        od::json_type type;
        string_view s;
        if (v.type().get(type) || type != od::json_type::string || v.get_string().get(s) || s != kFormat)
          Fail(std::string("expected \"") + kFormat + "\"");
        done |= kFormatKey, progress = true;
      } else if (key == "version") {
        if (pass == 1) Once(&seen, kVersionKey, "version");
        if (done & kVersionKey) return;
        At at(place_, "version");
        od::json_type type;
        if (v.type().get(type)) Syntax();
        if (type == od::json_type::object || type == od::json_type::array)
          Fail("unsupported version " + Raw(v) + "; expected " + std::to_string(kVersion));
        string_view shown = v.raw_json_token();
        while (!shown.empty() && std::strchr(" \t\r\n", shown.back())) shown.remove_suffix(1);
        int64_t n;
        if (v.get_int64().get(n) || n != kVersion)
          Fail("unsupported version " + std::string(shown) + "; expected " + std::to_string(kVersion));
        done |= kVersionKey, progress = true;
      } else if (key == "art") {
        if (pass == 1) Once(&seen, kArtKey, "art");
        if (done & kArtKey) return;
        // Nothing is read from a file that is not ours.
        if ((done & (kFormatKey | kVersionKey)) != (kFormatKey | kVersionKey)) {
          waiting = true;
          hold.Take();
          return;
        }
        At at(place_, "art");
        ReadList(v, nullptr, 0);
        done |= kArtKey, progress = true;
      } else if (pass == 1) {
        KeepJson(key, v, &doc_->extra);
      }
    });
    if (!waiting || !progress) break;
  }
  if (!(done & kFormatKey)) {
    At at(place_, "format");
    Fail("missing");
  }
  if (!(done & kVersionKey)) {
    At at(place_, "version");
    Fail("missing");
  }
  if (!(done & kArtKey)) {
    At at(place_, "art");
    Fail("missing");
  }
}

void Reader::ReadList(od::value v, Art* parent, int depth) {
  od::array a = Array(v);
  size_t k = 0;
  for (auto e : a) {
    od::value x = Get(std::move(e));
    At at(place_, k++);
    ReleaseBefore(x);
    ReadArt(x, parent, depth);
  }
}

int ArtType(string_view t) {
  if (t == "mesh") return kMesh;
  if (t == "path") return kPath;
  if (t == "group") return kGroup;
  if (t == "compound") return kCompound;
  if (t == "raster") return kRaster;
  return 0;
}

// The keys of art objects, one bit each.
enum ArtKey : unsigned {
  kTypeKey = 1u << 0,
  kNameKey = 1u << 1,
  kSelectedKey = 1u << 2,
  kISizeKey = 1u << 3,
  kJSizeKey = 1u << 4,
  kNodesKey = 1u << 5,
  kRowsKey = 1u << 6,
  kColumnsKey = 1u << 7,
  kClosedKey = 1u << 8,
  kAnchorsKey = 1u << 9,
  kStyleKey = 1u << 10,
  kChildrenKey = 1u << 11,
  kWidthKey = 1u << 12,
  kHeightKey = 1u << 13,
  kSpaceKey = 1u << 14,
  kAlphaKey = 1u << 15,
  kMatrixKey = 1u << 16,
  kPixelsKey = 1u << 17,
  kClipKey = 1u << 18,
  // Not keys: a mesh's iSize and jSize were found before its "type"; a grid
  // of it was read before one that comes first in walk order.
  kSizesAheadBit = 1u << 30,
  kOutOfOrderBit = 1u << 31,
};

struct KeyBit {
  const char* name;
  unsigned bit;
};
const KeyBit kArtKeys[] = {{"type", kTypeKey},       {"name", kNameKey},         {"selected", kSelectedKey},
                           {"iSize", kISizeKey},     {"jSize", kJSizeKey},       {"nodes", kNodesKey},
                           {"rows", kRowsKey},       {"columns", kColumnsKey},   {"closed", kClosedKey},
                           {"anchors", kAnchorsKey}, {"style", kStyleKey},       {"children", kChildrenKey},
                           {"width", kWidthKey},     {"height", kHeightKey},     {"space", kSpaceKey},
                           {"alpha", kAlphaKey},     {"matrix", kMatrixKey},     {"pixels", kPixelsKey},
                           {"clip", kClipKey}};

const KeyBit* FindKey(string_view key) {
  for (const KeyBit& k : kArtKeys)
    if (key == k.name) return &k;
  return nullptr;
}

// The keys each art type reads; all others are kept in Art::extra.
unsigned KnownKeys(int type) {
  const unsigned common = kTypeKey | kNameKey | kSelectedKey;
  switch (type) {
    case kMesh: return common | kISizeKey | kJSizeKey | kNodesKey | kRowsKey | kColumnsKey;
    case kPath: return common | kClosedKey | kAnchorsKey | kStyleKey;
    case kRaster:
      return common | kWidthKey | kHeightKey | kSpaceKey | kAlphaKey | kMatrixKey | kPixelsKey | kStyleKey;
    case kGroup: return common | kChildrenKey | kClipKey;
    default: return common | kChildrenKey;
  }
}

void Reader::ReadArt(od::value v, Art* parent, int depth) {
  const char* start = v.raw_json_token().data();
  od::object o = Object(v);
  Charge(kArtCost);
  Art* art = nullptr;
  unsigned seen = 0, done = 0;
  bool selected = false;
  size_t typeField = 0;
  // A mesh's sizes given before its type (as in files with sorted keys, where
  // "columns" comes first and "type" last) are noted on the first pass, so
  // that the next pass can read every grid where it stands.
  int64_t sizesAhead[2] = {0, 0};  // only read in place
  for (int pass = 1;; ++pass) {
    if (pass > 1) Rewind(o, start);
    bool waiting = false, progress = false;
    Hold hold(this);
    size_t field = 0;
    Fields(o, [&](string_view key, od::value x) {
      size_t index = field++;
      const KeyBit* known = FindKey(key);
      if (pass == 1 && known) Once(&seen, known->bit, known->name);
      if (known && known->bit == kTypeKey) {
        if (pass > 1) return;
        At at(place_, "type");
        string_view name = String(x);
        int type = ArtType(name);
        if (!type)
          Fail("unknown art type \"" + std::string(name) + "\"; expected mesh, path, group, compound or raster");
        if (parent && parent->type == kCompound && type != kPath) Fail("a compound path holds paths only");
        art = doc_->Append(parent, type);
        done |= kTypeKey, progress = true;
        typeField = index;
        if (type == kMesh && sizesAhead[0] && sizesAhead[1]) {
          art->mesh->iSize = int(sizesAhead[0]);
          art->mesh->jSize = int(sizesAhead[1]);
          done |= kSizesAheadBit;
        }
        return;
      }
      if (!art) {
        // Only noted: the size is read, and refused if need be, in its turn.
        od::json_type t;
        int64_t n;
        if (inPlace_ && known && (known->bit == kISizeKey || known->bit == kJSizeKey) && !x.type().get(t) &&
            t == od::json_type::number && !x.get_int64().get(n) && n >= 1 && n <= kMaxGridSide)
          sizesAhead[known->bit == kISizeKey ? 0 : 1] = n;
        waiting = true;
        hold.Take();
        return;
      }
      if (!known || !(KnownKeys(art->type) & known->bit)) {
        // Unknown keys are kept once: those after "type" on the first pass,
        // those before it on the second.
        if ((pass == 1 && index > typeField) || (pass == 2 && index < typeField)) KeepJson(key, x, &art->extra);
        return;
      }
      if (done & known->bit) return;
      if (known->bit == kNameKey) {
        At at(place_, "name");
        art->name = std::string(String(x));
      } else if (known->bit == kSelectedKey) {
        At at(place_, "selected");
        selected = Bool(x);
      } else if (ReadArtKey(key, x, art, depth, &done) == kWait) {
        waiting = true;
        hold.Take();
        return;
      }
      done |= known->bit, progress = true;
    });
    if (!art) {
      At at(place_, "type");
      Fail("missing");
    }
    if (!waiting || !progress) break;
  }
  FinishArt(art, done, selected);
}

Reader::Outcome Reader::ReadArtKey(string_view key, od::value v, Art* art, int depth, unsigned* done) {
  switch (art->type) {
    case kMesh: return ReadMeshKey(key, v, art, done);
    case kRaster: return ReadRasterKey(key, v, art, done);
    case kPath:
      if (key == "closed") {
        At at(place_, "closed");
        art->path.closed = Bool(v);
      } else if (key == "anchors") {
        At at(place_, "anchors");
        od::array a = Array(v);
        size_t k = 0;
        for (auto e : a) {
          od::value x = Get(std::move(e));
          At in(place_, k++);
          ReleaseBefore(x);
          Charge(kPathAnchorCost);
          art->path.anchors.emplace_back();
          ReadPathAnchor(x, &art->path.anchors.back());
        }
      } else {
        At at(place_, "style");
        ReadStyle(v, &art->style);
      }
      return kRead;
    default: {
      if (key == "clip") {
        At at(place_, "clip");
        art->clip = Bool(v);
        return kRead;
      }
      At at(place_, "children");
      if (depth + 1 > kMaxArtDepth) Fail("art nested deeper than " + std::to_string(kMaxArtDepth) + " levels");
      ReadList(v, art, depth + 1);
      return kRead;
    }
  }
}

void Reader::FinishArt(Art* art, unsigned done, bool selected) {
  auto need = [&](unsigned bit, const char* key) {
    if (!(done & bit)) {
      At at(place_, key);
      Fail("missing");
    }
  };
  switch (art->type) {
    case kMesh: {
      need(kISizeKey, "iSize");
      need(kJSizeKey, "jSize");
      need(kNodesKey, "nodes");
      need(kRowsKey, "rows");
      need(kColumnsKey, "columns");
      Mesh& m = art->mesh;
      // One segment per piece and per non-node vertex, made by Reindex.
      m.segments.reserve(m.segments.size() + size_t(m.iSize) * size_t(m.jSize + 1) +
                         size_t(m.jSize) * size_t(m.iSize + 1) + (m.vertices.size() - m.nodes.size()));
      m.Reindex();
      // Some vertices were made before others that come first in walk order
      // (those of the columns before those of the rows, say): renumbered, the
      // records come in walk order, as from any file.
      if ((done & kOutOfOrderBit) && m.vertices.size() > m.nodes.size() + 1) m.Reclaim();
      std::string wrong = m.Validate();
      if (!wrong.empty()) Fail("inconsistent mesh: " + wrong);
      break;
    }
    case kPath:
      need(kClosedKey, "closed");
      need(kAnchorsKey, "anchors");
      break;
    case kRaster:
      need(kWidthKey, "width");
      need(kHeightKey, "height");
      need(kSpaceKey, "space");
      need(kAlphaKey, "alpha");
      need(kMatrixKey, "matrix");
      need(kPixelsKey, "pixels");
      break;
    default: break;
  }
  // On a mesh or path, "selected" stands for all of its points; a group's
  // children carry their own state.
  if (selected && (art->type == kMesh || art->type == kPath)) {
    doc_->SetSelected(*art, true);
  } else {
    art->whole = selected;
  }
}

// --- meshes --------------------------------------------------------------------------

Reader::Outcome Reader::ReadMeshKey(string_view key, od::value v, Art* art, unsigned* done) {
  Mesh& m = art->mesh;
  if (key == "iSize" || key == "jSize") {
    bool i = key[0] == 'i';
    At at(place_, i ? "iSize" : "jSize");
    (i ? m.iSize : m.jSize) = int(Integer(v, 1, kMaxGridSide));
    return kRead;
  }
  // The grids are read in the order nodes, rows, columns, which gives the
  // vertices their ids in walk order and decides the place a refusal names
  // when several grids are wrong (a wrong size, say). Read in place, each
  // grid is read where it stands, so that no pass has to come back for one
  // and its text can go as it is read; the vertices are renumbered at the end
  // if need be (FinishArt), and a refusal is named by reading again in the
  // usual order (ReadDocumentText). Node records are made a row at a time as
  // the nodes are read, the others as their pieces are.
  const bool sized = (*done & (kISizeKey | kJSizeKey)) == (kISizeKey | kJSizeKey) || (*done & kSizesAheadBit);
  if (!sized) return kWait;
  const int I = m.iSize, J = m.jSize;
  if (key == "nodes") {
    At at(place_, "nodes");
    if (m.nodes.empty()) StartGrid(&m);
    auto expected = [&] {
      return "expected " + std::to_string(J + 1) + " rows of " + std::to_string(I + 1) + " nodes";
    };
    FixedList(v, size_t(J) + 1, expected, [&](size_t j, od::value row) {
      ReleaseBefore(row);
      MakeNodeRow(&m, int(j));
      FixedList(row, size_t(I) + 1, expected, [&](size_t i, od::value node) {
        ReadNode(node, &m, m.nodes[j * size_t(I + 1) + i]);
      });
    });
    return kRead;
  }
  const bool rows = key == "rows";
  if (!inPlace_ && !(*done & (rows ? kNodesKey : kRowsKey))) return kWait;
  At at(place_, rows ? "rows" : "columns");
  if (m.nodes.empty()) StartGrid(&m);
  if (!(*done & kNodesKey) || (!rows && !(*done & kRowsKey))) *done |= kOutOfOrderBit;
  const size_t outer = rows ? size_t(J) + 1 : size_t(I) + 1, inner = rows ? size_t(I) : size_t(J);
  auto expected = [&] {
    return "expected " + std::to_string(outer) + (rows ? " rows of " : " columns of ") + std::to_string(inner) +
           " pieces";
  };
  auto& lines = rows ? m.rows : m.columns;
  lines.clear();
  lines.resize(outer);
  // Each line's pieces are made as it is read, while the text before it goes.
  FixedList(v, outer, expected, [&](size_t line, od::value list) {
    ReleaseBefore(list);
    lines[line].resize(inner);
    FixedList(list, inner, expected, [&](size_t k, od::value piece) { ReadPiece(piece, &m, &lines[line][k]); });
  });
  return kRead;
}

// Room for the grid, charged before anything is made for it; the node
// records come with their rows (MakeNodeRow).
void Reader::StartGrid(Mesh* m) {
  Charge(GridCost(uint64_t(m->iSize), uint64_t(m->jSize)));
  const size_t count = size_t(m->iSize + 1) * size_t(m->jSize + 1);
  m->nodes.assign(count, kNoVertex);
  m->vertices.reserve(count + 1);
}

void Reader::MakeNodeRow(Mesh* m, int j) {
  for (int i = 0; i <= m->iSize; ++i) {
    VertexId id = m->NewVertex(true);
    m->nodes[size_t(j) * (m->iSize + 1) + i] = id;
    m->vertices[id].i = i;
    m->vertices[id].j = j;
  }
}

// The keys of nodes and vertices.
enum VertexKey : unsigned { kAtKey = 1, kColorKey = 2, kVertexSelectedKey = 4, kSmoothKey = 8 };

void Reader::ReadVertexFlags(string_view key, od::value v, Vertex* out, ExtraKeys* extra, unsigned* seen) {
  if (key == "color") {
    Once(seen, kColorKey, "color");
    At at(place_, "color");
    out->color = Color(v);
  } else if (key == "selected") {
    Once(seen, kVertexSelectedKey, "selected");
    At at(place_, "selected");
    out->selected = Bool(v);
  } else if (key == "smooth") {
    Once(seen, kSmoothKey, "smooth");
    At at(place_, "smooth");
    ReadSmooth(v, out, extra);
  } else {
    Keep(key, v, &extra->Edit().members);
  }
}

void Reader::ReadSmooth(od::value v, Vertex* out, ExtraKeys* extra) {
  od::object o = Object(v);
  unsigned seen = 0;
  Fields(o, [&](string_view key, od::value x) {
    if (key == "i" || key == "j") {
      const char* name = key == "i" ? "i" : "j";
      Once(&seen, key == "i" ? 1 : 2, name);
      At at(place_, name);
      (key == "i" ? out->smoothI : out->smoothJ) = Bool(x);
    } else {
      Keep(key, x, &extra->Edit().inner);
    }
  });
}

void Reader::ReadNode(od::value v, Mesh* m, VertexId id) {
  od::object o = Object(v);
  Vertex* node = &m->vertices[id];
  ExtraKeys extra;
  unsigned seen = 0;
  Fields(o, [&](string_view key, od::value x) {
    if (key == "at") {
      Once(&seen, kAtKey, "at");
      At at(place_, "at");
      node->at = Point(x);
    } else {
      ReadVertexFlags(key, x, node, &extra, &seen);
    }
  });
  if (!extra.empty()) m->EditVertexExtra(id) = std::move(extra);
  if (!(seen & kAtKey)) {
    At at(place_, "at");
    Fail("missing");
  }
  if (!(seen & kColorKey)) {
    At at(place_, "color");
    Fail("missing");
  }
}

// The keys of pieces and their points.
enum PieceKey : unsigned { kOutKey = 1, kInKey = 2, kPointsKey = 4, kPointAtKey = 8, kVertexKey = 16 };

void Reader::ReadPiece(od::value v, Mesh* m, Piece* piece) {
  od::object o = Object(v);
  unsigned seen = 0;
  Fields(o, [&](string_view key, od::value x) {
    if (key == "out" || key == "in") {
      const bool out = key == "out";
      Once(&seen, out ? kOutKey : kInKey, out ? "out" : "in");
      At at(place_, out ? "out" : "in");
      (out ? piece->out : piece->in) = Point(x);
    } else if (key == "points") {
      Once(&seen, kPointsKey, "points");
      At at(place_, "points");
      od::array a = Array(x);
      size_t k = 0;
      for (auto e : a) {
        od::value p = Get(std::move(e));
        At in(place_, k++);
        Charge(kPointCost);
        piece->points.emplace_back();
        ReadPoint(p, m, &piece->points.back());
      }
    } else {
      Keep(key, x, &piece->extra.Edit().members);
    }
  });
  for (auto [bit, name] : {std::pair{kOutKey, "out"}, std::pair{kInKey, "in"}})
    if (!(seen & bit)) {
      At at(place_, name);
      Fail("missing");
    }
}

void Reader::ReadPoint(od::value v, Mesh* m, PieceAnchor* anchor) {
  od::object o = Object(v);
  unsigned seen = 0;
  bool vertex = false;
  const unsigned bits[3] = {kPointAtKey, kInKey, kOutKey};
  Fields(o, [&](string_view key, od::value x) {
    if (ReadAnchorPoint(key, x, bits, &seen, &anchor->at, &anchor->in, &anchor->out)) return;
    if (key == "vertex") {
      Once(&seen, kVertexKey, "vertex");
      At at(place_, "vertex");
      Charge(kNonNodeVertexCost);
      ReadVertex(x, m, *anchor, &anchor->vertex);
      vertex = true;
    } else {
      Keep(key, x, &anchor->extra.Edit().members);
    }
  });
  RequireAnchorPoints(seen, bits);
  // A non-node vertex's position lives in its record.
  if (vertex) m->vertices[anchor->vertex].at = anchor->at;
}

void Reader::ReadVertex(od::value v, Mesh* m, const PieceAnchor& anchor, VertexId* id) {
  od::object o = Object(v);
  Vertex state;
  ExtraKeys extra;
  unsigned seen = 0;
  Fields(o, [&](string_view key, od::value x) { ReadVertexFlags(key, x, &state, &extra, &seen); });
  if (!(seen & kColorKey)) {
    At at(place_, "color");
    Fail("missing");
  }
  *id = m->NewVertex(false);
  Vertex& made = m->vertices[*id];
  made.at = anchor.at;
  made.color = state.color;
  made.selected = state.selected;
  made.smoothI = state.smoothI;
  made.smoothJ = state.smoothJ;
  if (!extra.empty()) m->EditVertexExtra(*id) = std::move(extra);
}

// --- paths and styles -------------------------------------------------------------------

enum AnchorKey : unsigned { kAnchorAt = 1, kAnchorIn = 2, kAnchorOut = 4, kCorner = 8, kAnchorSelected = 16 };

bool Reader::ReadAnchorPoint(string_view key, od::value v, const unsigned (&bits)[3], unsigned* seen, Pt* at, Pt* in,
                             Pt* out) {
  const char* const names[3] = {"at", "in", "out"};
  Pt* const points[3] = {at, in, out};
  for (int k = 0; k < 3; ++k)
    if (key == names[k]) {
      Once(seen, bits[k], names[k]);
      At here(place_, names[k]);
      *points[k] = Point(v);
      return true;
    }
  return false;
}

void Reader::RequireAnchorPoints(unsigned seen, const unsigned (&bits)[3]) {
  const char* const names[3] = {"at", "in", "out"};
  for (int k = 0; k < 3; ++k)
    if (!(seen & bits[k])) {
      At here(place_, names[k]);
      Fail("missing");
    }
}

void Reader::ReadPathAnchor(od::value v, PathAnchor* anchor) {
  od::object o = Object(v);
  unsigned seen = 0;
  const unsigned bits[3] = {kAnchorAt, kAnchorIn, kAnchorOut};
  Fields(o, [&](string_view key, od::value x) {
    if (ReadAnchorPoint(key, x, bits, &seen, &anchor->at, &anchor->in, &anchor->out)) return;
    if (key == "corner" || key == "selected") {
      const bool corner = key == "corner";
      Once(&seen, corner ? kCorner : kAnchorSelected, corner ? "corner" : "selected");
      At at(place_, corner ? "corner" : "selected");
      (corner ? anchor->corner : anchor->selected) = Bool(x);
    } else {
      Keep(key, x, &anchor->extra.Edit().members);
    }
  });
  RequireAnchorPoints(seen, bits);
}

enum StyleKey : unsigned { kFill = 1, kStroke = 2, kStrokeWidth = 4, kCap = 8 };

void Reader::ReadStyle(od::value v, Style* s) {
  od::object o = Object(v);
  *s = Style();
  unsigned seen = 0;
  Fields(o, [&](string_view key, od::value x) {
    if (key == "fill" || key == "stroke") {
      const bool fill = key == "fill";
      Once(&seen, fill ? kFill : kStroke, fill ? "fill" : "stroke");
      At at(place_, fill ? "fill" : "stroke");
      Paint(x, fill ? &s->fillPaint : &s->strokePaint, fill ? &s->fill : &s->stroke);
    } else if (key == "width") {
      Once(&seen, kStrokeWidth, "width");
      At at(place_, "width");
      s->width = Number(x);
      if (s->width < 0) Fail("expected a width >= 0");
    } else if (key == "cap") {
      Once(&seen, kCap, "cap");
      At at(place_, "cap");
      s->cap = int(Integer(x, 0, 2));
    } else {
      Keep(key, x, &s->extra.Edit().members);
    }
  });
  for (auto [bit, name] : {std::pair{kFill, "fill"}, std::pair{kStroke, "stroke"}, std::pair{kStrokeWidth, "width"},
                           std::pair{kCap, "cap"}})
    if (!(seen & bit)) {
      At at(place_, name);
      Fail("missing");
    }
}

// --- rasters ---------------------------------------------------------------------------

Reader::Outcome Reader::ReadRasterKey(string_view key, od::value v, Art* art, unsigned* done) {
  Raster& r = art->raster;
  if (key == "width" || key == "height") {
    const bool width = key == "width";
    {
      At at(place_, width ? "width" : "height");
      (width ? r.width : r.height) = int(Integer(v, 1, kMaxRasterSide));
    }
    if (*done & (width ? kHeightKey : kWidthKey)) {
      if ((long long)r.width * r.height > kMaxRasterPixels)
        Fail("more than " + std::to_string(kMaxRasterPixels) + " pixels");
    }
  } else if (key == "space") {
    At at(place_, "space");
    string_view s = String(v);
    if (s == "gray") {
      r.space = kSpaceGray;
    } else if (s == "rgb") {
      r.space = kSpaceRgb;
    } else if (s == "cmyk") {
      r.space = kSpaceCmyk;
    } else {
      Fail("expected \"gray\", \"rgb\" or \"cmyk\"");
    }
  } else if (key == "alpha") {
    At at(place_, "alpha");
    r.alpha = Bool(v);
  } else if (key == "matrix") {
    At at(place_, "matrix");
    FixedList(
        v, 6, [] { return std::string("expected 6 numbers [a, b, c, d, tx, ty]"); },
        [&](size_t k, od::value x) { r.matrix[k] = Number(x); });
  } else if (key == "style") {
    At at(place_, "style");
    ReadStyle(v, &art->style);
  } else {
    const unsigned size = kWidthKey | kHeightKey | kSpaceKey | kAlphaKey;
    if ((*done & size) != size) return kWait;
    At at(place_, "pixels");
    ReadPixels(v, &r);
  }
  return kRead;
}

void Reader::ReadPixels(od::value v, Raster* r) {
  string_view text = String(v);
  size_t expected = size_t(r->width) * size_t(r->height) * size_t(r->Channels());
  auto sizes = [&] {
    return std::to_string(expected) + " bytes (" + std::to_string(r->width) + " x " + std::to_string(r->height) +
           " x " + std::to_string(r->Channels()) + ")";
  };
  // Compare sizes first so a wrong length allocates nothing.
  std::string copy(text);  // the decoder reads a std::string
  if (copy.size() % 4 == 0 && Base64DecodedSize(copy) != expected)
    Fail("expected " + sizes() + ", found " + std::to_string(Base64DecodedSize(copy)));
  Charge(expected);
  size_t bad = 0;
  if (!Base64Decode(copy, &r->pixels, &bad)) Fail("bad base64 at character " + std::to_string(bad));
  if (r->pixels.size() != expected) Fail("expected " + sizes() + ", found " + std::to_string(r->pixels.size()));
}

// --- checking the text as plain JSON ----------------------------------------------------------

// Brackets nested deeper than kMaxJsonDepth, found on the raw text so that no
// parser ever recurses that deep; "" when the text is fine.
std::string CheckNesting(string_view text) {
  int depth = 0;
  bool inString = false, escaped = false;
  size_t line = 1, column = 0;
  for (char c : text) {
    ++column;
    if (c == '\n') ++line, column = 0;
    if (inString) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxJsonDepth)
        return "not accepted: brackets nested deeper than " + std::to_string(kMaxJsonDepth) + " levels at line " +
               std::to_string(line) + ", column " + std::to_string(column);
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return "";
}

// Accepts every value and keeps the first error.
struct SyntaxCheck : json::json_sax_t {
  std::string message;
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
    // The message without its "[json.exception.parse_error.101] " tag.
    std::string m = e.what();
    size_t tag = m.find("] ");
    if (m.rfind("[json.exception.", 0) == 0 && tag != std::string::npos) m = m.substr(tag + 2);
    message = (dynamic_cast<const json::parse_error*>(&e) ? "not JSON: " : "not accepted: ") + m;
    return false;
  }
};

// What is wrong with the text as JSON, or "" when it is valid JSON.
std::string CheckSyntax(string_view text) {
  std::string nesting = CheckNesting(text);
  if (!nesting.empty()) return nesting;
  SyntaxCheck check;
  json::sax_parse(text.begin(), text.end(), &check);
  return check.message;
}

// Where the parser will keep the index of a text of `length` bytes, or null.
// Its buffers are made for that length first, so that iterating the text
// reuses them; an iteration over an empty object, which needs no more room,
// shows where the index starts. That a parser iterates in the buffers it has
// when they are large enough is how simdjson 3.0 works (parser::iterate, in
// its header): a newer one must be checked before the reader frees pages of
// what it takes for the index.
static_assert(simdjson::SIMDJSON_VERSION_MAJOR == 3 && simdjson::SIMDJSON_VERSION_MINOR == 0,
              "check that the parser iterates in the buffers allocate() made");
const uint32_t* IndexOf(od::parser& parser, size_t length) {
  static const simdjson::padded_string kEmpty(std::string_view("{}"));
  od::json_iterator raw;
  if (parser.allocate(length) || parser.iterate_raw(kEmpty).get(raw)) return nullptr;
  return raw.root_position();
}

}  // namespace

std::string ReadDocumentText(const char* text, size_t size, size_t capacity, Document* read, uint64_t budget,
                             TextPages* pages, bool* again) {
  string_view whole(text, size);
  // A byte order mark is allowed before the text, as the syntax check allows it.
  string_view body = whole.substr(0, 3) == "\xEF\xBB\xBF" ? whole.substr(3) : whole;
  simdjson::padded_string copy;
  simdjson::padded_string_view view(body.data(), body.size(), capacity - size_t(body.data() - text));
  if (capacity < size + kReadPadding) {
    // The copy is read, not the text: the caller's pages have nothing to give.
    copy = simdjson::padded_string(body.data(), body.size());
    view = copy;
    pages = nullptr;
  }
  if (!again) pages = nullptr;
  od::parser parser;
  const uint32_t* index = pages ? IndexOf(parser, view.length()) : nullptr;
  Reader reader(read, budget, pages, view.data(), index);
  try {
    od::document top;
    if (parser.iterate(view).get(top)) throw Failure{"", "not valid JSON", true};
    reader.ReadTop(top);
    const char* rest = nullptr;
    if (!top.current_location().get(rest)) throw Failure{"", "not valid JSON", true};  // more after the document
    return "";
  } catch (const Again&) {
    return *again = true, "";
  } catch (const Failure& f) {
    // A refusal names the place the usual order of reading finds, after
    // checking the whole text, which may no longer be all there.
    if (pages) return *again = true, "";
    std::string syntax = CheckSyntax(whole);
    if (!syntax.empty()) return syntax;
    return (f.where.empty() ? std::string("document") : f.where) + ": " + f.what;
  } catch (const std::bad_alloc&) {
    return "out of memory while reading the document";
  } catch (const std::exception& e) {
    if (pages) return *again = true, "";
    std::string syntax = CheckSyntax(whole);
    if (!syntax.empty()) return syntax;
    return std::string("cannot read the document: ") + e.what();
  }
}

}  // namespace mkh::docfile
