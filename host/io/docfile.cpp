// Reading and writing the document file.
//
// The reader checks every value before it builds anything from it and
// throws a Refusal naming the JSON pointer of the first bad value; the
// document is built into a scratch Document and handed over only when the
// whole file has been read. Sizes are checked before anything is allocated
// from them, so a small file cannot ask for a huge mesh or raster.
#include "docfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>
#include <set>

#include "base64.h"

namespace mkh {
namespace {

using json = nlohmann::json;

// Limits, each far beyond any real document and small enough that a hostile
// file cannot exhaust memory or the stack.
constexpr int kMaxGridSide = 4096;               // cells along I or J: at most 4097^2 = 16.8M nodes
constexpr long long kMaxRasterSide = 1 << 20;    // pixels along u or v
constexpr long long kMaxRasterPixels = 100'000'000;
constexpr int kMaxArtDepth = 256;                // groups inside groups
constexpr int kMaxJsonDepth = 1024;              // any brackets, checked on the raw text
constexpr long long kMaxFileBytes = 1LL << 31;

const char kFormat[] = "meshkneader";
constexpr int kVersion = 1;

struct Refusal {
  std::string message;
};

[[noreturn]] void Refuse(const std::string& where, const std::string& what) {
  throw Refusal{(where.empty() ? std::string("document") : where) + ": " + what};
}

// JSON pointer steps; our keys need no ~0 / ~1 escapes.
std::string At(const std::string& p, const char* key) { return p + "/" + key; }
std::string At(const std::string& p, size_t index) { return p + "/" + std::to_string(index); }

// --- values ----------------------------------------------------------------

const json& Object(const json& v, const std::string& p) {
  if (!v.is_object()) Refuse(p, "expected an object");
  return v;
}

const json& Array(const json& v, const std::string& p) {
  if (!v.is_array()) Refuse(p, "expected an array");
  return v;
}

const json* Find(const json& obj, const char* key) {
  auto it = obj.find(key);
  return it == obj.end() ? nullptr : &*it;
}

const json& Need(const json& obj, const std::string& p, const char* key) {
  const json* v = Find(obj, key);
  if (!v) Refuse(At(p, key), "missing");
  return *v;
}

// Finite and within single precision, since the boundary is float.
double Number(const json& v, const std::string& p) {
  if (!v.is_number()) Refuse(p, "expected a number");
  double d = v.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<float>::max()))
    Refuse(p, "expected a finite number within single precision");
  return d;
}

long long Integer(const json& v, const std::string& p, long long lo, long long hi) {
  bool ok = v.is_number_integer();
  long long n = 0;
  if (ok && v.is_number_unsigned()) {
    uint64_t u = v.get<uint64_t>();
    ok = u <= uint64_t(hi);
    n = ok ? (long long)u : 0;
  } else if (ok) {
    n = v.get<int64_t>();
  }
  if (!ok || n < lo || n > hi)
    Refuse(p, "expected an integer from " + std::to_string(lo) + " to " + std::to_string(hi));
  return n;
}

bool Bool(const json& v, const std::string& p) {
  if (!v.is_boolean()) Refuse(p, "expected true or false");
  return v.get<bool>();
}

bool OptionalBool(const json& obj, const std::string& p, const char* key, bool otherwise) {
  const json* v = Find(obj, key);
  return v ? Bool(*v, At(p, key)) : otherwise;
}

std::string String(const json& v, const std::string& p) {
  if (!v.is_string()) Refuse(p, "expected a string");
  return v.get<std::string>();
}

Pt Point(const json& v, const std::string& p) {
  if (!v.is_array() || v.size() != 2) Refuse(p, "expected a point [x, y]");
  return {Number(v[0], At(p, size_t(0))), Number(v[1], At(p, size_t(1)))};
}

float Component(const json& v, const std::string& p) {
  if (!v.is_number()) Refuse(p, "expected a number from 0 to 1");
  double d = v.get<double>();
  if (!(d >= 0 && d <= 1)) Refuse(p, "expected a number from 0 to 1");
  return float(d);
}

