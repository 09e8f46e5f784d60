// Exact Coons sub-patches of mesh cells; see render_patches.h for the idea.
#include "render_patches.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace mkh {

Rgb operator+(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
Rgb operator*(double s, Rgb a) { return {s * a.r, s * a.g, s * a.b}; }

Rgb ToRgb(const MkColor& c) {
  const MkColor rgb = ColorAsRgb(c);
  return {rgb.c[0], rgb.c[1], rgb.c[2]};
}

namespace {

// Roots in (0, 1) of the derivative of one coordinate of a cubic, given the
// coordinate's four controls.
int DerivativeRoots(double p0, double p1, double p2, double p3, double t[2]) {
  // A cubic's derivative divided by 3 is a t^2 + b t + c, with the control differences d0, d1, d2
  // as its Bernstein coefficients. Controls 0, 1, 1, 0 give a = 0, b = -2, c = 1, hence the single
  // root 0.5.
  double d0 = p1 - p0, d1 = p2 - p1, d2 = p3 - p2;
  double a = d0 - 2 * d1 + d2, b = 2 * (d1 - d0), c = d0;
  int n = 0;
  auto keep = [&](double r) {
    // The ends are excluded because the caller adds them itself. At most two roots are kept on any
    // path, so t[2] is large enough.
    if (r > 0 && r < 1) t[n++] = r;
  };
  // Without a quadratic term the formula below would divide by about zero, so solve the linear
  // equation. If b vanishes too, the derivative is constant and there is no turning point to
  // report.
  if (std::abs(a) < 1e-14) {
    if (std::abs(b) > 1e-14) keep(-c / b);
    return n;
  }
  double disc = b * b - 4 * a * c;
  if (disc < 0) return 0;
  double s = std::sqrt(disc);
  keep((-b + s) / (2 * a));
  keep((-b - s) / (2 * a));
  return n;
}

}  // namespace

void AddCubicBounds(const Cubic& c, Box* box) {
  // A cubic lies within its controls' hull: when they are all inside the box
  // already, so is the curve (most pieces of a mesh, measured in walk order).
  bool inside = true;
  for (const Pt& p : c.p) inside = inside && p.x >= box->x0 && p.x <= box->x1 && p.y >= box->y0 && p.y <= box->y1;
  if (inside) return;
  box->Add(c.p[0]);
  box->Add(c.p[3]);
  double t[2];
  int n = DerivativeRoots(c.p[0].x, c.p[1].x, c.p[2].x, c.p[3].x, t);
  // The root is an extremum of x only, but the whole point can be added: it lies on the curve, so
  // its y cannot push the box past the true extent.
  for (int k = 0; k < n; ++k) box->Add(CubicPoint(c, t[k]));
  n = DerivativeRoots(c.p[0].y, c.p[1].y, c.p[2].y, c.p[3].y, t);
  for (int k = 0; k < n; ++k) box->Add(CubicPoint(c, t[k]));
}

// --- a side ----------------------------------------------------------------

Cubic CellSide::PieceCubic(int p) const {
  return Cubic{{controls[3 * p], controls[3 * p + 1], controls[3 * p + 2], controls[3 * p + 3]}};
}

Cubic CellSide::Sub(double s0, double s1) const {
  int n = Pieces();
  // The interval's midpoint picks the piece, because an end lying on a piece boundary could round
  // to either side. With 3 pieces, s0 = 1/3 and s1 = 2/3 give 1.5, so piece 1 with t0 = 0 and t1 =
  // 1.
  int p = std::clamp(int(std::floor(0.5 * (s0 + s1) * n)), 0, n - 1);
  double t0 = std::clamp(s0 * n - p, 0.0, 1.0), t1 = std::clamp(s1 * n - p, 0.0, 1.0);
  Cubic piece = PieceCubic(p);
  // A whole piece keeps its stored controls, with no rounding from a subdivision.
  if (t0 == 0 && t1 == 1) return piece;
  return CubicSub(piece, t0, t1);
}

Pt CellSide::At(double s) const {
  int n = Pieces();
  // At s = 1 the floor gives n, one past the last piece. The clamp selects piece n - 1, which is
  // then evaluated at t = 1.
  int p = std::clamp(int(std::floor(s * n)), 0, n - 1);
  return CubicPoint(PieceCubic(p), std::clamp(s * n - p, 0.0, 1.0));
}

// Needs at least two stops in ascending order. With stops at 0, 0.5 and 1, s = 0.75 stops the
// search at k = 2 and mixes the last two colours half and half.
Rgb CellSide::ColorAt(double s) const {
  size_t k = 1;
  while (k + 1 < stopAt.size() && stopAt[k] < s) ++k;
  double span = stopAt[k] - stopAt[k - 1];
  double f = span > 0 ? std::clamp((s - stopAt[k - 1]) / span, 0.0, 1.0) : 0.0;
  return (1 - f) * stopColor[k - 1] + f * stopColor[k];
}

CellSide SideOfPiece(const Mesh& mesh, Axis axis, int line, int piece) {
  CellSide side;
  side.controls = mesh.PieceControls(axis, line, piece);
  const Piece& p = mesh.PieceOf(axis, line, piece);
  // The anchors split the piece into one more cubic than there are anchors. Stops use the same
  // equal shares as the geometry, so colours stay at their vertices: the second of two anchors
  // sits at 2/3.
  double n = double(p.points.size() + 1);
  side.stopAt.push_back(0);
  side.stopColor.push_back(ToRgb(mesh.vertices[mesh.PieceStart(axis, line, piece)].color));
  for (size_t a = 0; a < p.points.size(); ++a) {
    // A knot shapes the curve but has no colour; it still counts in n and in the index a.
    if (p.points[a].vertex == kNoVertex) continue;
    side.stopAt.push_back(double(a + 1) / n);
    side.stopColor.push_back(ToRgb(mesh.vertices[p.points[a].vertex].color));
  }
  side.stopAt.push_back(1);
  side.stopColor.push_back(ToRgb(mesh.vertices[mesh.PieceEnd(axis, line, piece)].color));
  return side;
}

// --- a cell ----------------------------------------------------------------

CoonsCell::CoonsCell(const Mesh& mesh, int i, int j)
    : CoonsCell(SideOfPiece(mesh, kAxisI, j, i), SideOfPiece(mesh, kAxisI, j + 1, i), SideOfPiece(mesh, kAxisJ, i, j),
                SideOfPiece(mesh, kAxisJ, i + 1, j)) {}

CoonsCell::CoonsCell(CellSide bottom, CellSide top, CellSide left, CellSide right)
    : c0_(std::move(bottom)), c1_(std::move(top)), d0_(std::move(left)), d1_(std::move(right)) {
  // The parameters have been moved from by now, so the corners are read from the members. Bottom
  // and top alone supply them; left and right must end at the same points and colours for the
  // blend to reproduce all four sides.
  p00_ = c0_.controls.front(), p10_ = c0_.controls.back();
  p01_ = c1_.controls.front(), p11_ = c1_.controls.back();
  k00_ = c0_.stopColor.front(), k10_ = c0_.stopColor.back();
  k01_ = c1_.stopColor.front(), k11_ = c1_.stopColor.back();
}

namespace {

std::vector<double> PieceCuts(const CellSide& side) {
  std::vector<double> cuts;
  int n = side.Pieces();
  // The first and last cuts come out as exactly 0 and 1, which the equality tests in IsoU and IsoV
  // rely on.
  for (int k = 0; k <= n; ++k) cuts.push_back(double(k) / n);
  return cuts;
}

}  // namespace

std::vector<Cubic> MeshOutline(const Mesh& mesh) {
  std::vector<Cubic> out;
  auto run = [&](Axis axis, int line, int piece, bool backwards) {
    std::vector<Pt> c = mesh.PieceControls(axis, line, piece);
    // A reversed list of 3n + 1 controls still splits at every third one, giving the same cubics
    // run the other way, so each starts where the previous one ended.
    if (backwards) std::reverse(c.begin(), c.end());
    for (size_t k = 0; k + 3 < c.size(); k += 3) out.push_back(Cubic{{c[k], c[k + 1], c[k + 2], c[k + 3]}});
  };
  for (int i = 0; i < mesh.iSize; ++i) run(kAxisI, 0, i, false);
  for (int j = 0; j < mesh.jSize; ++j) run(kAxisJ, mesh.iSize, j, false);
  for (int i = mesh.iSize - 1; i >= 0; --i) run(kAxisI, mesh.jSize, i, true);
  for (int j = mesh.jSize - 1; j >= 0; --j) run(kAxisJ, 0, j, true);
  return out;
}

std::vector<double> MergeCuts(const std::vector<double>& a, const std::vector<double>& b) {
  std::vector<double> all(a);
  all.insert(all.end(), b.begin(), b.end());
  std::sort(all.begin(), all.end());
  std::vector<double> out;
  // Cuts 0, 1/2, 1 and 0, 1/3, 2/3, 1 merge to 0, 1/3, 1/2, 2/3, 1. Near repeats would otherwise
  // make sliver sub-patches.
  for (double s : all)
    if (out.empty() || s - out.back() > 1e-12) out.push_back(s);
  return out;
}

std::vector<double> CoonsCell::CutsU() const { return MergeCuts(PieceCuts(c0_), PieceCuts(c1_)); }
std::vector<double> CoonsCell::CutsV() const { return MergeCuts(PieceCuts(d0_), PieceCuts(d1_)); }

Pt CoonsCell::At(double u, double v) const {
  // The two ruled surfaces together count the corners' bilinear part twice, so it is taken off
  // once. At v = 0 this leaves exactly the bottom side's point.
  Pt ruled = (1 - v) * c0_.At(u) + v * c1_.At(u) + (1 - u) * d0_.At(v) + u * d1_.At(v);
  Pt corners = (1 - u) * (1 - v) * p00_ + u * (1 - v) * p10_ + (1 - u) * v * p01_ + u * v * p11_;
  return ruled - corners;
}

Rgb CoonsCell::ColorAt(double u, double v) const {
  Rgb ruled = (1 - v) * c0_.ColorAt(u) + v * c1_.ColorAt(u) + (1 - u) * d0_.ColorAt(v) + u * d1_.ColorAt(v);
  Rgb corners = (1 - u) * (1 - v) * k00_ + u * (1 - v) * k10_ + (1 - u) * v * k01_ + u * v * k11_;
  Rgb c = ruled + (-1.0) * corners;
  // The blend can overshoot: with black corners and white at the middle of all four sides, the
  // centre comes to 2 before clamping.
  return {std::clamp(c.r, 0.0, 1.0), std::clamp(c.g, 0.0, 1.0), std::clamp(c.b, 0.0, 1.0)};
}

Cubic CoonsCell::IsoU(double v, double u0, double u1) const {
  // Cell sides are returned as they are, so that neighbouring cells share
  // their common side bit for bit.
  if (v == 0) return c0_.Sub(u0, u1);
  if (v == 1) return c1_.Sub(u0, u1);
  Cubic a = c0_.Sub(u0, u1), b = c1_.Sub(u0, u1);
  // The cross terms are linear in u: (1-u) A + u B.
  Pt A = d0_.At(v) - (1 - v) * p00_ - v * p01_;
  // A and B measure how far the left and right sides at v stray from the even straight line
  // between their corners. Both are zero for such straight sides, leaving a plain blend of bottom
  // and top.
  Pt B = d1_.At(v) - (1 - v) * p10_ - v * p11_;
  Cubic out;
  for (int k = 0; k < 4; ++k) {
    // A linear function written as a cubic has its controls at evenly spaced parameters, so adding
    // its values at the thirds to the controls is exact. Over [0, 0.5], control 1 takes u = 1/6.
    double u = u0 + (u1 - u0) * k / 3.0;
    out.p[k] = (1 - v) * a.p[k] + v * b.p[k] + ((1 - u) * A + u * B);
  }
  return out;
}

Cubic CoonsCell::IsoV(double u, double v0, double v1) const {
  if (u == 0) return d0_.Sub(v0, v1);
  if (u == 1) return d1_.Sub(v0, v1);
  Cubic a = d0_.Sub(v0, v1), b = d1_.Sub(v0, v1);
  // Here the corners pair up along u: A belongs to the bottom side and B to the top.
  Pt A = c0_.At(u) - (1 - u) * p00_ - u * p10_;
  Pt B = c1_.At(u) - (1 - u) * p01_ - u * p11_;
  Cubic out;
  for (int k = 0; k < 4; ++k) {
    double v = v0 + (v1 - v0) * k / 3.0;
    out.p[k] = (1 - u) * a.p[k] + u * b.p[k] + ((1 - v) * A + v * B);
  }
  return out;
}

void CellSubPatches(const CoonsCell& cell, const std::vector<double>& us, const std::vector<double>& vs,
                    const std::function<void(const SubPatch&)>& emit) {
  // The subtraction is unsigned, so us must not be empty; vs[0] is read below as well.
  size_t nu = us.size() - 1;
  // The colours and the west/east sides of a row of sub-patches are shared
  // with the neighbours; compute each once.
  std::vector<Rgb> below(nu + 1), above(nu + 1);
  for (size_t a = 0; a <= nu; ++a) below[a] = cell.ColorAt(us[a], vs[0]);
  std::vector<Cubic> south(nu), north(nu), verticals(nu + 1);
  for (size_t a = 0; a < nu; ++a) south[a] = cell.IsoU(vs[0], us[a], us[a + 1]);
  for (size_t b = 0; b + 1 < vs.size(); ++b) {
    for (size_t a = 0; a <= nu; ++a) {
      above[a] = cell.ColorAt(us[a], vs[b + 1]);
      verticals[a] = cell.IsoV(us[a], vs[b], vs[b + 1]);
    }
    for (size_t a = 0; a < nu; ++a) north[a] = cell.IsoU(vs[b + 1], us[a], us[a + 1]);
    for (size_t a = 0; a < nu; ++a) {
      SubPatch p;
      p.south = south[a], p.north = north[a];
      p.west = verticals[a], p.east = verticals[a + 1];
      p.c00 = below[a], p.c10 = below[a + 1], p.c11 = above[a + 1], p.c01 = above[a];
      // The patch is a local of this loop, so emit must copy whatever it keeps.
      emit(p);
    }
    // This row's north curves and upper colours become the next row's south and lower ones,
    // identical to the bit. The swapped-out buffers are overwritten in the next pass.
    south.swap(north);
    below.swap(above);
  }
}

void AppendCellTopDown(const CoonsCell& cell, std::vector<SubPatch>* out) {
  const std::vector<double> us = cell.CutsU();
  // Patches already in out belong to earlier cells; the reversals start at first and leave them
  // alone.
  const size_t first = out->size(), perRow = us.size() - 1;
  CellSubPatches(cell, us, cell.CutsV(), [&](const SubPatch& s) { out->push_back(s); });
  // CellSubPatches goes up in v: turn the order of the rows around, each
  // row keeping its own order.
  std::reverse(out->begin() + first, out->end());
  // With two patches per row, a b, c d was turned into d c, b a; reversing each row gives c d, a
  // b.
  for (size_t row = first; row < out->size(); row += perRow)
    std::reverse(out->begin() + row, out->begin() + row + perRow);
}

}  // namespace mkh
