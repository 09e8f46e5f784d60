// SVG export; see svg_export.h.
#include "svg_export.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <set>
#include <sstream>
#include <vector>

#include "base64.h"
#include "output_file.h"
#include "png_write.h"
#include "svg_mesh_layout.h"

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

std::string XmlText(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default:
        // Control characters other than tab and line breaks cannot appear in XML.
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r') out += ' ';
        else out += c;
    }
  }
  return out;
}

class Writer {
 public:
  Writer(const View& view, int width, int height, const SvgOptions& options)
      : view_(view), width_(width), height_(height), options_(options) {}

  std::ostringstream out;

  void Art(const mkh::Art& art, int depth);

 private:
  View view_;
  int width_, height_;
  SvgOptions options_;
  int meshes_ = 0;
  std::set<std::string> ids_;
  std::vector<Box> clips_;  // the bounds of the clip shapes around the art being written

  void Indent(int depth) { out << std::string(size_t(depth) * 2, ' '); }
  // A fresh id from a base: the base itself, or base-2, base-3, ...
  std::string Unique(const std::string& base);
  // ' id=".." inkscape:label=".."' for named art (and for meshes, which need
  // an id for their gradient); "" otherwise. *id receives the id.
  std::string Names(const mkh::Art& art, bool needId, std::string* id);
  void Mesh(const mkh::Art& art, int depth);
  void MeshGradient(const mkh::Mesh& mesh, const std::string& id, int depth);
  void Fallback(const mkh::Art& art, const std::string& id, const std::string& outline, int depth);
  void Raster(const mkh::Art& art, int depth);
  // Writes a clip group's shape as a clipPath; returns its id.
  std::string ClipPath(const mkh::Art& shape, const std::string& groupId, int depth);
};

std::string Writer::Unique(const std::string& base) {
  std::string id = base;
  for (int n = 2; ids_.count(id); ++n) id = base + "-" + std::to_string(n);
  ids_.insert(id);
  return id;
}

std::string Writer::Names(const mkh::Art& art, bool needId, std::string* id) {
  id->clear();
  if (art.name.empty() && !needId) return "";
  *id = Unique(art.name.empty() ? "mesh" + std::to_string(meshes_ + 1) : XmlIdOf(art.name));
  // The label holds the name as it is; an unnamed mesh's label stays empty so
  // that its generated id does not come back as a name.
  return " id=\"" + *id + "\" inkscape:label=\"" + XmlText(art.name) + "\"";
}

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