MkColor Color(const json& v, const std::string& p) {
  static const char kExpected[] = R"(expected {"gray": g}, {"rgb": [r, g, b]} or {"cmyk": [c, m, y, k]})";
  if (!v.is_object() || v.size() != 1) Refuse(p, kExpected);
  MkColor c{};
  if (const json* g = Find(v, "gray")) {
    c.kind = kMkGrayColor;
    c.c[0] = Component(*g, At(p, "gray"));
    return c;
  }
  const char* key = Find(v, "rgb") ? "rgb" : Find(v, "cmyk") ? "cmyk" : nullptr;
  if (!key) Refuse(p, kExpected);
  size_t n = key[0] == 'r' ? 3 : 4;
  const json& list = v[key];
  std::string q = At(p, key);
  if (!list.is_array() || list.size() != n) Refuse(q, "expected " + std::to_string(n) + " components");
  c.kind = n == 3 ? kMkThreeColor : kMkFourColor;
  for (size_t k = 0; k < n; ++k) c.c[k] = Component(list[k], At(q, k));
  return c;
}

// A colour or null (unpainted).
void Paint(const json& v, const std::string& p, bool* paint, MkColor* color) {
  *paint = !v.is_null();
  if (*paint) *color = Color(v, p);
}

Style ReadStyle(const json& v, const std::string& p) {
  Object(v, p);
  Style s;
  Paint(Need(v, p, "fill"), At(p, "fill"), &s.fillPaint, &s.fill);
  Paint(Need(v, p, "stroke"), At(p, "stroke"), &s.strokePaint, &s.stroke);
  s.width = Number(Need(v, p, "width"), At(p, "width"));
  if (s.width < 0) Refuse(At(p, "width"), "expected a width >= 0");
  s.cap = int(Integer(Need(v, p, "cap"), At(p, "cap"), 0, 2));
  return s;
}

// --- art ---------------------------------------------------------------------

// The keys each art type reads; all others are kept in Art::extra.
const std::set<std::string>& KnownKeys(int type) {
  static const std::set<std::string> mesh = {"type", "name", "selected", "iSize", "jSize", "nodes", "rows", "columns"};
  static const std::set<std::string> path = {"type", "name", "selected", "closed", "anchors", "style"};
  static const std::set<std::string> group = {"type", "name", "selected", "children"};
  static const std::set<std::string> raster = {"type",   "name",  "selected", "width",  "height",
                                               "space",  "alpha", "matrix",   "pixels", "style"};
  switch (type) {
    case kMesh: return mesh;
    case kPath: return path;
    case kRaster: return raster;
    default: return group;
  }
}

int ArtType(const json& v, const std::string& p) {
  std::string t = String(v, p);
  if (t == "mesh") return kMesh;
  if (t == "path") return kPath;
  if (t == "group") return kGroup;
  if (t == "compound") return kCompound;
  if (t == "raster") return kRaster;
  Refuse(p, "unknown art type \"" + t + "\"; expected mesh, path, group, compound or raster");
}

// A list of `outer` lists of `inner` entries each: nodes[j][i], rows[j][i], columns[i][j].
void CheckGrid(const json& v, const std::string& p, size_t outer, size_t inner, const char* outerName,
               const char* innerName) {
  std::string expected = "expected " + std::to_string(outer) + " " + outerName + " of " + std::to_string(inner) +
                         " " + innerName;
  if (!v.is_array() || v.size() != outer) Refuse(p, expected);
  for (size_t k = 0; k < outer; ++k)
    if (!v[k].is_array() || v[k].size() != inner) Refuse(At(p, k), expected);
}

// Colour, selection and smooth marks of a node or a non-node vertex.
void ReadVertexState(const json& v, const std::string& p, Vertex* out) {
  out->color = Color(Need(v, p, "color"), At(p, "color"));
  out->selected = OptionalBool(v, p, "selected", false);
  if (const json* s = Find(v, "smooth")) {
    std::string q = At(p, "smooth");
    Object(*s, q);
    out->smoothI = OptionalBool(*s, q, "i", false);
    out->smoothJ = OptionalBool(*s, q, "j", false);
  }
}

