// Writing the document file straight from the model.
//
// The text is made for people as much as for the reader: one node, piece,
// path anchor or art object per line, keys in a fixed order (the ones the
// host reads, then the kept unknown ones), numbers in their shortest form
// that reads back to the same value (std::to_chars), whole numbers without a
// fraction. Everything the reader checks is checked on the way, so that a
// document that would not load back is noticed without reading the text.
#include "docfile_write.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include <nlohmann/json.hpp>

#include "base64.h"
#include "docfile_limits.h"

namespace mkh::docfile {
namespace {

using json = nlohmann::json;

constexpr size_t kChunk = 1 << 20;

// The text being written: a buffer filled through a pointer, handed to the
// sink a chunk at a time, or grown to hold the whole text.
class Out {
 public:
  explicit Out(size_t reserve) : buf_(reserve, '\0') {}
  size_t size() const { return size_; }
  char* Tail(size_t n) {
    if (size_ + n > buf_.size()) buf_.resize(std::max(buf_.size() * 2, size_ + n + 4096));
    return &buf_[size_];
  }
  void Advance(char* end) { size_ = size_t(end - buf_.data()); }
  void Append(const char* s, size_t n) {
    std::memcpy(Tail(n), s, n);
    size_ += n;
  }
  void Put(const char* s) { Append(s, std::strlen(s)); }
  void Put(const std::string& s) { Append(s.data(), s.size()); }
  void Char(char c) {
    *Tail(1) = c;
    ++size_;
  }
  const char* data() const { return buf_.data(); }
  void Clear() { size_ = 0; }
  void Erase(size_t at) {  // the character at `at`
    std::memmove(&buf_[at], &buf_[at + 1], size_ - at - 1);
    --size_;
  }
  std::string Take() {
    buf_.resize(size_);
    return std::move(buf_);
  }

 private:
  std::string buf_;
  size_t size_ = 0;
};

// The text's size, roughly, so that a whole text is rarely copied as it grows.
size_t Estimate(const ArtChildren& list) {
  size_t n = 0;
  for (const Art* art : list) {
    n += 128 + art->path.anchors.size() * 96 + art->raster->pixels.size() * 4 / 3;
    if (art->type == kMesh)
      n += art->mesh->nodes.size() * 64 + (art->mesh->nodes.size() * 2) * 80 + art->mesh->vertices.size() * 16;
    n += Estimate(art->children);
  }
  return n;
}

class Writer {
 public:
  Writer(const Sink* sink, size_t reserve) : sink_(sink), out_(sink ? kChunk + 4096 : reserve) {}
  std::string Take() { return out_.Take(); }

  bool Document(const mkh::Document& doc) {
    out_.Put(R"({"format":")");
    out_.Put(kFormat);
    out_.Put(R"(","version":)");
    Int(kVersion);
    if (doc.extra.is_object())
      for (auto it = doc.extra.begin(); it != doc.extra.end(); ++it) {
        if (it.key() == "format" || it.key() == "version" || it.key() == "art") continue;
        out_.Char(',');
        Member(it.key(), *it);
      }
    out_.Put(",\n\"art\":[");
    ArtList(doc.root.children, 1);
    out_.Put("]}\n");
    Flush(true);
    return sound_;
  }

