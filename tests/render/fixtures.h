// Small meshes and picture helpers for the rendering and SVG tests.
#pragma once

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document.h"
#include "io/render.h"
#include "io/svg_import.h"

namespace mkrender {

using mkh::Pt;

// An a x b grid bent by smooth waves: interior nodes moved, every piece's
// handles pushed off the chord, node (i, j) coloured by colour(i, j).
inline void BentMesh(mkh::Mesh* mesh, int a, int b, const std::function<MkColor(int, int)>& colour) {
  mesh->InitGrid(a, b);
  auto warp = [](Pt p) { return Pt{p.x + 1.5 * std::sin(p.y * 0.31), p.y + 1.2 * std::sin(p.x * 0.23 + 0.4)}; };
  for (int j = 0; j <= b; ++j)
    for (int i = 0; i <= a; ++i) {
      mkh::Vertex& v = mesh->vertices[mesh->Node(i, j)];
      v.at = warp(v.at);
      v.color = colour(i, j);
    }
  for (int axis = mkh::kAxisI; axis <= mkh::kAxisJ; ++axis) {
    int lines = axis == mkh::kAxisI ? b + 1 : a + 1, pieces = axis == mkh::kAxisI ? a : b;
    for (int line = 0; line < lines; ++line)
      for (int k = 0; k < pieces; ++k) {
        mkh::Piece& p = mesh->PieceOf(mkh::Axis(axis), line, k);
        Pt s = mesh->vertices[mesh->PieceStart(mkh::Axis(axis), line, k)].at;
        Pt e = mesh->vertices[mesh->PieceEnd(mkh::Axis(axis), line, k)].at;
        Pt d = e - s, n{-d.y, d.x};
        double bend = 0.12 * std::sin(1.7 * line + 2.3 * k + axis);
        p.out = mkh::Lerp(s, e, 1.0 / 3) + bend * n;
        p.in = mkh::Lerp(s, e, 2.0 / 3) - 0.5 * bend * n;
      }
  }
}

inline MkColor Ramp(int i, int j) {
  return mkh::RgbColor(0.15f + 0.1f * float(i % 7), 0.1f + 0.12f * float(j % 6), 0.55f - 0.05f * float((i + j) % 5));
}

// Knots bent off the chord on interior pieces, and a non-node vertex.
inline void AddKnotsAndVertex(mkh::Mesh* mesh) {
  auto bendKnot = [&](mkh::Axis axis, int line, int piece, double t, Pt push) {
    std::vector<Pt> c = mesh->PieceControls(axis, line, piece);
    Pt a = c.front(), b = c.back(), d = b - a;
    Pt at = mkh::Lerp(a, b, t) + push;
    mesh->PieceOf(axis, line, piece).points.push_back(
        mkh::PieceAnchor{at, at - 0.15 * d, at + 0.15 * d, mkh::kNoVertex});
  };
  bendKnot(mkh::kAxisI, 1, 1, 0.5, Pt{0, 2.5});
  bendKnot(mkh::kAxisJ, 2, 0, 0.4, Pt{-2.0, 0});
  bendKnot(mkh::kAxisJ, 1, 1, 0.6, Pt{2.0, 0.5});
  // A vertex in the middle of row 2, piece 2, coloured apart.
  mkh::VertexId v = mesh->NewVertex(false);
  std::vector<Pt> c = mesh->PieceControls(mkh::kAxisI, 2, 2);
  Pt at = mkh::Lerp(c.front(), c.back(), 0.5);
  mesh->vertices[v].at = at;
  mesh->vertices[v].color = mkh::RgbColor(0.9f, 0.05f, 0.05f);
  Pt d = c.back() - c.front();
  mesh->rows[2][2].points.push_back(mkh::PieceAnchor{at, at - 0.15 * d, at + 0.15 * d, v});
  mesh->Reindex();
}

// Folds a mesh of at least 2 x 2 cells: node (1, 1) moves below the bottom
// border, so its cells' surface reaches outside the outline. Returns where it
// went.
inline Pt FoldOut(mkh::Mesh* mesh) {
  mkh::Vertex& v = mesh->vertices[mesh->Node(1, 1)];
  Pt bottom = mesh->vertices[mesh->Node(1, 0)].at;
  v.at = Pt{v.at.x + 1, bottom.y - 6};
  return v.at;
}

// The ten corners of a five-pointed star around centre, its first point up.
inline std::vector<Pt> Star(Pt centre, double outer, double inner) {
  std::vector<Pt> corners;
  for (int k = 0; k < 10; ++k) {
    const double angle = M_PI / 2 + k * M_PI / 5, r = k % 2 ? inner : outer;
    corners.push_back(centre + Pt{r * std::cos(angle), r * std::sin(angle)});
  }
  return corners;
}

// A closed path of straight sides through the corners, neither filled nor
// stroked.
inline void Polygon(mkh::Art* art, const std::vector<Pt>& corners) {
  for (Pt p : corners) art->path.anchors.push_back(mkh::PathAnchor{p, p, p, true, false});
  art->path.closed = true;
  art->style.fillPaint = art->style.strokePaint = false;
}

// One clip of a nest of clip groups: a polygon (a path), or several (a
// compound path, even-odd).
struct ClipLevel {
  std::vector<std::vector<Pt>> rings;
  // Whether p is inside by the rule the level's shape clips with.
  bool Inside(Pt p) const {
    int crossings = 0, winding = 0;
    for (const auto& ring : rings)
      for (size_t e = 0; e < ring.size(); ++e) {
        Pt a = ring[e], b = ring[(e + 1) % ring.size()];
        if ((a.y <= p.y) == (b.y <= p.y)) continue;
        double x = a.x + (p.y - a.y) / (b.y - a.y) * (b.x - a.x);
        if (x > p.x) ++crossings, winding += b.y > a.y ? 1 : -1;
      }
    return rings.size() > 1 ? crossings % 2 == 1 : winding != 0;
  }
  double Distance(Pt p) const {
    double best = 1e300;
    for (const auto& ring : rings)
      for (size_t e = 0; e < ring.size(); ++e) {
        Pt a = ring[e], d = ring[(e + 1) % ring.size()] - a;
        double t = std::clamp(mkh::Dot(p - a, d) / mkh::Dot(d, d), 0.0, 1.0);
        best = std::min(best, mkh::Length(p - (a + t * d)));
      }
    return best;
  }
};

// Clip groups nested in the layer, one per level, the outermost first;
// returns the innermost, for the clipped art.
inline mkh::Art* NestClips(mkh::Document* doc, const std::vector<ClipLevel>& levels) {
  mkh::Art* parent = nullptr;
  for (const ClipLevel& level : levels) {
    mkh::Art* group = doc->Append(parent, mkh::kGroup);
    group->clip = true;
    if (level.rings.size() == 1) {
      Polygon(doc->Append(group, mkh::kPath), level.rings[0]);
    } else {
      mkh::Art* compound = doc->Append(group, mkh::kCompound);
      for (const auto& ring : level.rings) Polygon(doc->Append(compound, mkh::kPath), ring);
    }
    parent = group;
  }
  return parent;
}

// A picture of 8-bit channels read from a cairo image surface.
struct Pixel {
  int r, g, b, a;
};
inline Pixel At(cairo_surface_t* s, int x, int y) {
  const unsigned char* data = cairo_image_surface_get_data(s);
  uint32_t px = *reinterpret_cast<const uint32_t*>(data + size_t(y) * cairo_image_surface_get_stride(s) + size_t(x) * 4);
  return {int(px >> 16 & 255), int(px >> 8 & 255), int(px & 255), int(px >> 24)};
}

// Other renderers may leave the page transparent; lays a picture over white
// as ours is.
inline void OverWhite(cairo_surface_t* s) {
  cairo_surface_t* white = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(s),
                                                      cairo_image_surface_get_height(s));
  cairo_t* cr = cairo_create(white);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_set_source_surface(cr, s, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  cr = cairo_create(s);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr, white, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_destroy(white);
  cairo_surface_flush(s);
}

// How far another program's picture of our art is from ours, per channel
// (r, g, b) in 1/255 units: the mean and the largest difference over the
// whole picture and over the pixels inside the meshes.
struct Difference {
  double inside = 0, whole = 0;
  int maxInside = 0, maxWhole = 0;
  long insidePixels = 0;
  // Pixels inside whose largest difference is kVisible or more: where the
  // programs show different patches (an overlap or a seam decided the other
  // way), which a mean over the whole mesh hides.
  long visibleInside = 0;
};
constexpr int kVisible = 8;

// Which pixels lie inside a mesh, away from its outline: those whose 3 x 3
// neighbourhood the document's meshes alone cover fully. The outline's
// antialiased pixels are left out, so the inside measures the patches and
// not how each program covers an edge. Art over a mesh still counts as
// inside; it is drawn alike everywhere.
inline std::vector<bool> MeshInterior(const mkh::Document& doc, const mkh::View& view, int w, int h) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(s);
  cairo_matrix_t m = mkh::ViewMatrix(view, w, h);
  cairo_transform(cr, &m);
  std::function<void(const mkh::Art&)> meshes = [&](const mkh::Art& art) {
    if (!art.alive) return;
    if (art.type == mkh::kMesh) mkh::DrawArt(cr, art);
    for (auto it = art.children.rbegin(); it != art.children.rend(); ++it) meshes(**it);
  };
  meshes(doc.root);
  cairo_destroy(cr);
  cairo_surface_flush(s);
  std::vector<bool> inside(size_t(w) * h, false);
  for (int y = 1; y + 1 < h; ++y)
    for (int x = 1; x + 1 < w; ++x) {
      bool covered = true;
      for (int dy = -1; dy <= 1 && covered; ++dy)
        for (int dx = -1; dx <= 1 && covered; ++dx) covered = At(s, x + dx, y + dy).a == 255;
      inside[size_t(y) * w + x] = covered;
    }
  cairo_surface_destroy(s);
  return inside;
}

