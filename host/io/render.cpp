// Drawing a document with cairo; see render.h.
#include "render.h"

#include <cairo-pdf.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <vector>

#include "output_file.h"
#include "png_write.h"
#include "render_raster.h"

namespace mkh {

namespace {

constexpr double kMarginShare = 0.02;  // of the larger side of the art's bounds

void AddMeshBounds(const Mesh& mesh, Box* box) {
  for (int axis = kAxisI; axis <= kAxisJ; ++axis) {
    const auto& lines = axis == kAxisI ? mesh.rows : mesh.columns;
    for (size_t line = 0; line < lines.size(); ++line)
      for (size_t piece = 0; piece < lines[line].size(); ++piece) {
        const Piece& p = lines[line][piece];
        if (p.points.empty()) {
          // Most pieces are a single cubic: read it in place.
          AddCubicBounds(Cubic{{mesh.vertices[mesh.PieceStart(Axis(axis), int(line), int(piece))].at, p.out, p.in,
                                mesh.vertices[mesh.PieceEnd(Axis(axis), int(line), int(piece))].at}},
                         box);
          continue;
        }
        std::vector<Pt> c = mesh.PieceControls(Axis(axis), int(line), int(piece));
        for (size_t k = 0; k + 3 < c.size(); k += 3) AddCubicBounds(Cubic{{c[k], c[k + 1], c[k + 2], c[k + 3]}}, box);
      }
  }
}

// The cubic pieces of a path: anchor k to anchor k + 1, and the closing one.
template <class F>
void ForEachPathCubic(const Path& path, F f) {
  size_t n = path.anchors.size();
  for (size_t k = 0; k + 1 < n; ++k) {
    const PathAnchor &a = path.anchors[k], &b = path.anchors[k + 1];
    f(Cubic{{a.at, a.out, b.in, b.at}});
  }
  if (path.closed && n > 1) {
    const PathAnchor &a = path.anchors[n - 1], &b = path.anchors[0];
    f(Cubic{{a.at, a.out, b.in, b.at}});
  }
}

// The pixel grid of a raster: (u, v) of its corners in the document.
Pt RasterPoint(const Raster& r, double u, double v) {
  const double* m = r.matrix;
  return {m[0] * u + m[2] * v + m[4], m[1] * u + m[3] * v + m[5]};
}

}  // namespace

Box ArtBounds(const Art& art) {
  Box box;
  if (!art.alive) return box;
  switch (art.type) {
    case kGroup:
      if (const Art* shape = ClipShape(art)) {
        // What shows: the content where the shape lets it through.
        for (size_t k = 1; k < art.children.size(); ++k) box.Add(ArtBounds(*art.children[k]));
        return Intersection(box, ArtBounds(*shape));
      }
      for (const Art* child : art.children) box.Add(ArtBounds(*child));
      break;
    case kCompound:
      for (const Art* child : art.children) box.Add(ArtBounds(*child));
      break;
    case kPath:
      if (art.path.anchors.size() == 1) box.Add(art.path.anchors[0].at);
      ForEachPathCubic(art.path, [&](const Cubic& c) { AddCubicBounds(c, &box); });
      break;
    case kRaster: {
      const Raster& r = art.raster;
      for (Pt uv : {Pt{0, 0}, Pt{double(r.width), 0}, Pt{0, -double(r.height)}, Pt{double(r.width), -double(r.height)}})
        box.Add(RasterPoint(r, uv.x, uv.y));
      break;
    }
    case kMesh:
      if (art.mesh->iSize > 0 && art.mesh->jSize > 0) AddMeshBounds(art.mesh, &box);
      break;
  }
  return box;
}

Box ArtBounds(const Document& doc) {
  Box box;
  for (const Art* art : doc.root.children) box.Add(ArtBounds(*art));
  return box;
}

bool ResolveView(const Document& doc, const RenderRequest& request, View* view, int* width, int* height,
                 std::string* error) {
  return ResolveView(doc, request, 0, view, width, height, error);
}

bool ResolveView(const Document& doc, const RenderRequest& request, double dpi, View* view, int* width, int* height,
                 std::string* error) {
  View v = request.view;
  if (!request.hasView) {
    Box box = ArtBounds(doc);
    if (box.Empty() || !std::isfinite(box.x0) || !std::isfinite(box.x1) || !std::isfinite(box.y0) ||
        !std::isfinite(box.y1)) {
      *error = "the document has no art to frame; give --view X0 Y0 X1 Y1";
      return false;
    }
    double side = std::max(box.x1 - box.x0, box.y1 - box.y0);
    double margin = side > 0 ? kMarginShare * side : 1.0;
    v = View{box.x0 - margin, box.y0 - margin, box.x1 + margin, box.y1 + margin};
  }
  if (!(v.Width() > 0) || !(v.Height() > 0) || !std::isfinite(v.Width()) || !std::isfinite(v.Height())) {
    *error = "the view is empty: it needs X0 < X1 and Y0 < Y1";
    return false;
  }
  int w = request.width, h = request.height;
  if (w <= 0 && h <= 0 && dpi > 0) {
    // The document at its own size: a unit is a pixel at 96 dpi.
    double scale = dpi / kUnitsPerInch, pw = v.Width() * scale, ph = v.Height() * scale;
    if (!(pw < kMaxPictureSide + 0.5) || !(ph < kMaxPictureSide + 0.5)) {
      *error = "at " + std::to_string(int(std::lround(dpi))) + " dpi the picture would be larger than " +
               std::to_string(kMaxPictureSide) + " pixels; give a smaller --dpi or a --width";
      return false;
    }
    w = std::max(1, int(std::lround(pw)));
    h = std::max(1, int(std::lround(ph)));
  }
  auto follow = [](int side, double ratio) { return std::clamp(int(std::lround(side * ratio)), 1, kMaxPictureSide); };
  if (w <= 0 && h <= 0) {
    if (v.Width() >= v.Height()) w = kDefaultPictureSide;
    else h = kDefaultPictureSide;
  }
  if (w > 0 && h <= 0) h = follow(w, v.Height() / v.Width());
  else if (h > 0 && w <= 0) w = follow(h, v.Width() / v.Height());
  else if (!request.hasView) {
    // Both sizes given around the art's own bounds: widen the view to the
    // picture's aspect, centred, so that the art is not distorted.
    double aspect = double(w) / h;
    if (v.Width() / v.Height() < aspect) {
      double grow = v.Height() * aspect - v.Width();
      v.x0 -= grow / 2, v.x1 += grow / 2;
    } else {
      double grow = v.Width() / aspect - v.Height();
      v.y0 -= grow / 2, v.y1 += grow / 2;
    }
  }
  *view = v, *width = w, *height = h;
  return true;
}

cairo_matrix_t ViewMatrix(const View& view, int width, int height) {
  double sx = width / view.Width(), sy = height / view.Height();
  cairo_matrix_t m;
  cairo_matrix_init(&m, sx, 0, 0, -sy, -view.x0 * sx, view.y1 * sy);
  return m;
}

// --- meshes -----------------------------------------------------------------

namespace {

void CurveTo(cairo_pattern_t* p, const Cubic& c) {
  cairo_mesh_pattern_curve_to(p, c.p[1].x, c.p[1].y, c.p[2].x, c.p[2].y, c.p[3].x, c.p[3].y);
}

void CurveBack(cairo_pattern_t* p, const Cubic& c) {
  cairo_mesh_pattern_curve_to(p, c.p[2].x, c.p[2].y, c.p[1].x, c.p[1].y, c.p[0].x, c.p[0].y);
}

void CornerColor(cairo_pattern_t* p, int corner, const Rgb& c) {
  cairo_mesh_pattern_set_corner_color_rgb(p, corner, c.r, c.g, c.b);
}

// A sub-patch as a cairo patch. Cairo's corners C0..C3 run along its sides
// 0..3; we put C0 at (u0, v1), the north-west corner, and go east along the
// north side first, as a patch of the exported mesh gradient starts at its
// top-left corner and runs along its top: cairo's first patch parameter
// follows u and its second runs from the north side down. Where a folded
// patch covers a point twice, that parametrisation decides which of the two
// shows, so a program drawing our SVG shows the same one as our picture.
// Cairo's default (Coons) interior controls depend on the sides alone, so
// they are the ones the sub-patch needs.
void AddSubPatch(cairo_pattern_t* p, const SubPatch& s) {
  cairo_mesh_pattern_begin_patch(p);
  cairo_mesh_pattern_move_to(p, s.north.p[0].x, s.north.p[0].y);
  CurveTo(p, s.north);
  CurveBack(p, s.east);
  CurveBack(p, s.south);
  CurveTo(p, s.west);
  CornerColor(p, 0, s.c01);
  CornerColor(p, 1, s.c11);
  CornerColor(p, 2, s.c10);
  CornerColor(p, 3, s.c00);
  cairo_mesh_pattern_end_patch(p);
}

// Whether any point of the sub-patch may lie in the box x0..x1, y0..y1.
// Cairo gives a patch the four interior controls of the Coons surface, each
// an affine combination of the twelve boundary controls whose weights add up
// to 3 in absolute value: so the surface lies within the boundary controls'
// box grown three times about its centre.
bool MayMeet(const SubPatch& s, double x0, double y0, double x1, double y1) {
  double lx = s.west.p[0].x, hx = lx, ly = s.west.p[0].y, hy = ly;
  for (const Cubic* c : {&s.west, &s.north, &s.east, &s.south})
    for (const Pt& p : c->p) {
      lx = std::min(lx, p.x), hx = std::max(hx, p.x);
      ly = std::min(ly, p.y), hy = std::max(hy, p.y);
    }
  const double cx = (lx + hx) / 2, cy = (ly + hy) / 2, rx = 1.5 * (hx - lx), ry = 1.5 * (hy - ly);
  return cx + rx >= x0 && cx - rx <= x1 && cy + ry >= y0 && cy - ry <= y1;
}

}  // namespace

namespace {

// A cell whose four sides are single cubics is its own (only) sub-patch; this
// is most cells, so they skip the general cutting.
bool PlainCell(const Mesh& mesh, int i, int j, SubPatch* s) {
  const Piece &south = mesh.rows[j][i], &north = mesh.rows[j + 1][i];
  const Piece &west = mesh.columns[i][j], &east = mesh.columns[i + 1][j];
  if (!south.points.empty() || !north.points.empty() || !west.points.empty() || !east.points.empty()) return false;
  const Vertex &v00 = mesh.vertices[mesh.Node(i, j)], &v10 = mesh.vertices[mesh.Node(i + 1, j)];
  const Vertex &v01 = mesh.vertices[mesh.Node(i, j + 1)], &v11 = mesh.vertices[mesh.Node(i + 1, j + 1)];
  s->south = Cubic{{v00.at, south.out, south.in, v10.at}};
  s->north = Cubic{{v01.at, north.out, north.in, v11.at}};
  s->west = Cubic{{v00.at, west.out, west.in, v01.at}};
  s->east = Cubic{{v10.at, east.out, east.in, v11.at}};
  s->c00 = ToRgb(v00.color), s->c10 = ToRgb(v10.color), s->c01 = ToRgb(v01.color), s->c11 = ToRgb(v11.color);
  return true;
}

}  // namespace

void AddMeshPatches(const Mesh& mesh, cairo_pattern_t* pattern) {
  for (const SubPatch& s : MeshSubPatches(mesh)) AddSubPatch(pattern, s);
}

std::vector<SubPatch> MeshSubPatches(const Mesh& mesh) {
  // Where patches overlap (a folded mesh) or meet with different colours
  // (a row of zero height between two rows of cells), the patch drawn last
  // shows. So they go in the order of the exported mesh gradient, whose rows
  // run from the top cell row (j = jSize - 1) down and, inside a cell, from
  // its north side down, each row from i = 0: our picture, our PDF and any
  // program drawing our SVG then show the same patch there.
  std::vector<SubPatch> out;
  out.reserve(size_t(mesh.iSize) * mesh.jSize);
  for (int j = mesh.jSize - 1; j >= 0; --j)
    for (int i = 0; i < mesh.iSize; ++i) {
      SubPatch plain;
      if (PlainCell(mesh, i, j, &plain)) {
        out.push_back(plain);
        continue;
      }
      AppendCellTopDown(CoonsCell(mesh, i, j), &out);
    }
  return out;
}

// --- paths and rasters --------------------------------------------------------

namespace {

void AppendPath(cairo_t* cr, const Path& path) {
  if (path.anchors.empty()) return;
  cairo_move_to(cr, path.anchors[0].at.x, path.anchors[0].at.y);
  ForEachPathCubic(path, [&](const Cubic& c) {
    cairo_curve_to(cr, c.p[1].x, c.p[1].y, c.p[2].x, c.p[2].y, c.p[3].x, c.p[3].y);
  });
  if (path.closed) cairo_close_path(cr);
}

void AppendCompound(cairo_t* cr, const Art& art) {
  for (const Art* child : art.children) {
    if (!child->alive) continue;
    if (child->type == kPath) AppendPath(cr, child->path);
    else if (child->type == kCompound || child->type == kGroup) AppendCompound(cr, *child);
  }
}

// A clip group's shape as the context's path, with its fill rule: a path
// fills by the non-zero rule, a compound path even-odd (as they are drawn).
// cairo_clip keeps the context's antialiasing, so the clipped edge is as
// smooth as a filled one.
void AppendClipShape(cairo_t* cr, const Art& shape) {
  cairo_new_path(cr);
  if (shape.type == kPath) {
    AppendPath(cr, shape.path);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  } else {
    AppendCompound(cr, shape);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  }
}

void SetRgb(cairo_t* cr, const MkColor& c) {
  Rgb rgb = ToRgb(c);
  cairo_set_source_rgb(cr, rgb.r, rgb.g, rgb.b);
}

// Fills and strokes the current path with a style; the line width is in
// document units (the context's matrix scales it).
void PaintPath(cairo_t* cr, const Style& style) {
  if (style.fillPaint) {
    SetRgb(cr, style.fill);
    if (style.strokePaint) cairo_fill_preserve(cr);
    else cairo_fill(cr);
  }
  if (style.strokePaint) {
    SetRgb(cr, style.stroke);
    cairo_set_line_width(cr, style.width);
    cairo_set_line_cap(cr, style.cap == 1 ? CAIRO_LINE_CAP_ROUND
                           : style.cap == 2 ? CAIRO_LINE_CAP_SQUARE
                                            : CAIRO_LINE_CAP_BUTT);
    cairo_stroke(cr);
  }
  cairo_new_path(cr);
}

// The style a compound path paints with: its children share one, kept on its
// front path; a compound without paths uses its own.
const Style& CompoundStyle(const Art& art) {
  for (const Art* child : art.children)
    if (child->alive && child->type == kPath) return child->style;
  return art.style;
}

uint8_t Premultiply(double channel, int alpha) { return uint8_t(std::lround(channel * alpha)); }

}  // namespace

cairo_surface_t* RasterImage(const Raster& r) {
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, r.width, r.height);
  if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) return image;
  cairo_surface_flush(image);
  unsigned char* data = cairo_image_surface_get_data(image);
  int stride = cairo_image_surface_get_stride(image);
  int channels = r.Channels();
  size_t need = size_t(r.width) * r.height * channels;
  for (int y = 0; y < r.height; ++y)
    for (int x = 0; x < r.width; ++x) {
      size_t at = (size_t(y) * r.width + x) * channels;
      double red = 0, green = 0, blue = 0;
      int alpha = 255;
      if (at + channels <= need && at + channels <= r.pixels.size()) {
        const uint8_t* s = &r.pixels[at];
        if (r.space == kSpaceGray) {
          red = green = blue = s[0] / 255.0;
        } else if (r.space == kSpaceRgb) {
          red = s[0] / 255.0, green = s[1] / 255.0, blue = s[2] / 255.0;
        } else {
          const Rgb rgb = ToRgb(CmykColor(s[0] / 255.0f, s[1] / 255.0f, s[2] / 255.0f, s[3] / 255.0f));
          red = rgb.r, green = rgb.g, blue = rgb.b;
        }
        if (r.alpha) alpha = s[channels - 1];
      }
      uint32_t pixel = uint32_t(alpha) << 24 | uint32_t(Premultiply(red, alpha)) << 16 |
                       uint32_t(Premultiply(green, alpha)) << 8 | Premultiply(blue, alpha);
      *reinterpret_cast<uint32_t*>(data + size_t(y) * stride + size_t(x) * 4) = pixel;
    }
  cairo_surface_mark_dirty(image);
  return image;
}