void ReadPiece(const json& v, const std::string& p, Mesh* m, Piece* piece) {
  Object(v, p);
  piece->out = Point(Need(v, p, "out"), At(p, "out"));
  piece->in = Point(Need(v, p, "in"), At(p, "in"));
  const json* points = Find(v, "points");
  if (!points) return;
  std::string q = At(p, "points");
  Array(*points, q);
  piece->points.reserve(points->size());
  for (size_t k = 0; k < points->size(); ++k) {
    const json& a = (*points)[k];
    std::string r = At(q, k);
    Object(a, r);
    PieceAnchor anchor;
    anchor.at = Point(Need(a, r, "at"), At(r, "at"));
    anchor.in = Point(Need(a, r, "in"), At(r, "in"));
    anchor.out = Point(Need(a, r, "out"), At(r, "out"));
    if (const json* vertex = Find(a, "vertex")) {
      std::string s = At(r, "vertex");
      Object(*vertex, s);
      Vertex state;
      ReadVertexState(*vertex, s, &state);
      anchor.vertex = m->NewVertex(false);
      Vertex& made = m->vertices[anchor.vertex];
      made.at = anchor.at;
      made.color = state.color;
      made.selected = state.selected;
      made.smoothI = state.smoothI;
      made.smoothJ = state.smoothJ;
    }
    piece->points.push_back(anchor);
  }
}

void ReadMesh(const json& v, const std::string& p, Mesh* m) {
  int I = int(Integer(Need(v, p, "iSize"), At(p, "iSize"), 1, kMaxGridSide));
  int J = int(Integer(Need(v, p, "jSize"), At(p, "jSize"), 1, kMaxGridSide));
  const json& nodes = Need(v, p, "nodes");
  const json& rows = Need(v, p, "rows");
  const json& columns = Need(v, p, "columns");
  CheckGrid(nodes, At(p, "nodes"), size_t(J) + 1, size_t(I) + 1, "rows", "nodes");
  CheckGrid(rows, At(p, "rows"), size_t(J) + 1, size_t(I), "rows", "pieces");
  CheckGrid(columns, At(p, "columns"), size_t(I) + 1, size_t(J), "columns", "pieces");

  m->iSize = I;
  m->jSize = J;
  m->nodes.assign(size_t(I + 1) * size_t(J + 1), kNoVertex);
  m->vertices.reserve(m->nodes.size() + 1);
  for (int j = 0; j <= J; ++j) {
    for (int i = 0; i <= I; ++i) {
      std::string q = At(At(At(p, "nodes"), size_t(j)), size_t(i));
      const json& node = Object(nodes[j][i], q);
      Vertex state;
      Pt at = Point(Need(node, q, "at"), At(q, "at"));
      ReadVertexState(node, q, &state);
      VertexId id = m->NewVertex(true);
      m->nodes[size_t(j) * (I + 1) + i] = id;
      Vertex& made = m->vertices[id];
      made.i = i;
      made.j = j;
      made.at = at;
      made.color = state.color;
      made.selected = state.selected;
      made.smoothI = state.smoothI;
      made.smoothJ = state.smoothJ;
    }
  }
  m->rows.assign(size_t(J) + 1, std::vector<Piece>(size_t(I)));
  for (int j = 0; j <= J; ++j)
    for (int i = 0; i < I; ++i)
      ReadPiece(rows[j][i], At(At(At(p, "rows"), size_t(j)), size_t(i)), m, &m->rows[j][i]);
  m->columns.assign(size_t(I) + 1, std::vector<Piece>(size_t(J)));
  for (int i = 0; i <= I; ++i)
    for (int j = 0; j < J; ++j)
      ReadPiece(columns[i][j], At(At(At(p, "columns"), size_t(i)), size_t(j)), m, &m->columns[i][j]);
  m->Reindex();
  std::string wrong = m->Validate();
  if (!wrong.empty()) Refuse(p, "inconsistent mesh: " + wrong);
}

void ReadPath(const json& v, const std::string& p, Art* art) {
  art->path.closed = Bool(Need(v, p, "closed"), At(p, "closed"));
  std::string q = At(p, "anchors");
  const json& anchors = Array(Need(v, p, "anchors"), q);
  art->path.anchors.reserve(anchors.size());
  for (size_t k = 0; k < anchors.size(); ++k) {
    std::string r = At(q, k);
    const json& a = Object(anchors[k], r);
    PathAnchor anchor;
    anchor.at = Point(Need(a, r, "at"), At(r, "at"));
    anchor.in = Point(Need(a, r, "in"), At(r, "in"));
    anchor.out = Point(Need(a, r, "out"), At(r, "out"));
    anchor.corner = OptionalBool(a, r, "corner", true);
    anchor.selected = OptionalBool(a, r, "selected", false);
    art->path.anchors.push_back(anchor);
  }
  if (const json* style = Find(v, "style")) art->style = ReadStyle(*style, At(p, "style"));
}

