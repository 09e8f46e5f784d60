// Colours of the mesh. Along a piece the colour runs linearly, in the piece's
// parameter (an equal share per cubic piece), between the consecutive
// vertices on it: its two nodes and the non-node vertices in between.
#include <algorithm>

#include "mesh.h"

namespace mkh {

MkColor RgbColor(float r, float g, float b) { return MkColor{kMkThreeColor, {r, g, b, 0}}; }
MkColor GrayColor(float ink) { return MkColor{kMkGrayColor, {ink, 0, 0, 0}}; }
MkColor CmykColor(float c, float m, float y, float k) { return MkColor{kMkFourColor, {c, m, y, k}}; }

MkColor ColorAsRgb(const MkColor& c) {
  switch (c.kind) {
    case kMkGrayColor: return RgbColor(1 - c.c[0], 1 - c.c[0], 1 - c.c[0]);
    case kMkFourColor:
      return RgbColor(1 - std::min(1.0f, c.c[0] + c.c[3]), 1 - std::min(1.0f, c.c[1] + c.c[3]),
                      1 - std::min(1.0f, c.c[2] + c.c[3]));
    default: return RgbColor(c.c[0], c.c[1], c.c[2]);
  }
}

MkColor ClampColor(const MkColor& c) {
  MkColor r = c;
  for (float& x : r.c) x = x >= 0 ? std::min(x, 1.0f) : 0.0f;  // NaN -> 0
  return r;
}

MkColor LerpColor(const MkColor& a, const MkColor& b, double t) {
  MkColor x = a, y = b;
  if (a.kind != b.kind) {
    x = ColorAsRgb(a);
    y = ColorAsRgb(b);
  }
  MkColor r = x;
  for (int k = 0; k < 4; ++k) r.c[k] = float(x.c[k] + t * (double(y.c[k]) - x.c[k]));
  return r;
}

MkColor Mesh::ColorOnPiece(Axis axis, int line, int piece, double t) const {
  return ColorOn({&PieceOf(axis, line, piece), PieceStart(axis, line, piece), PieceEnd(axis, line, piece)}, t);
}

MkColor Mesh::ColorOn(PieceEnds pe, double t) const {
  const Piece& p = *pe.piece;
  double n = double(p.points.size()) + 1;  // cubic pieces; anchor m sits at m / n
  t = std::clamp(t, 0.0, 1.0);
  VertexId from = pe.start;
  double t0 = 0;
  for (size_t m = 0; m < p.points.size(); ++m) {
    VertexId v = p.points[m].vertex;
    if (v == kNoVertex) continue;
    double tv = double(m + 1) / n;
    if (tv >= t) return tv > t0 ? LerpColor(vertices[from].color, vertices[v].color, (t - t0) / (tv - t0))
                                : vertices[v].color;
    from = v;
    t0 = tv;
  }
  return LerpColor(vertices[from].color, vertices[pe.end].color, t0 < 1 ? (t - t0) / (1 - t0) : 1.0);
}

}  // namespace mkh