namespace {

void DrawRaster(cairo_t* cr, const Raster& r) {
  if (r.width <= 0 || r.height <= 0) return;
  cairo_surface_t* image = RasterImage(r);
  if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS) {
    // Image space (x right, y down) -> pixel space (x, -y) -> document.
    const double* m = r.matrix;
    cairo_matrix_t place;
    cairo_matrix_init(&place, m[0], m[1], -m[2], -m[3], m[4], m[5]);
    cairo_matrix_t probe = place;
    if (cairo_matrix_invert(&probe) == CAIRO_STATUS_SUCCESS) {
      cairo_save(cr);
      cairo_transform(cr, &place);
      cairo_rectangle(cr, 0, 0, r.width, r.height);
      cairo_clip(cr);
      cairo_set_source_surface(cr, image, 0, 0);
      // Smoothing near the image's edge reads its own edge pixels, not the
      // transparent outside (the clip keeps the edge where it is).
      cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
      cairo_paint(cr);
      cairo_restore(cr);
    }
  }
  cairo_surface_destroy(image);
}

void DrawMesh(cairo_t* cr, const Mesh& mesh) {
  if (mesh.iSize <= 0 || mesh.jSize <= 0) return;
  // Only a raster target pays for sampling: a picture is drawn with patches
  // chosen for its pixels (render_raster.h), a PDF keeps the mesh as it is.
  cairo_surface_t* target = cairo_get_target(cr);
  const bool raster = cairo_surface_get_type(target) == CAIRO_SURFACE_TYPE_IMAGE;
  cairo_matrix_t toDevice;
  cairo_get_matrix(cr, &toDevice);
  std::vector<SubPatch> patches = raster ? PicturePatches(mesh, toDevice) : MeshSubPatches(mesh);
  // Patches that cannot reach the picture (a zoomed view) cost nothing, and
  // do not count in the work of those that do.
  double x0, y0, x1, y1;
  cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
  patches.erase(std::remove_if(patches.begin(), patches.end(),
                               [&](const SubPatch& s) { return !MayMeet(s, x0, y0, x1, y1); }),
                patches.end());
  if (raster) BoundRasterWork(&patches, toDevice);
  cairo_pattern_t* pattern = cairo_pattern_create_mesh();
  for (const SubPatch& s : patches) AddSubPatch(pattern, s);
  cairo_set_source(cr, pattern);
  // Filling the outline (rather than painting the pattern) antialiases the
  // border and clips a folded mesh to it: see MeshOutline.
  AppendMeshOutline(cr, mesh);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  cairo_fill(cr);
  cairo_pattern_destroy(pattern);
}

}  // namespace