// The outline of a mesh (MeshOutline: the one rule for what of it shows).
std::string OutlineData(const mkh::Mesh& mesh) {
  std::vector<Cubic> outline = MeshOutline(mesh);
  std::string d = "M " + At(outline[0].p[0]);
  for (const Cubic& c : outline) d += " C " + At(c.p[1]) + " " + At(c.p[2]) + " " + At(c.p[3]);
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

  const SvgMeshLayout layout{rows, columns};
  const SubPatch& first = grid[layout.CellOfPatch(0, 0)];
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
      const SubPatch& p = grid[layout.CellOfPatch(r, c)];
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

void Writer::Mesh(const mkh::Art& art, int depth) {
  const mkh::Mesh& mesh = art.mesh;
  if (mesh.iSize <= 0 || mesh.jSize <= 0) return;
  std::string id;
  std::string names = Names(art, true, &id);
  ++meshes_;
  std::string gradient = Unique(id + "-gradient");
  std::string outline = OutlineData(mesh);
  Indent(depth);
  out << "<defs>\n";
  MeshGradient(mesh, gradient, depth + 1);
  Indent(depth);
  out << "</defs>\n";
  if (options_.fallback) Fallback(art, id, outline, depth);
  // "none" after the reference is what a viewer without mesh gradients fills
  // with, leaving the picture below visible.
  Indent(depth);
  out << "<path" << names << " d=\"" << outline << "\" style=\"fill:url(#" << gradient << ") none;stroke:none\"/>\n";
}


// The mesh's picture over the part of the view it covers, on the picture's
// pixel grid (so at 96 dpi its pixels are the rendered picture's own),
// transparent outside the outline and clipped to it.
void Writer::Fallback(const mkh::Art& art, const std::string& id, const std::string& outline, int depth) {
  // Only what the clips around the mesh let through is ever seen.
  Box box = ArtBounds(art);
  for (const Box& clip : clips_) box = Intersection(box, clip);
  if (box.Empty()) return;
  cairo_matrix_t toPicture = ViewMatrix(view_, width_, height_);
  double px0 = box.x0, py0 = box.y1, px1 = box.x1, py1 = box.y0;
  cairo_matrix_transform_point(&toPicture, &px0, &py0);
  cairo_matrix_transform_point(&toPicture, &px1, &py1);
  int x0 = std::max(0, int(std::floor(px0))), y0 = std::max(0, int(std::floor(py0)));
  int x1 = std::min(width_, int(std::ceil(px1))), y1 = std::min(height_, int(std::ceil(py1)));
  if (x1 <= x0 || y1 <= y0) return;  // outside the view
  double scale = options_.fallbackDpi / kUnitsPerInch;
  double cells = double(x1 - x0) * (y1 - y0);
  if (cells * scale * scale > kMaxFallbackPixels) scale = std::sqrt(kMaxFallbackPixels / cells);
  int w = std::clamp(int(std::lround((x1 - x0) * scale)), 1, kMaxPictureSide);
  int h = std::clamp(int(std::lround((y1 - y0) * scale)), 1, kMaxPictureSide);
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(image);
  cairo_scale(cr, double(w) / (x1 - x0), double(h) / (y1 - y0));
  cairo_translate(cr, -x0, -y0);
  cairo_transform(cr, &toPicture);
  DrawArt(cr, art);
  cairo_destroy(cr);
  std::string png, error;
  bool ok = EncodePng(image, true, 0, &png, &error);
  cairo_surface_destroy(image);
  if (!ok) return;
  // Picture pixels back to SVG user units.
  double ux = view_.Width() / width_, uy = view_.Height() / height_;
  std::string clip = Unique(id + "-clip");
  Indent(depth);
  out << "<clipPath id=\"" << clip << "\"><path d=\"" << outline << "\"/></clipPath>\n";
  Indent(depth);
  out << "<image id=\"" << Unique(id + "-fallback") << "\" class=\"mesh-fallback\" x=\"" << Num(view_.x0 + x0 * ux)
      << "\" y=\"" << Num(-view_.y1 + y0 * uy) << "\" width=\"" << Num((x1 - x0) * ux) << "\" height=\""
      << Num((y1 - y0) * uy) << "\" preserveAspectRatio=\"none\" clip-path=\"url(#" << clip
      << ")\" xlink:href=\"data:image/png;base64,"
      << Base64Encode(reinterpret_cast<const uint8_t*>(png.data()), png.size()) << "\"/>\n";
}

// --- clip groups ---------------------------------------------------------------

// The shape keeps its name (as id and label) and its fill rule: a compound
// path clips even-odd, as it fills.
std::string Writer::ClipPath(const mkh::Art& shape, const std::string& groupId, int depth) {
  std::string d;
  bool evenOdd = shape.type == kCompound;
  if (evenOdd) {
    const Style* unused = nullptr;
    CompoundData(shape, &d, &unused);
  } else {
    d = PathData(shape.path);
  }
  std::string id = Unique(groupId + "-clip"), shapeId;
  Indent(depth);
  out << "<clipPath id=\"" << id << "\" clipPathUnits=\"userSpaceOnUse\"><path" << Names(shape, false, &shapeId)
      << " d=\"" << d << "\"" << (evenOdd ? " clip-rule=\"evenodd\"" : "") << "/></clipPath>\n";
  return id;
}

// --- rasters -----------------------------------------------------------------

cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

void Writer::Raster(const mkh::Art& art, int depth) {
  const mkh::Raster& r = art.raster;
  if (r.width <= 0 || r.height <= 0) return;
  cairo_surface_t* image = RasterImage(r);
  std::string png;
  if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS) cairo_surface_write_to_png_stream(image, AppendBytes, &png);
  cairo_surface_destroy(image);
  if (png.empty()) return;
  // Image space (x right, y down) -> pixel space (x, -y) -> document (matrix)
  // -> SVG (x, -y).
  const double* m = r.matrix;
  std::string id;
  Indent(depth);
  out << "<image" << Names(art, false, &id) << " width=\"" << r.width << "\" height=\"" << r.height << "\" preserveAspectRatio=\"none\" transform=\"matrix("
      << Num(m[0]) << "," << Num(-m[1]) << "," << Num(-m[2]) << "," << Num(m[3]) << "," << Num(m[4]) << ","
      << Num(-m[5]) << ")\" xlink:href=\"data:image/png;base64," << Base64Encode(reinterpret_cast<const uint8_t*>(png.data()), png.size()) << "\"/>\n";
}