 private:
  // --- text ---
  bool Flush(bool last) {
    if (!sink_ || (!last && out_.size() < kChunk)) return true;
    if (out_.size() && !(*sink_)(out_.data(), out_.size())) stopped_ = true;
    out_.Clear();
    return !stopped_;
  }
  void Line(int indent) {
    char* p = out_.Tail(size_t(indent) + 1);
    *p++ = '\n';
    std::memset(p, ' ', size_t(indent));
    out_.Advance(p + indent);
    if (out_.size() >= kChunk) Flush(false);
  }
  void Int(long long n) {
    char* p = out_.Tail(24);
    out_.Advance(std::to_chars(p, p + 24, n).ptr);
  }
  // Whole numbers are written as integers, the rest shortest; what the
  // reader refuses (not finite, beyond single precision) is noted, and a
  // number that is not finite is written null, as the reader then names it.
  void Number(double d) {
    if (!std::isfinite(d)) {
      sound_ = false;
      out_.Put("null");
      return;
    }
    if (std::fabs(d) > double(std::numeric_limits<float>::max())) sound_ = false;
    char* p = out_.Tail(32);
    if (d == std::trunc(d) && std::fabs(d) < 1e15 && !(d == 0 && std::signbit(d))) {
      out_.Advance(std::to_chars(p, p + 32, (long long)d).ptr);
      return;
    }
    out_.Advance(std::to_chars(p, p + 32, d).ptr);
  }
  void Point(Pt p) {
    out_.Char('[');
    Number(p.x);
    out_.Char(',');
    Number(p.y);
    out_.Char(']');
  }
  void Bool(bool b) { out_.Put(b ? "true" : "false"); }
  // Names set through the suites need not be UTF-8; what is not is replaced.
  void String(const std::string& s) { out_.Put(json(s).dump(-1, ' ', false, json::error_handler_t::replace)); }
  // A kept unknown key of the document or an art object, charged as the
  // reader charges it.
  void Member(const std::string& key, const json& value) {
    const std::string text = value.dump(-1, ' ', false, json::error_handler_t::replace);
    String(key);
    out_.Char(':');
    out_.Put(text);
    Charge(kTreeCostPerByte * (key.size() + text.size()));
  }
  void Extra(const ExtraKeys& extra) {
    if (extra.empty()) return;
    Charge(extra.text()->members.size() + extra.text()->inner.size());
    if (extra.text()->members.empty()) return;
    out_.Char(',');
    out_.Put(extra.text()->members);
  }
  void Charge(uint64_t bytes) {
    used_ += bytes;
    if (used_ > kLoadBudgetBytes) sound_ = false;
  }

  // --- values ---
  // A single precision value by its shortest decimal, so 0.1f is written 0.1.
  // Values are clamped to 0 .. 1 so that whatever an operation left behind
  // reads back.
  void Unit(float x) {
    x = std::isfinite(x) ? std::fmin(std::fmax(x, 0.0f), 1.0f) : 0.0f;
    char* p = out_.Tail(24);
    out_.Advance(std::to_chars(p, p + 24, x).ptr);
  }
  // An unknown kind is written as its first component in grey.
  void Color(const MkColor& c) {
    switch (c.kind) {
      case kMkThreeColor:
      case kMkFourColor: {
        const int n = c.kind == kMkThreeColor ? 3 : 4;
        out_.Put(n == 3 ? R"({"rgb":[)" : R"({"cmyk":[)");
        for (int k = 0; k < n; ++k) {
          if (k) out_.Char(',');
          Unit(c.c[k]);
        }
        out_.Put("]}");
        break;
      }
      default:
        out_.Put(R"({"gray":)");
        Unit(c.c[0]);
        out_.Char('}');
    }
  }
  void Style(const mkh::Style& s) {
    out_.Put(R"({"fill":)");
    if (s.fillPaint) Color(s.fill); else out_.Put("null");
    out_.Put(R"(,"stroke":)");
    if (s.strokePaint) Color(s.stroke); else out_.Put("null");
    out_.Put(R"(,"width":)");
    Number(s.width);
    if (!(s.width >= 0)) sound_ = false;
    out_.Put(R"(,"cap":)");
    Int(s.cap);
    if (s.cap < 0 || s.cap > 2) sound_ = false;
    Extra(s.extra);
    out_.Char('}');
  }
  // Colour, selection and smooth marks; `whole` writes the selection false
  // because the mesh object's "selected" already stands for it.
  void VertexState(const Vertex& v, const ExtraKeys* extra, bool whole) {
    out_.Put(R"(,"color":)");
    Color(v.color);
    out_.Put(R"(,"selected":)");
    Bool(v.selected && !whole);
    const bool inner = extra && !extra->text()->inner.empty();
    if (v.smoothI || v.smoothJ || inner) {
      out_.Put(R"(,"smooth":{"i":)");
      Bool(v.smoothI);
      out_.Put(R"(,"j":)");
      Bool(v.smoothJ);
      if (inner) {
        out_.Char(',');
        out_.Put(extra->text()->inner);
      }
      out_.Char('}');
    }
    if (extra) Extra(*extra);
  }