void AppendMeshOutline(cairo_t* cr, const Mesh& mesh) {
  std::vector<Cubic> outline = MeshOutline(mesh);
  if (outline.empty()) return;
  cairo_move_to(cr, outline[0].p[0].x, outline[0].p[0].y);
  for (const Cubic& c : outline) cairo_curve_to(cr, c.p[1].x, c.p[1].y, c.p[2].x, c.p[2].y, c.p[3].x, c.p[3].y);
  cairo_close_path(cr);
}

void DrawArt(cairo_t* cr, const Art& art) {
  if (!art.alive) return;
  switch (art.type) {
    case kGroup: {
      // Children are listed front first: paint from the back. A clip group
      // paints all but its shape, inside it.
      const Art* shape = ClipShape(art);
      if (shape) {
        cairo_save(cr);
        AppendClipShape(cr, *shape);
        cairo_clip(cr);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
      }
      for (auto it = art.children.rbegin(); it != art.children.rend(); ++it)
        if (*it != shape) DrawArt(cr, **it);
      if (shape) cairo_restore(cr);
      break;
    }
    case kPath:
      AppendPath(cr, art.path);
      PaintPath(cr, art.style);
      break;
    case kCompound:
      // Holes come from the even-odd rule, whatever way each path runs.
      cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
      AppendCompound(cr, art);
      PaintPath(cr, CompoundStyle(art));
      cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
      break;
    case kRaster:
      DrawRaster(cr, art.raster);
      break;
    case kMesh:
      DrawMesh(cr, art.mesh);
      break;
  }
}

