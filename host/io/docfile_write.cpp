// Writing the document file straight from the model.
//
// The text is made for people as much as for the reader: one node, piece,
// path anchor or art object per line, keys in a fixed order (the ones the
// host reads, then the kept unknown ones), numbers in their shortest form
// that reads back to the same value (std::to_chars), whole numbers without a
// fraction. Everything the reader checks is checked on the way, so that a
// document that would not load back is noticed without reading the text.
#include "docfile_write.h"

#include <charconv>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "base64.h"
#include "docfile_limits.h"

namespace mkh::docfile {
namespace {

using json = nlohmann::json;

constexpr size_t kChunk = 1 << 20;

class Writer {
 public:
  Writer(const Sink* sink, std::string* whole) : sink_(sink), out_(*whole) {
    if (sink_) out_.reserve(kChunk + 4096);
  }

  bool Document(const mkh::Document& doc) {
    out_ += R"({"format":")";
    out_ += kFormat;
    out_ += R"(","version":)";
    Int(kVersion);
    if (doc.extra.is_object())
      for (auto it = doc.extra.begin(); it != doc.extra.end(); ++it) {
        if (it.key() == "format" || it.key() == "version" || it.key() == "art") continue;
        out_ += ',';
        Member(it.key(), *it);
      }
    out_ += ",\n\"art\":[";
    ArtList(doc.root.children, 1);
    out_ += "]}\n";
    Flush(true);
    return sound_;
  }

 private:
  // --- text ---
  bool Flush(bool last) {
    if (!sink_ || (!last && out_.size() < kChunk)) return true;
    if (!out_.empty() && !(*sink_)(out_.data(), out_.size())) stopped_ = true;
    out_.clear();
    return !stopped_;
  }
  void Line(int indent) {
    out_ += '\n';
    out_.append(size_t(indent), ' ');
    if (out_.size() >= kChunk) Flush(false);
  }
  void Int(long long n) {
    char buf[24];
    out_.append(buf, size_t(std::to_chars(buf, buf + sizeof buf, n).ptr - buf));
  }
  // Whole numbers are written as integers, the rest shortest; what the
  // reader refuses (not finite, beyond single precision) is noted, and a
  // number that is not finite is written null, as the reader then names it.
  void Number(double d) {
    if (!std::isfinite(d)) {
      sound_ = false;
      out_ += "null";
      return;
    }
    if (std::fabs(d) > double(std::numeric_limits<float>::max())) sound_ = false;
    char buf[32];
    if (d == std::trunc(d) && std::fabs(d) < 1e15 && !(d == 0 && std::signbit(d))) {
      out_.append(buf, size_t(std::to_chars(buf, buf + sizeof buf, (long long)d).ptr - buf));
      return;
    }
    out_.append(buf, size_t(std::to_chars(buf, buf + sizeof buf, d).ptr - buf));
  }
  void Point(Pt p) {
    out_ += '[';
    Number(p.x);
    out_ += ',';
    Number(p.y);
    out_ += ']';
  }
  void Bool(bool b) { out_ += b ? "true" : "false"; }
  // Names set through the suites need not be UTF-8; what is not is replaced.
  void String(const std::string& s) { out_ += json(s).dump(-1, ' ', false, json::error_handler_t::replace); }
  void Member(const std::string& key, const json& value) {
    String(key);
    out_ += ':';
    out_ += value.dump(-1, ' ', false, json::error_handler_t::replace);
  }
  void Extra(const ExtraKeys& extra) {
    if (extra.empty() || extra.text()->members.empty()) return;
    out_ += ',';
    out_ += extra.text()->members;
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
    char buf[24];
    out_.append(buf, size_t(std::to_chars(buf, buf + sizeof buf, x).ptr - buf));
  }
  // An unknown kind is written as its first component in grey.
  void Color(const MkColor& c) {
    switch (c.kind) {
      case kMkThreeColor:
      case kMkFourColor: {
        const int n = c.kind == kMkThreeColor ? 3 : 4;
        out_ += n == 3 ? R"({"rgb":[)" : R"({"cmyk":[)";
        for (int k = 0; k < n; ++k) {
          if (k) out_ += ',';
          Unit(c.c[k]);
        }
        out_ += "]}";
        break;
      }
      default:
        out_ += R"({"gray":)";
        Unit(c.c[0]);
        out_ += '}';
    }
  }
  void Style(const mkh::Style& s) {
    out_ += R"({"fill":)";
    if (s.fillPaint) Color(s.fill); else out_ += "null";
    out_ += R"(,"stroke":)";
    if (s.strokePaint) Color(s.stroke); else out_ += "null";
    out_ += R"(,"width":)";
    Number(s.width);
    if (!(s.width >= 0)) sound_ = false;
    out_ += R"(,"cap":)";
    Int(s.cap);
    if (s.cap < 0 || s.cap > 2) sound_ = false;
    Extra(s.extra);
    out_ += '}';
  }
  // Colour, selection and smooth marks; `whole` writes the selection false
  // because the mesh object's "selected" already stands for it.
  void VertexState(const Vertex& v, bool whole) {
    out_ += R"(,"color":)";
    Color(v.color);
    out_ += R"(,"selected":)";
    Bool(v.selected && !whole);
    const bool inner = !v.extra.empty() && !v.extra.text()->inner.empty();
    if (v.smoothI || v.smoothJ || inner) {
      out_ += R"(,"smooth":{"i":)";
      Bool(v.smoothI);
      out_ += R"(,"j":)";
      Bool(v.smoothJ);
      if (inner) {
        out_ += ',';
        out_ += v.extra.text()->inner;
      }
      out_ += '}';
    }
    Extra(v.extra);
  }

