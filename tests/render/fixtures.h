// Small meshes and picture helpers for the rendering and SVG tests.
#pragma once

#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include "document.h"
#include "io/render.h"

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

// A picture of 8-bit channels read from a cairo image surface.
struct Pixel {
  int r, g, b, a;
};
inline Pixel At(cairo_surface_t* s, int x, int y) {
  const unsigned char* data = cairo_image_surface_get_data(s);
  uint32_t px = *reinterpret_cast<const uint32_t*>(data + size_t(y) * cairo_image_surface_get_stride(s) + size_t(x) * 4);
  return {int(px >> 16 & 255), int(px >> 8 & 255), int(px & 255), int(px >> 24)};
}

// Mean absolute difference per channel (r, g, b), in 1/255 units.
inline double MeanDifference(cairo_surface_t* a, cairo_surface_t* b) {
  int w = cairo_image_surface_get_width(a), h = cairo_image_surface_get_height(a);
  double sum = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Pixel p = At(a, x, y), q = At(b, x, y);
      sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
    }
  return sum / (3.0 * w * h);
}

}  // namespace mkrender