void DrawDocument(cairo_t* cr, const Document& doc, const View& view, int width, int height, const Look& look) {
  cairo_save(cr);
  if (!look.transparent) {
    cairo_set_source_rgb(cr, look.background.r, look.background.g, look.background.b);
    cairo_paint(cr);
  }
  // The context's space is the picture's pixels (an image's own, or scaled
  // to a PDF page); the view maps the document onto it.
  cairo_matrix_t m = ViewMatrix(view, width, height);
  cairo_save(cr);
  cairo_transform(cr, &m);
  for (auto it = doc.root.children.rbegin(); it != doc.root.children.rend(); ++it) DrawArt(cr, **it);
  cairo_restore(cr);
  if (look.overlay) {
    // Back to front, like the art, so the front mesh's structure is on top.
    std::function<void(const Art&)> overlay = [&](const Art& art) {
      if (!art.alive) return;
      if (art.type == kMesh) DrawMeshOverlay(cr, art.mesh, m);
      for (auto it = art.children.rbegin(); it != art.children.rend(); ++it) overlay(**it);
    };
    overlay(doc.root);
  }
  cairo_restore(cr);
}

cairo_surface_t* RenderDocument(const Document& doc, const View& view, int width, int height, const Look& look) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(surface);
  DrawDocument(cr, doc, view, width, height, look);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  return surface;
}