void Writer::Art(const mkh::Art& art, int depth) {
  if (!art.alive) return;
  switch (art.type) {
    case kGroup: {
      std::string id;
      std::string names = Names(art, false, &id);
      const mkh::Art* shape = ClipShape(art);
      std::string clip;
      if (shape) {
        clip = " clip-path=\"url(#" + ClipPath(*shape, id.empty() ? "group" : id, depth) + ")\"";
        clips_.push_back(ArtBounds(*shape));
      }
      Indent(depth);
      out << "<g" << names << clip << ">\n";
      // SVG paints later elements on top; children are listed front first.
      for (auto it = art.children.rbegin(); it != art.children.rend(); ++it)
        if (*it != shape) Art(**it, depth + 1);
      Indent(depth);
      out << "</g>\n";
      if (shape) clips_.pop_back();
      break;
    }
    case kPath: {
      if (art.path.anchors.empty()) break;
      std::string id;
      Indent(depth);
      out << "<path" << Names(art, false, &id) << " d=\"" << PathData(art.path) << "\" style=\"" << StyleAttribute(art.style, false) << "\"/>\n";
      break;
    }
    case kCompound: {
      std::string d;
      const Style* style = nullptr;
      CompoundData(art, &d, &style);
      if (d.empty()) break;
      std::string id;
      Indent(depth);
      out << "<path" << Names(art, false, &id) << " d=\"" << d << "\" style=\"" << StyleAttribute(style ? *style : art.style, true) << "\"/>\n";
      break;
    }
    case kRaster:
      Raster(art, depth);
      break;
    case kMesh:
      Mesh(art, depth);
      break;
  }
}

}  // namespace

std::string XmlIdOf(const std::string& name) {
  if (name.empty()) return "art";
  std::string id;
  for (char c : name) {
    bool keep = std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.';
    id += keep && static_cast<unsigned char>(c) < 0x80 ? c : '_';
  }
  if (!std::isalpha(static_cast<unsigned char>(id[0])) && id[0] != '_') id = "_" + id;
  return id;
}

std::string DocumentToSvg(const Document& doc, const View& view, int width, int height, const SvgOptions& options) {
  Writer w(view, width, height, options);
  w.out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\""
        << " xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\" version=\"1.1\""
        << " width=\"" << width << "\" height=\"" << height << "\" viewBox=\"" << Num(view.x0) << " "
        << Num(-view.y1) << " " << Num(view.Width()) << " " << Num(view.Height())
        << "\" preserveAspectRatio=\"none\">\n";
  for (auto it = doc.root.children.rbegin(); it != doc.root.children.rend(); ++it) w.Art(**it, 1);
  w.out << "</svg>\n";
  return w.out.str();
}

bool RenderSvg(const Document& doc, const RenderRequest& request, const SvgOptions& options, std::string* svg,
               std::string* error) {
  View view;
  int width = 0, height = 0;
  if (!ResolveView(doc, request, &view, &width, &height, error)) return false;
  *svg = DocumentToSvg(doc, view, width, height, options);
  return true;
}

bool ExportSvg(const Document& doc, const RenderRequest& request, const SvgOptions& options, const std::string& path,
               std::string* error) {
  std::string svg;
  return RenderSvg(doc, request, options, &svg, error) && WriteOutputFile(path, svg, error);
}

bool ExportSvg(const Document& doc, const RenderRequest& request, const std::string& path, std::string* error) {
  return ExportSvg(doc, request, SvgOptions{}, path, error);
}

}  // namespace mkh