inline Difference Compare(cairo_surface_t* ours, cairo_surface_t* theirs, const std::vector<bool>& inside) {
  int w = cairo_image_surface_get_width(ours), h = cairo_image_surface_get_height(ours);
  Difference d;
  double sumInside = 0, sumWhole = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Pixel p = At(ours, x, y), q = At(theirs, x, y);
      int dr = std::abs(p.r - q.r), dg = std::abs(p.g - q.g), db = std::abs(p.b - q.b);
      int sum = dr + dg + db, largest = std::max({dr, dg, db});
      sumWhole += sum;
      d.maxWhole = std::max(d.maxWhole, largest);
      if (!inside[size_t(y) * w + x]) continue;
      sumInside += sum;
      d.maxInside = std::max(d.maxInside, largest);
      ++d.insidePixels;
      d.visibleInside += largest >= kVisible;
    }
  d.whole = sumWhole / (3.0 * w * h);
  d.inside = d.insidePixels ? sumInside / (3.0 * d.insidePixels) : 255;
  return d;
}

// Mean absolute difference per channel (r, g, b) over the whole picture, in
// 1/255 units.
inline double MeanDifference(cairo_surface_t* a, cairo_surface_t* b) {
  const size_t pixels = size_t(cairo_image_surface_get_width(a)) * cairo_image_surface_get_height(a);
  return Compare(a, b, std::vector<bool>(pixels, false)).whole;
}

// A picture read from a PNG file (null when it cannot be read), laid over
// white; the caller destroys it.
inline cairo_surface_t* ReadPicture(const std::string& path) {
  cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    return nullptr;
  }
  if (cairo_image_surface_get_format(s) != CAIRO_FORMAT_ARGB32) {
    cairo_surface_t* argb = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(s),
                                                       cairo_image_surface_get_height(s));
    cairo_t* cr = cairo_create(argb);
    cairo_set_source_surface(cr, s, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    s = argb;
  }
  OverWhite(s);
  return s;
}

// An SVG text imported into a document of its own, with what the importer
// said.
struct Imported {
  bool ok = false;
  std::string error;
  std::vector<std::string> warnings;
  std::unique_ptr<mkh::Document> doc = std::make_unique<mkh::Document>();
  std::string Warnings() const {
    std::string all;
    for (const std::string& w : warnings) all += w + "\n";
    return all;
  }
};

inline Imported Import(const std::string& svg) {
  Imported r;
  r.ok = mkh::ImportSvgText(svg, r.doc.get(), &r.warnings, &r.error);
  return r;
}

}  // namespace mkrender