  // --- art ---
  void ArtList(const std::deque<Art*>& list, int depth) {
    if (depth > kMaxArtDepth + 1) sound_ = false;
    bool first = true;
    for (const Art* art : list) {
      if (!art->alive) continue;
      if (!first) out_ += ',';
      first = false;
      Line(depth);
      ArtObject(*art, depth);
    }
  }

  static bool WhollySelected(const Art& art) {
    if (!art.whole) return false;
    if (art.type == kMesh) return art.mesh.selectedCount == art.mesh.liveCount;
    if (art.type == kPath)
      for (const PathAnchor& a : art.path.anchors)
        if (!a.selected) return false;
    return true;
  }

  static const char* TypeName(int type) {
    switch (type) {
      case kMesh: return "mesh";
      case kPath: return "path";
      case kCompound: return "compound";
      case kRaster: return "raster";
      default: return "group";
    }
  }

  void ArtObject(const Art& art, int depth) {
    Charge(kArtCost);
    out_ += R"({"type":")";
    out_ += TypeName(art.type);
    out_ += '"';
    if (!art.name.empty()) {
      out_ += R"(,"name":)";
      String(art.name);
    }
    const bool whole = WhollySelected(art);
    if (art.type == kMesh || art.type == kPath) {
      if (whole) out_ += R"(,"selected":true)";
    } else {
      out_ += R"(,"selected":)";
      Bool(art.whole);
    }
    if (art.extra.is_object())
      for (auto it = art.extra.begin(); it != art.extra.end(); ++it) {
        if (IsArtKey(art.type, it.key())) continue;
        out_ += ',';
        Member(it.key(), *it);
      }
    switch (art.type) {
      case kMesh: MeshBody(art.mesh, whole, depth); break;
      case kPath: PathBody(art, whole, depth); break;
      case kRaster: RasterBody(art); break;
      default:
        out_ += R"(,"children":[)";
        ArtList(art.children, depth + 1);
        out_ += ']';
        break;
    }
    out_ += '}';
  }

  void MeshBody(const Mesh& m, bool whole, int depth) {
    out_ += R"(,"iSize":)";
    Int(m.iSize);
    out_ += R"(,"jSize":)";
    Int(m.jSize);
    // A mesh without cells (made, not yet given a grid) has no nodes to
    // write; the file cannot hold it.
    const bool grid = m.iSize >= 1 && m.jSize >= 1 && m.iSize <= kMaxGridSide && m.jSize <= kMaxGridSide &&
                      m.nodes.size() == size_t(m.iSize + 1) * size_t(m.jSize + 1);
    if (!grid) {
      sound_ = false;
      out_ += R"(,"nodes":[],"rows":[],"columns":[])";
      return;
    }
    Charge(GridCost(uint64_t(m.iSize), uint64_t(m.jSize)));
    out_ += ',';
    Line(depth + 1);
    out_ += R"("nodes":[)";
    static const Vertex kNone;
    for (int j = 0; j <= m.jSize; ++j) {
      if (j) out_ += ',';
      Line(depth + 2);
      out_ += '[';
      for (int i = 0; i <= m.iSize; ++i) {
        if (i) {
          out_ += ',';
          Line(depth + 3);
        }
        const Vertex& v = m.Alive(m.Node(i, j)) ? m.vertices[m.Node(i, j)] : kNone;
        out_ += R"({"at":)";
        Point(v.at);
        VertexState(v, whole);
        out_ += '}';
      }
      out_ += ']';
    }
    out_ += "],";
    Lines(m, m.rows, "rows", whole, depth);
    out_ += ',';
    Lines(m, m.columns, "columns", whole, depth);
  }

  void Lines(const Mesh& m, const std::vector<std::vector<Piece>>& lines, const char* key, bool whole, int depth) {
    Line(depth + 1);
    out_ += '"';
    out_ += key;
    out_ += R"(":[)";
    for (size_t line = 0; line < lines.size(); ++line) {
      if (line) out_ += ',';
      Line(depth + 2);
      out_ += '[';
      for (size_t k = 0; k < lines[line].size(); ++k) {
        if (k) {
          out_ += ',';
          Line(depth + 3);
        }
        PieceObject(m, lines[line][k], whole);
      }
      out_ += ']';
    }
    out_ += ']';
  }

  void PieceObject(const Mesh& m, const Piece& piece, bool whole) {
    out_ += R"({"out":)";
    Point(piece.out);
    out_ += R"(,"in":)";
    Point(piece.in);
    out_ += R"(,"points":[)";
    bool first = true;
    for (const PieceAnchor& a : piece.points) {
      Charge(kPointCost);
      if (!first) out_ += ',';
      first = false;
      const bool vertex = a.vertex != kNoVertex && m.Alive(a.vertex);
      out_ += R"({"at":)";
      Point(vertex ? m.vertices[a.vertex].at : a.at);
      out_ += R"(,"in":)";
      Point(a.in);
      out_ += R"(,"out":)";
      Point(a.out);
      if (vertex) {
        Charge(kNonNodeVertexCost);
        const Vertex& v = m.vertices[a.vertex];
        out_ += R"(,"vertex":{)";
        // VertexState starts each member with a comma.
        size_t mark = out_.size();
        VertexState(v, whole);
        out_.erase(mark, 1);
        out_ += '}';
      }
      Extra(a.extra);
      out_ += '}';
    }
    out_ += ']';
    Extra(piece.extra);
    out_ += '}';
  }

  void PathBody(const Art& art, bool whole, int depth) {
    out_ += R"(,"closed":)";
    Bool(art.path.closed);
    out_ += R"(,"style":)";
    Style(art.style);
    out_ += R"(,"anchors":[)";
    bool first = true;
    for (const PathAnchor& a : art.path.anchors) {
      Charge(kPathAnchorCost);
      if (!first) out_ += ',';
      first = false;
      Line(depth + 1);
      out_ += R"({"at":)";
      Point(a.at);
      out_ += R"(,"in":)";
      Point(a.in);
      out_ += R"(,"out":)";
      Point(a.out);
      out_ += R"(,"corner":)";
      Bool(a.corner);
      out_ += R"(,"selected":)";
      Bool(a.selected && !whole);
      Extra(a.extra);
      out_ += '}';
    }
    out_ += ']';
  }

  void RasterBody(const Art& art) {
    const Raster& r = art.raster;
    static const char* spaces[] = {"gray", "rgb", "cmyk"};
    out_ += R"(,"width":)";
    Int(r.width);
    out_ += R"(,"height":)";
    Int(r.height);
    out_ += R"(,"space":")";
    out_ += spaces[r.space >= kSpaceGray && r.space <= kSpaceCmyk ? r.space : kSpaceRgb];
    out_ += R"(","alpha":)";
    Bool(r.alpha);
    out_ += R"(,"matrix":[)";
    for (int k = 0; k < 6; ++k) {
      if (k) out_ += ',';
      Number(r.matrix[k]);
    }
    out_ += R"(],"style":)";
    Style(art.style);
    if (r.width < 1 || r.height < 1 || r.width > kMaxRasterSide || r.height > kMaxRasterSide ||
        (long long)r.width * r.height > kMaxRasterPixels ||
        r.pixels.size() != size_t(r.width) * size_t(r.height) * size_t(r.Channels()))
      sound_ = false;
    Charge(r.pixels.size());
    out_ += R"(,"pixels":")";
    Flush(false);
    out_ += Base64Encode(r.pixels.data(), r.pixels.size());
    out_ += '"';
  }

  const Sink* sink_;
  std::string& out_;
  bool sound_ = true, stopped_ = false;
  uint64_t used_ = 0;
};

}  // namespace

bool WriteDocumentText(const Document& doc, const Sink* sink, std::string* whole) {
  std::string buffer;
  Writer w(sink, sink ? &buffer : whole);
  return w.Document(doc);
}

}  // namespace mkh::docfile
