// SVG export; see svg_export.h.
#include "svg_export.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include "atomic_file.h"
#include "base64.h"

namespace mkh {

namespace {

std::string Num(double x) {
  if (std::abs(x) < 1e-12) return "0";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.9g", x);
  return buf;
}

// A document point in SVG coordinates.
std::string At(Pt p) { return Num(p.x) + "," + Num(-p.y); }
std::string Rel(Pt p, Pt from) { return Num(p.x - from.x) + "," + Num(-(p.y - from.y)); }

std::string Hex(const Rgb& c) {
  auto byte = [](double v) { return int(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b));
  return buf;
}

std::string Paint(bool on, const MkColor& c) { return on ? Hex(ToRgb(c)) : "none"; }

// One cubic as a relative "c" from its start.
std::string RelCurve(const Cubic& c) {
  return "c " + Rel(c.p[1], c.p[0]) + " " + Rel(c.p[2], c.p[0]) + " " + Rel(c.p[3], c.p[0]);
}

Cubic Reversed(const Cubic& c) { return Cubic{{c.p[3], c.p[2], c.p[1], c.p[0]}}; }

class Writer {
 public:
  std::ostringstream out;

  void Art(const mkh::Art& art, int depth);

 private:
  int meshes_ = 0;

  void Indent(int depth) { out << std::string(size_t(depth) * 2, ' '); }
  void Mesh(const mkh::Mesh& mesh, int depth);
  void MeshGradient(const mkh::Mesh& mesh, const std::string& id, int depth);
  void Raster(const mkh::Raster& raster, int depth);
};

// --- paths -------------------------------------------------------------------

std::string PathData(const Path& path) {
  if (path.anchors.empty()) return "";
  std::string d = "M " + At(path.anchors[0].at);
  size_t n = path.anchors.size();
  for (size_t k = 0; k + 1 < n + (path.closed ? 1 : 0); ++k) {
    const PathAnchor &a = path.anchors[k], &b = path.anchors[(k + 1) % n];
    d += " C " + At(a.out) + " " + At(b.in) + " " + At(b.at);
  }
  if (path.closed) d += " Z";
  return d;
}

void CompoundData(const mkh::Art& art, std::string* d, const Style** style) {
  for (const mkh::Art* child : art.children) {
    if (!child->alive) continue;
    if (child->type == kPath) {
      if (!*style) *style = &child->style;
      std::string one = PathData(child->path);
      if (!one.empty()) *d += (d->empty() ? "" : " ") + one;
    } else if (child->type == kCompound || child->type == kGroup) {
      CompoundData(*child, d, style);
    }
  }
}

std::string StyleAttribute(const Style& s, bool evenOdd) {
  static const char* kCaps[] = {"butt", "round", "square"};
  std::string a = "fill:" + Paint(s.fillPaint, s.fill);
  if (evenOdd) a += ";fill-rule:evenodd";
  a += ";stroke:" + Paint(s.strokePaint, s.stroke);
  if (s.strokePaint)
    a += ";stroke-width:" + Num(s.width) + ";stroke-linecap:" + kCaps[std::clamp(s.cap, 0, 2)] +
         ";stroke-linejoin:miter";
  return a;
}

// --- meshes ------------------------------------------------------------------

std::vector<double> PieceCutsOf(const mkh::Mesh& mesh, Axis axis, int line, int piece) {
  int n = int(mesh.PieceOf(axis, line, piece).points.size()) + 1;
  std::vector<double> cuts;
  for (int k = 0; k <= n; ++k) cuts.push_back(double(k) / n);
  return cuts;
}

// The outline of a mesh: the bottom row, the right column up, the top row
// back and the left column down.
std::string OutlineData(const mkh::Mesh& mesh) {
  std::string d = "M " + At(mesh.vertices[mesh.Node(0, 0)].at);
  auto run = [&](Axis axis, int line, int piece, bool backwards) {
    std::vector<Pt> c = mesh.PieceControls(axis, line, piece);
    if (backwards) std::reverse(c.begin(), c.end());
    for (size_t k = 0; k + 3 < c.size(); k += 3) d += " C " + At(c[k + 1]) + " " + At(c[k + 2]) + " " + At(c[k + 3]);
  };
  for (int i = 0; i < mesh.iSize; ++i) run(kAxisI, 0, i, false);
  for (int j = 0; j < mesh.jSize; ++j) run(kAxisJ, mesh.iSize, j, false);
  for (int i = mesh.iSize - 1; i >= 0; --i) run(kAxisI, mesh.jSize, i, true);
  for (int j = mesh.jSize - 1; j >= 0; --j) run(kAxisJ, 0, j, true);
  return d + " Z";
}

void Writer::MeshGradient(const mkh::Mesh& mesh, const std::string& id, int depth) {
  // The cuts of every cell column (from all row pieces over it) and cell row.
  std::vector<std::vector<double>> us(size_t(mesh.iSize)), vs(size_t(mesh.jSize));
  for (int i = 0; i < mesh.iSize; ++i)
    for (int j = 0; j <= mesh.jSize; ++j) us[i] = MergeCuts(us[i], PieceCutsOf(mesh, kAxisI, j, i));
  for (int j = 0; j < mesh.jSize; ++j)
    for (int i = 0; i <= mesh.iSize; ++i) vs[j] = MergeCuts(vs[j], PieceCutsOf(mesh, kAxisJ, i, j));
  std::vector<size_t> column0(size_t(mesh.iSize) + 1, 0), row0(size_t(mesh.jSize) + 1, 0);
  for (int i = 0; i < mesh.iSize; ++i) column0[i + 1] = column0[i] + us[i].size() - 1;
  for (int j = 0; j < mesh.jSize; ++j) row0[j + 1] = row0[j] + vs[j].size() - 1;
  size_t columns = column0.back(), rows = row0.back();

  // grid[b][a]: sub-patch a along u, b along v over the whole mesh.
  std::vector<SubPatch> grid(columns * rows);
  for (int j = 0; j < mesh.jSize; ++j)
    for (int i = 0; i < mesh.iSize; ++i) {
      CoonsCell cell(mesh, i, j);
      size_t k = 0, nu = us[i].size() - 1;
      CellSubPatches(cell, us[i], vs[j], [&](const SubPatch& s) {
        grid[(row0[j] + k / nu) * columns + column0[i] + k % nu] = s;
        ++k;
      });
    }

  const SubPatch& first = grid[(rows - 1) * columns];
  Indent(depth);
  out << "<meshgradient id=\"" << id << "\" gradientUnits=\"userSpaceOnUse\" x=\"" << Num(first.north.p[0].x)
      << "\" y=\"" << Num(-first.north.p[0].y) << "\">\n";
  auto stop = [&](const Cubic& side, const Rgb* color) {
    Indent(depth + 3);
    out << "<stop path=\"" << RelCurve(side) << "\"";
    if (color) out << " style=\"stop-color:" << Hex(*color) << ";stop-opacity:1\"";
    out << "/>\n";
  };
  // SVG rows run down (v falling), patches right (u rising). A patch's sides
  // go clockwise on the page from its upper-left corner: top, right, bottom,
  // left; each stop colours the corner its side starts from, and only the
  // corners no earlier patch has given.
  for (size_t r = 0; r < rows; ++r) {
    Indent(depth + 1);
    out << "<meshrow>\n";
    for (size_t c = 0; c < columns; ++c) {
      const SubPatch& p = grid[(rows - 1 - r) * columns + c];
      Indent(depth + 2);
      out << "<meshpatch>\n";
      if (r == 0) stop(p.north, c == 0 ? &p.c01 : nullptr);
      stop(Reversed(p.east), r == 0 ? &p.c11 : nullptr);
      stop(Reversed(p.south), &p.c10);
      if (c == 0) stop(p.west, &p.c00);
      Indent(depth + 2);
      out << "</meshpatch>\n";
    }
    Indent(depth + 1);
    out << "</meshrow>\n";
  }
  Indent(depth);
  out << "</meshgradient>\n";
}

void Writer::Mesh(const mkh::Mesh& mesh, int depth) {
  if (mesh.iSize <= 0 || mesh.jSize <= 0) return;
  std::string id = "mesh" + std::to_string(++meshes_);
  Indent(depth);
  out << "<defs>\n";
  MeshGradient(mesh, id + "-gradient", depth + 1);
  Indent(depth);
  out << "</defs>\n";
  Indent(depth);
  out << "<path id=\"" << id << "\" d=\"" << OutlineData(mesh) << "\" style=\"fill:url(#" << id
      << "-gradient);stroke:none\"/>\n";
}

// --- rasters -----------------------------------------------------------------

cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

void Writer::Raster(const mkh::Raster& r, int depth) {
  if (r.width <= 0 || r.height <= 0) return;
  cairo_surface_t* image = RasterImage(r);
  std::string png;
  if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS) cairo_surface_write_to_png_stream(image, AppendBytes, &png);
  cairo_surface_destroy(image);
  if (png.empty()) return;
  // Image space (x right, y down) -> pixel space (x, -y) -> document (matrix)
  // -> SVG (x, -y).
  const double* m = r.matrix;
  Indent(depth);
  out << "<image width=\"" << r.width << "\" height=\"" << r.height << "\" preserveAspectRatio=\"none\" transform=\"matrix("
      << Num(m[0]) << "," << Num(-m[1]) << "," << Num(-m[2]) << "," << Num(m[3]) << "," << Num(m[4]) << ","
      << Num(-m[5]) << ")\" xlink:href=\"data:image/png;base64," << Base64Encode(reinterpret_cast<const uint8_t*>(png.data()), png.size()) << "\"/>\n";
}

void Writer::Art(const mkh::Art& art, int depth) {
  if (!art.alive) return;
  switch (art.type) {
    case kGroup:
      Indent(depth);
      out << "<g>\n";
      // SVG paints later elements on top; children are listed front first.
      for (auto it = art.children.rbegin(); it != art.children.rend(); ++it) Art(**it, depth + 1);
      Indent(depth);
      out << "</g>\n";
      break;
    case kPath:
      if (art.path.anchors.empty()) break;
      Indent(depth);
      out << "<path d=\"" << PathData(art.path) << "\" style=\"" << StyleAttribute(art.style, false) << "\"/>\n";
      break;
    case kCompound: {
      std::string d;
      const Style* style = nullptr;
      CompoundData(art, &d, &style);
      if (d.empty()) break;
      Indent(depth);
      out << "<path d=\"" << d << "\" style=\"" << StyleAttribute(style ? *style : art.style, true) << "\"/>\n";
      break;
    }
    case kRaster:
      Raster(art.raster, depth);
      break;
    case kMesh:
      Mesh(art.mesh, depth);
      break;
  }
}

}  // namespace

std::string DocumentToSvg(const Document& doc, const View& view, int width, int height) {
  Writer w;
  w.out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" version=\"1.1\""
        << " width=\"" << width << "\" height=\"" << height << "\" viewBox=\"" << Num(view.x0) << " "
        << Num(-view.y1) << " " << Num(view.Width()) << " " << Num(view.Height())
        << "\" preserveAspectRatio=\"none\">\n";
  for (auto it = doc.root.children.rbegin(); it != doc.root.children.rend(); ++it) w.Art(**it, 1);
  w.out << "</svg>\n";
  return w.out.str();
}

bool ExportSvg(const Document& doc, const RenderRequest& request, const std::string& path, std::string* error) {
  View view;
  int width = 0, height = 0;
  if (!ResolveView(doc, request, &view, &width, &height, error)) return false;
  std::string text = DocumentToSvg(doc, view, width, height);
  return WriteFileAtomically(path, text, "cannot write", error);
}

}  // namespace mkh