  // --- art ---
  void ArtList(const ArtChildren& list, int depth) {
    if (depth > kMaxArtDepth + 1) sound_ = false;
    bool first = true;
    for (const Art* art : list) {
      if (!art->alive) continue;
      if (!first) out_.Char(',');
      first = false;
      Line(depth);
      ArtObject(*art, depth);
    }
  }

  static bool WhollySelected(const Art& art) {
    if (!art.whole) return false;
    if (art.type == kMesh) return art.mesh->selectedCount == art.mesh->liveCount;
    if (art.type == kPath)
      for (const PathAnchor& a : art.path.anchors)
        if (!a.selected) return false;
    return true;
  }

  void ArtObject(const Art& art, int depth) {
    Charge(kArtCost);
    out_.Put(R"({"type":")");
    out_.Put(ArtTypeName(art.type));
    out_.Char('"');
    if (!art.name.empty()) {
      out_.Put(R"(,"name":)");
      String(art.name);
    }
    const bool whole = WhollySelected(art);
    if (art.type == kMesh || art.type == kPath) {
      if (whole) out_.Put(R"(,"selected":true)");
    } else {
      out_.Put(R"(,"selected":)");
      Bool(art.whole);
    }
    if (art.type == kGroup && art.clip) out_.Put(R"(,"clip":true)");
    if (art.extra.is_object())
      for (auto it = art.extra.begin(); it != art.extra.end(); ++it) {
        if (IsArtKey(art.type, it.key())) continue;
        out_.Char(',');
        Member(it.key(), *it);
      }
    switch (art.type) {
      case kMesh: MeshBody(art.mesh, whole, depth); break;
      case kPath: PathBody(art, whole, depth); break;
      case kRaster: RasterBody(art); break;
      default:
        out_.Put(R"(,"children":[)");
        ArtList(art.children, depth + 1);
        out_.Char(']');
        break;
    }
    out_.Char('}');
  }

  void MeshBody(const Mesh& m, bool whole, int depth) {
    out_.Put(R"(,"iSize":)");
    Int(m.iSize);
    out_.Put(R"(,"jSize":)");
    Int(m.jSize);
    // A mesh without cells (made, not yet given a grid) has no nodes to
    // write; the file cannot hold it.
    const bool grid = m.iSize >= 1 && m.jSize >= 1 && m.iSize <= kMaxGridSide && m.jSize <= kMaxGridSide &&
                      m.nodes.size() == size_t(m.iSize + 1) * size_t(m.jSize + 1);
    if (!grid) {
      sound_ = false;
      out_.Put(R"(,"nodes":[],"rows":[],"columns":[])");
      return;
    }
    Charge(GridCost(uint64_t(m.iSize), uint64_t(m.jSize)));
    out_.Char(',');
    Line(depth + 1);
    out_.Put(R"("nodes":[)");
    static const Vertex kNone;
    for (int j = 0; j <= m.jSize; ++j) {
      if (j) out_.Char(',');
      Line(depth + 2);
      out_.Char('[');
      for (int i = 0; i <= m.iSize; ++i) {
        if (i) {
          out_.Char(',');
          Line(depth + 3);
        }
        const VertexId id = m.Node(i, j);
        const bool alive = m.Alive(id);
        const Vertex& v = alive ? m.vertices[id] : kNone;
        out_.Put(R"({"at":)");
        Point(v.at);
        VertexState(v, alive ? m.VertexExtra(id) : nullptr, whole);
        out_.Char('}');
      }
      out_.Char(']');
    }
    out_.Put("],");
    Lines(m, m.rows, "rows", whole, depth);
    out_.Char(',');
    Lines(m, m.columns, "columns", whole, depth);
  }