void ReadRaster(const json& v, const std::string& p, Art* art) {
  Raster& r = art->raster;
  r.width = int(Integer(Need(v, p, "width"), At(p, "width"), 1, kMaxRasterSide));
  r.height = int(Integer(Need(v, p, "height"), At(p, "height"), 1, kMaxRasterSide));
  if ((long long)r.width * r.height > kMaxRasterPixels)
    Refuse(p, "more than " + std::to_string(kMaxRasterPixels) + " pixels");
  std::string space = String(Need(v, p, "space"), At(p, "space"));
  if (space == "gray") {
    r.space = kSpaceGray;
  } else if (space == "rgb") {
    r.space = kSpaceRgb;
  } else if (space == "cmyk") {
    r.space = kSpaceCmyk;
  } else {
    Refuse(At(p, "space"), "expected \"gray\", \"rgb\" or \"cmyk\"");
  }
  r.alpha = Bool(Need(v, p, "alpha"), At(p, "alpha"));
  std::string q = At(p, "matrix");
  const json& matrix = Need(v, p, "matrix");
  if (!matrix.is_array() || matrix.size() != 6) Refuse(q, "expected 6 numbers [a, b, c, d, tx, ty]");
  for (size_t k = 0; k < 6; ++k) r.matrix[k] = Number(matrix[k], At(q, k));

  std::string pixelsAt = At(p, "pixels");
  std::string text = String(Need(v, p, "pixels"), pixelsAt);
  size_t expected = size_t(r.width) * size_t(r.height) * size_t(r.Channels());
  std::string sizes = std::to_string(expected) + " bytes (" + std::to_string(r.width) + " x " +
                      std::to_string(r.height) + " x " + std::to_string(r.Channels()) + ")";
  // Compare sizes first so a wrong length allocates nothing.
  if (text.size() % 4 == 0 && Base64DecodedSize(text) != expected)
    Refuse(pixelsAt, "expected " + sizes + ", found " + std::to_string(Base64DecodedSize(text)));
  size_t bad = 0;
  if (!Base64Decode(text, &r.pixels, &bad)) Refuse(pixelsAt, "bad base64 at character " + std::to_string(bad));
  if (r.pixels.size() != expected)
    Refuse(pixelsAt, "expected " + sizes + ", found " + std::to_string(r.pixels.size()));
  if (const json* style = Find(v, "style")) art->style = ReadStyle(*style, At(p, "style"));
}

class Reader {
 public:
  explicit Reader(Document* doc) : doc_(doc) {}

  void ReadList(const json& list, const std::string& p, Art* parent, int depth) {
    Array(list, p);
    for (size_t k = 0; k < list.size(); ++k) ReadArt(list[k], At(p, k), parent, depth);
  }

 private:
  void ReadArt(const json& v, const std::string& p, Art* parent, int depth) {
    Object(v, p);
    int type = ArtType(Need(v, p, "type"), At(p, "type"));
    if (parent && parent->type == kCompound && type != kPath) Refuse(At(p, "type"), "a compound path holds paths only");
    Art* art = doc_->Append(parent, type);
    if (const json* name = Find(v, "name")) art->name = String(*name, At(p, "name"));
    bool selected = OptionalBool(v, p, "selected", false);
    switch (type) {
      case kMesh: ReadMesh(v, p, &art->mesh); break;
      case kPath: ReadPath(v, p, art); break;
      case kRaster: ReadRaster(v, p, art); break;
      default:
        if (const json* children = Find(v, "children")) {
          if (depth + 1 > kMaxArtDepth)
            Refuse(At(p, "children"), "art nested deeper than " + std::to_string(kMaxArtDepth) + " levels");
          ReadList(*children, At(p, "children"), art, depth + 1);
        }
        break;
    }
    // On a mesh or path, "selected" stands for all of its points; a group's
    // children carry their own state.
    if (selected && (type == kMesh || type == kPath)) {
      doc_->SetSelected(*art, true);
    } else {
      art->whole = selected;
    }
    const auto& known = KnownKeys(type);
    for (auto it = v.begin(); it != v.end(); ++it)
      if (!known.count(it.key())) art->extra[it.key()] = it.value();
  }