bool ParseOutputFormat(const std::string& name, OutputFormat* format) {
  std::string lower;
  for (char c : name) lower += char(std::tolower(static_cast<unsigned char>(c)));
  if (lower == "png") return *format = OutputFormat::kPng, true;
  if (lower == "pdf") return *format = OutputFormat::kPdf, true;
  return false;
}

bool FormatOfPath(const std::string& path, OutputFormat* format) {
  size_t slash = path.rfind('/'), dot = path.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
  return ParseOutputFormat(path.substr(dot + 1), format);
}

bool RenderPng(const Document& doc, const RenderRequest& request, const PictureOptions& picture, std::string* png,
               std::string* error) {
  View view;
  int width = 0, height = 0;
  if (!ResolveView(doc, request, picture.dpi, &view, &width, &height, error)) return false;
  cairo_surface_t* surface = RenderDocument(doc, view, width, height, picture.look);
  bool ok = EncodePng(surface, picture.look.transparent, picture.dpi, png, error);
  cairo_surface_destroy(surface);
  return ok;
}

namespace {

cairo_status_t AppendToString(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

bool RenderPdf(const Document& doc, const RenderRequest& request, const PictureOptions& picture, std::string* pdf,
               std::string* error) {
  View view;
  int width = 0, height = 0;
  if (!ResolveView(doc, request, picture.dpi, &view, &width, &height, error)) return false;
  // The page is the picture at its resolution, in points (72 per inch).
  double dpi = picture.dpi > 0 ? picture.dpi : kUnitsPerInch;
  double pageWidth = width * 72.0 / dpi, pageHeight = height * 72.0 / dpi;
  pdf->clear();
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(AppendToString, pdf, pageWidth, pageHeight);
  cairo_t* cr = cairo_create(surface);
  // Picture pixels to points.
  cairo_scale(cr, pageWidth / width, pageHeight / height);
  DrawDocument(cr, doc, view, width, height, picture.look);
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  cairo_status_t status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    *error = std::string("the PDF could not be made: ") + cairo_status_to_string(status);
    return false;
  }
  return true;
}

bool RenderToFile(const Document& doc, const RenderRequest& request, const PictureOptions& picture,
                  OutputFormat format, const std::string& path, std::string* error) {
  std::string bytes;
  bool made = format == OutputFormat::kPdf ? RenderPdf(doc, request, picture, &bytes, error)
                                           : RenderPng(doc, request, picture, &bytes, error);
  return made && WriteOutputFile(path, bytes, error);
}

bool RenderToPng(const Document& doc, const RenderRequest& request, const std::string& path,
                 std::string* error) {
  return RenderToFile(doc, request, PictureOptions{}, OutputFormat::kPng, path, error);
}

}  // namespace mkh