  void Lines(const Mesh& m, const std::vector<std::vector<Piece>>& lines, const char* key, bool whole, int depth) {
    Line(depth + 1);
    out_.Char('"');
    out_.Put(key);
    out_.Put(R"(":[)");
    for (size_t line = 0; line < lines.size(); ++line) {
      if (line) out_.Char(',');
      Line(depth + 2);
      out_.Char('[');
      for (size_t k = 0; k < lines[line].size(); ++k) {
        if (k) {
          out_.Char(',');
          Line(depth + 3);
        }
        PieceObject(m, lines[line][k], whole);
      }
      out_.Char(']');
    }
    out_.Char(']');
  }

  void PieceObject(const Mesh& m, const Piece& piece, bool whole) {
    out_.Put(R"({"out":)");
    Point(piece.out);
    out_.Put(R"(,"in":)");
    Point(piece.in);
    out_.Put(R"(,"points":[)");
    bool first = true;
    for (const PieceAnchor& a : piece.points) {
      Charge(kPointCost);
      if (!first) out_.Char(',');
      first = false;
      const bool vertex = a.vertex != kNoVertex && m.Alive(a.vertex);
      out_.Put(R"({"at":)");
      Point(vertex ? m.vertices[a.vertex].at : a.at);
      out_.Put(R"(,"in":)");
      Point(a.in);
      out_.Put(R"(,"out":)");
      Point(a.out);
      if (vertex) {
        Charge(kNonNodeVertexCost);
        const Vertex& v = m.vertices[a.vertex];
        out_.Put(R"(,"vertex":{)");
        // VertexState starts each member with a comma.
        size_t mark = out_.size();
        VertexState(v, m.VertexExtra(a.vertex), whole);
        out_.Erase(mark);
        out_.Char('}');
      }
      Extra(a.extra);
      out_.Char('}');
    }
    out_.Char(']');
    Extra(piece.extra);
    out_.Char('}');
  }

  void PathBody(const Art& art, bool whole, int depth) {
    out_.Put(R"(,"closed":)");
    Bool(art.path.closed);
    out_.Put(R"(,"style":)");
    Style(art.style);
    out_.Put(R"(,"anchors":[)");
    bool first = true;
    for (const PathAnchor& a : art.path.anchors) {
      Charge(kPathAnchorCost);
      if (!first) out_.Char(',');
      first = false;
      Line(depth + 1);
      out_.Put(R"({"at":)");
      Point(a.at);
      out_.Put(R"(,"in":)");
      Point(a.in);
      out_.Put(R"(,"out":)");
      Point(a.out);
      out_.Put(R"(,"corner":)");
      Bool(a.corner);
      out_.Put(R"(,"selected":)");
      Bool(a.selected && !whole);
      Extra(a.extra);
      out_.Char('}');
    }
    out_.Char(']');
  }

  void RasterBody(const Art& art) {
    const Raster& r = art.raster;
    static const char* spaces[] = {"gray", "rgb", "cmyk"};
    out_.Put(R"(,"width":)");
    Int(r.width);
    out_.Put(R"(,"height":)");
    Int(r.height);
    out_.Put(R"(,"space":")");
    out_.Put(spaces[r.space >= kSpaceGray && r.space <= kSpaceCmyk ? r.space : kSpaceRgb]);
    out_.Put(R"(","alpha":)");
    Bool(r.alpha);
    out_.Put(R"(,"matrix":[)");
    for (int k = 0; k < 6; ++k) {
      if (k) out_.Char(',');
      Number(r.matrix[k]);
    }
    out_.Put(R"(],"style":)");
    Style(art.style);
    if (r.width < 1 || r.height < 1 || r.width > kMaxRasterSide || r.height > kMaxRasterSide ||
        (long long)r.width * r.height > kMaxRasterPixels ||
        r.pixels.size() != size_t(r.width) * size_t(r.height) * size_t(r.Channels()))
      sound_ = false;
    Charge(r.pixels.size());
    out_.Put(R"(,"pixels":")");
    Flush(false);
    out_.Put(Base64Encode(r.pixels.data(), r.pixels.size()));
    out_.Char('"');
  }

  const Sink* sink_;
  Out out_;
  bool sound_ = true, stopped_ = false;
  uint64_t used_ = 0;
};

}  // namespace

bool WriteDocumentText(const Document& doc, const Sink* sink, std::string* whole) {
  Writer w(sink, sink ? 0 : Estimate(doc.root.children) + 4096);
  bool sound = w.Document(doc);
  if (!sink) *whole = w.Take();
  return sound;
}

}  // namespace mkh::docfile