  Document* doc_;
};

// Brackets nested deeper than kMaxJsonDepth, found on the raw text so that no
// parser ever recurses that deep; "" when the text is fine.
std::string CheckNesting(const std::string& text) {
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

// nlohmann's message without its "[json.exception.parse_error.101] " tag.
std::string ParseMessage(const std::exception& e) {
  std::string m = e.what();
  size_t tag = m.find("] ");
  return m.rfind("[json.exception.", 0) == 0 && tag != std::string::npos ? m.substr(tag + 2) : m;
}

void ReadDocument(const json& top, Document* doc) {
  Object(top, "");
  const json& format = Need(top, "", "format");
  if (!format.is_string() || format.get<std::string>() != kFormat)
    Refuse("/format", std::string("expected \"") + kFormat + "\"");
  const json& version = Need(top, "", "version");
  if (!version.is_number_integer() || version.get<int64_t>() != kVersion)
    Refuse("/version", "unsupported version " + version.dump() + "; expected " + std::to_string(kVersion));
  Reader(doc).ReadList(Need(top, "", "art"), "/art", nullptr, 0);
  for (auto it = top.begin(); it != top.end(); ++it)
    if (it.key() != "format" && it.key() != "version" && it.key() != "art") doc->extra[it.key()] = it.value();
}

// Hands the art of a freshly read document to doc; the former art is
// disposed, never freed, so stale handles still answer "gone".
void Adopt(Document* doc, Document* read) {
  const auto former = doc->root.children;
  for (Art* art : former) doc->Dispose(art);
  doc->root.children = read->root.children;
  for (auto& art : read->pool) doc->pool.push_back(std::move(art));
  read->pool.clear();
  read->root.children.clear();
  doc->extra = std::move(read->extra);
}

// --- writing -----------------------------------------------------------------

// A single precision value as the shortest decimal that reads back to it, so
// 0.1f is written 0.1 and not 0.10000000149011612.
json Real(float f) {
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, f);
  double d = 0;
  std::from_chars(buf, res.ptr, d);
  return d;
}

json ToJson(Pt p) { return json::array({p.x, p.y}); }

// Values are clamped to 0 .. 1 so that whatever an operation left behind
// reads back; an unknown kind is written as its first component in grey.
json ToJson(const MkColor& c) {
  auto unit = [](float x) { return Real(std::isfinite(x) ? std::fmin(std::fmax(x, 0.0f), 1.0f) : 0.0f); };
  switch (c.kind) {
    case kMkThreeColor: return {{"rgb", json::array({unit(c.c[0]), unit(c.c[1]), unit(c.c[2])})}};
    case kMkFourColor: return {{"cmyk", json::array({unit(c.c[0]), unit(c.c[1]), unit(c.c[2]), unit(c.c[3])})}};
    default: return {{"gray", unit(c.c[0])}};
  }
}

json ToJson(const Style& s) {
  return {{"fill", s.fillPaint ? ToJson(s.fill) : json(nullptr)},
          {"stroke", s.strokePaint ? ToJson(s.stroke) : json(nullptr)},
          {"width", s.width},
          {"cap", s.cap}};
}

// Colour, selection and smooth marks; `whole` writes the selection false
// because the mesh object's "selected" already stands for it.
void WriteVertexState(const Vertex& v, bool whole, json* out) {
  (*out)["color"] = ToJson(v.color);
  (*out)["selected"] = v.selected && !whole;
  if (v.smoothI || v.smoothJ) (*out)["smooth"] = {{"i", v.smoothI}, {"j", v.smoothJ}};
}

json ToJson(const Mesh& m, const Piece& piece, bool whole) {
  json points = json::array();
  for (const PieceAnchor& a : piece.points) {
    bool vertex = a.vertex != kNoVertex && m.Alive(a.vertex);
    json point = {{"at", ToJson(vertex ? m.vertices[a.vertex].at : a.at)}, {"in", ToJson(a.in)}, {"out", ToJson(a.out)}};
    if (vertex) WriteVertexState(m.vertices[a.vertex], whole, &point["vertex"]);
    points.push_back(std::move(point));
  }
  return {{"out", ToJson(piece.out)}, {"in", ToJson(piece.in)}, {"points", std::move(points)}};
}

bool WhollySelected(const Art& art) {
  if (!art.whole) return false;
  if (art.type == kMesh) return art.mesh.selectedCount == art.mesh.liveCount;
  if (art.type == kPath)
    for (const PathAnchor& a : art.path.anchors)
      if (!a.selected) return false;
  return true;
}

void WriteMesh(const Mesh& m, bool whole, json* out) {
  (*out)["iSize"] = m.iSize;
  (*out)["jSize"] = m.jSize;
  json nodes = json::array();
  // A mesh without cells (made, not yet given a grid) has no nodes to write;
  // the file cannot hold it and the save refuses it when reading it back.
  bool grid = m.iSize >= 1 && m.jSize >= 1 && m.nodes.size() == size_t(m.iSize + 1) * size_t(m.jSize + 1);
  for (int j = 0; grid && j <= m.jSize; ++j) {
    json row = json::array();
    for (int i = 0; i <= m.iSize; ++i) {
      static const Vertex kNone;
      const Vertex& v = m.Alive(m.Node(i, j)) ? m.vertices[m.Node(i, j)] : kNone;
      json node = {{"at", ToJson(v.at)}};
      WriteVertexState(v, whole, &node);
      row.push_back(std::move(node));
    }
    nodes.push_back(std::move(row));
  }
  (*out)["nodes"] = std::move(nodes);
  for (const auto& [key, lines] : {std::make_pair("rows", &m.rows), std::make_pair("columns", &m.columns)}) {
    json all = json::array();
    for (const auto& line : *lines) {
      json pieces = json::array();
      for (const Piece& piece : line) pieces.push_back(ToJson(m, piece, whole));
      all.push_back(std::move(pieces));
    }
    (*out)[key] = std::move(all);
  }
}

const char* TypeName(int type) {
  switch (type) {
    case kMesh: return "mesh";
    case kPath: return "path";
    case kCompound: return "compound";
    case kRaster: return "raster";
    default: return "group";
  }
}

json ArtToJson(const Art& art) {
  json out = art.extra.is_object() ? art.extra : json::object();
  out["type"] = TypeName(art.type);
  if (!art.name.empty()) out["name"] = art.name;
  bool whole = WhollySelected(art);
  switch (art.type) {
    case kMesh:
      WriteMesh(art.mesh, whole, &out);
      if (whole) out["selected"] = true;
      break;
    case kPath: {
      json anchors = json::array();
      for (const PathAnchor& a : art.path.anchors)
        anchors.push_back({{"at", ToJson(a.at)},
                           {"in", ToJson(a.in)},
                           {"out", ToJson(a.out)},
                           {"corner", a.corner},
                           {"selected", a.selected && !whole}});
      out["closed"] = art.path.closed;
      out["anchors"] = std::move(anchors);
      out["style"] = ToJson(art.style);
      if (whole) out["selected"] = true;
      break;
    }
    case kRaster: {
      const Raster& r = art.raster;
      static const char* spaces[] = {"gray", "rgb", "cmyk"};
      out["width"] = r.width;
      out["height"] = r.height;
      out["space"] = spaces[r.space >= kSpaceGray && r.space <= kSpaceCmyk ? r.space : kSpaceRgb];
      out["alpha"] = r.alpha;
      out["matrix"] = json::array();
      for (double x : r.matrix) out["matrix"].push_back(x);
      out["pixels"] = Base64Encode(r.pixels.data(), r.pixels.size());
      out["style"] = ToJson(art.style);
      out["selected"] = art.whole;
      break;
    }
    default: {
      json children = json::array();
      for (const Art* child : art.children)
        if (child->alive) children.push_back(ArtToJson(*child));
      out["children"] = std::move(children);
      out["selected"] = art.whole;
      break;
    }
  }
  return out;
}

json ToJson(const Document& doc) {
  json out = doc.extra.is_object() ? doc.extra : json::object();
  out["format"] = kFormat;
  out["version"] = kVersion;
  json art = json::array();
  for (const Art* a : doc.root.children)
    if (a->alive) art.push_back(ArtToJson(*a));
  out["art"] = std::move(art);
  return out;
}

// --- files -------------------------------------------------------------------

std::string Errno(const std::string& what) { return what + ": " + std::strerror(errno); }

bool ReadFile(const std::string& path, std::string* text, std::string* error) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return *error = Errno("cannot open " + path), false;
  struct stat st;
  bool ok = ::fstat(fd, &st) == 0;
  if (ok && !S_ISREG(st.st_mode)) {
    *error = "cannot read " + path + ": not a regular file";
    ::close(fd);
    return false;
  }
  if (ok && st.st_size > kMaxFileBytes) {
    *error = "cannot read " + path + ": larger than " + std::to_string(kMaxFileBytes) + " bytes";
    ::close(fd);
    return false;
  }
  text->clear();
  char buf[1 << 16];
  while (ok) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    text->append(buf, size_t(n));
  }
  if (!ok) *error = Errno("cannot read " + path);
  ::close(fd);
  return ok;
}

bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}

// Temporary file next to the target, flushed, then renamed over it: readers
// see the old file or the new one, never a part.
bool WriteAtomically(const std::string& path, const std::string& text, std::string* error) {
  size_t slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  if (base.empty()) return *error = "cannot save " + path + ": not a file name", false;
  std::string temp = (folder == "/" ? "" : folder) + "/." + base + ".tmp-XXXXXX";
  int fd = ::mkstemp(temp.data());
  if (fd < 0) return *error = Errno("cannot save " + path + ": cannot create a file in " + folder), false;
  // Keep the permissions of the file being replaced; a new file gets rw-r--r--.
  struct stat st;
  mode_t mode = ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? (st.st_mode & 07777) : 0644;
  bool ok = ::fchmod(fd, mode) == 0 && WriteAll(fd, text) && ::fsync(fd) == 0;
  std::string failure = ok ? "" : Errno("cannot save " + path + ": writing " + temp);
  if (::close(fd) != 0 && ok) ok = false, failure = Errno("cannot save " + path + ": writing " + temp);
  if (ok && ::rename(temp.c_str(), path.c_str()) != 0) ok = false, failure = Errno("cannot save " + path);
  if (!ok) {
    ::unlink(temp.c_str());
    *error = failure;
    return false;
  }
  int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);  // makes the rename itself durable; a failure here loses nothing
    ::close(dir);
  }
  return true;
}

}  // namespace

bool ParseDocument(const std::string& text, Document* doc, std::string* error) {
  try {
    std::string nesting = CheckNesting(text);
    if (!nesting.empty()) return *error = nesting, false;
    json top;
    try {
      top = json::parse(text);
    } catch (const json::parse_error& e) {
      return *error = "not JSON: " + ParseMessage(e), false;
    } catch (const json::exception& e) {
      return *error = "not accepted: " + ParseMessage(e), false;
    }
    Document read;
    ReadDocument(top, &read);
    Adopt(doc, &read);
    return true;
  } catch (const Refusal& r) {
    *error = r.message;
  } catch (const std::bad_alloc&) {
    *error = "out of memory while reading the document";
  } catch (const std::exception& e) {
    *error = std::string("cannot read the document: ") + e.what();
  }
  return false;
}

bool LoadDocument(const std::string& path, Document* doc, std::string* error) {
  std::string text, why;
  if (!ReadFile(path, &text, error)) return false;
  if (!ParseDocument(text, doc, &why)) return *error = path + ": " + why, false;
  return true;
}

std::string DocumentToJson(const Document& doc) {
  // Names set through the suites need not be UTF-8; replace what is not.
  return ToJson(doc).dump(1, ' ', false, json::error_handler_t::replace);
}

bool SavedText(const Document& doc, std::string* text, std::string* error) {
  std::string why;
  try {
    *text = DocumentToJson(doc);
    Document check;
    if (!ParseDocument(*text, &check, &why)) return *error = "the document would not read back: " + why, false;
  } catch (const std::exception& e) {
    return *error = e.what(), false;
  }
  return true;
}

bool SaveDocument(const Document& doc, const std::string& path, std::string* error) {
  std::string text, why;
  if (!SavedText(doc, &text, &why)) return *error = "cannot save " + path + ": " + why, false;
  return WriteAtomically(path, text, error);
}

}  // namespace mkh
