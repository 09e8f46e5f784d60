// The patches of a raster picture of a mesh; see render_raster.h.
#include "render_raster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_map>

#include "render.h"

namespace mkh {

// --- the coarse grid ------------------------------------------------------------

namespace {

// A bound of a control polygon's length in device pixels: each leg measured
// along x plus along y (never shorter than the leg, so never shorter than the
// curve), which needs no square root on a million pieces.
double PolygonSpan(const Pt* c, size_t n, const cairo_matrix_t& m) {
  double span = 0;
  for (size_t k = 0; k + 1 < n; ++k) {
    double dx = c[k + 1].x - c[k].x, dy = c[k + 1].y - c[k].y;
    span += std::abs(m.xx * dx + m.xy * dy) + std::abs(m.yx * dx + m.yy * dy);
  }
  return span;
}

double PieceSpan(const Mesh& mesh, Axis axis, int line, int piece, const cairo_matrix_t& m) {
  const Piece& p = mesh.PieceOf(axis, line, piece);
  if (p.points.empty()) {
    const Pt c[4] = {mesh.vertices[mesh.PieceStart(axis, line, piece)].at, p.out, p.in,
                     mesh.vertices[mesh.PieceEnd(axis, line, piece)].at};
    return PolygonSpan(c, 4, m);
  }
  std::vector<Pt> c = mesh.PieceControls(axis, line, piece);
  return PolygonSpan(c.data(), c.size(), m);
}

// The lines kept over gaps of the given widths: a run of gaps is merged while
// its widths add up to at most kCoarseSide.
std::vector<int> KeptLines(const std::vector<double>& gaps) {
  std::vector<int> lines{0};
  double run = 0;
  for (size_t k = 0; k < gaps.size(); ++k) {
    if (k > 0 && run + gaps[k] > kCoarseSide) {
      lines.push_back(int(k));
      run = 0;
    }
    run += gaps[k];
  }
  lines.push_back(int(gaps.size()));
  return lines;
}

}  // namespace

bool CoarseGrid::Coarser(const Mesh& mesh) const {
  return iLines.size() < size_t(mesh.iSize) + 1 || jLines.size() < size_t(mesh.jSize) + 1;
}

CoarseGrid PictureGrid(const Mesh& mesh, const cairo_matrix_t& toDevice) {
  // A gap's width is that of its widest piece, over all the lines across it:
  // merging node columns merges them over the whole mesh.
  std::vector<double> across(size_t(mesh.iSize), 0.0), along(size_t(mesh.jSize), 0.0);
  for (int j = 0; j <= mesh.jSize; ++j)
    for (int i = 0; i < mesh.iSize; ++i)
      across[size_t(i)] = std::max(across[size_t(i)], PieceSpan(mesh, kAxisI, j, i, toDevice));
  for (int i = 0; i <= mesh.iSize; ++i)
    for (int j = 0; j < mesh.jSize; ++j)
      along[size_t(j)] = std::max(along[size_t(j)], PieceSpan(mesh, kAxisJ, i, j, toDevice));
  return CoarseGrid{KeptLines(across), KeptLines(along)};
}

// --- the resampled mesh ---------------------------------------------------------

namespace {

// The point at parameter s in [0, pieces] of the run of pieces along axis at
// line from piece `first`: each piece gets an equal share, as it has in the
// surface of its cells.
Pt RunPoint(const Mesh& mesh, Axis axis, int line, int first, int pieces, double s) {
  int k = std::clamp(int(std::floor(s)), 0, pieces - 1);
  double t = std::clamp(s - k, 0.0, 1.0);
  const Piece& p = mesh.PieceOf(axis, line, first + k);
  if (p.points.empty())
    return CubicPoint(Cubic{{mesh.vertices[mesh.PieceStart(axis, line, first + k)].at, p.out, p.in,
                             mesh.vertices[mesh.PieceEnd(axis, line, first + k)].at}},
                      t);
  return ChainPoint(mesh.PieceControls(axis, line, first + k), t);
}

// The cubic through the ends of a run of pieces along axis at line from node
// `from` to node `to`, and through its points at one and two thirds.
Cubic RunFit(const Mesh& mesh, Axis axis, int line, int from, int to) {
  const int pieces = to - from;
  Pt p0 = mesh.vertices[mesh.PieceStart(axis, line, from)].at, p3 = mesh.vertices[mesh.PieceEnd(axis, line, to - 1)].at;
  Pt q1 = RunPoint(mesh, axis, line, from, pieces, pieces / 3.0);
  Pt q2 = RunPoint(mesh, axis, line, from, pieces, 2.0 * pieces / 3.0);
  // B(1/3) = q1 and B(2/3) = q2, the two Bernstein sums solved for the
  // handle ends.
  Pt p1 = (1.0 / 6) * (-5.0 * p0 + 18.0 * q1 - 9.0 * q2 + 2.0 * p3);
  Pt p2 = (1.0 / 6) * (2.0 * p0 - 9.0 * q1 + 18.0 * q2 - 5.0 * p3);
  return Cubic{{p0, p1, p2, p3}};
}

// A side of a coarse cell: the run of pieces along axis at line from node
// `from` to node `to`. One piece is itself, knots, vertices and all; a longer
// run (a few pixels, see kCoarseSide) is RunFit, coloured linearly between
// its end nodes.
CellSide RunSide(const Mesh& mesh, Axis axis, int line, int from, int to) {
  if (to - from == 1) return SideOfPiece(mesh, axis, line, from);
  Cubic fit = RunFit(mesh, axis, line, from, to);
  CellSide side;
  side.controls.assign(fit.p, fit.p + 4);
  side.stopAt = {0, 1};
  side.stopColor = {ToRgb(mesh.vertices[mesh.PieceStart(axis, line, from)].color),
                    ToRgb(mesh.vertices[mesh.PieceEnd(axis, line, to - 1)].color)};
  return side;
}

// The side of a coarse cell as most are: one cubic coloured by its end
// nodes. A single piece with knots or vertices on it is not (plain false),
// and is read whole by RunSide when its cell is made.
struct PlainRun {
  Cubic cubic;
  Rgb from, to;
  bool plain = true;
};

PlainRun RunCubic(const Mesh& mesh, Axis axis, int line, int from, int to) {
  PlainRun run;
  const Piece& p = mesh.PieceOf(axis, line, from);
  const Vertex &start = mesh.vertices[mesh.PieceStart(axis, line, from)];
  const Vertex &end = mesh.vertices[mesh.PieceEnd(axis, line, to - 1)];
  run.from = ToRgb(start.color), run.to = ToRgb(end.color);
  if (to - from > 1) {
    run.cubic = RunFit(mesh, axis, line, from, to);
  } else if (p.points.empty()) {
    run.cubic = Cubic{{start.at, p.out, p.in, end.at}};
  } else {
    run.plain = false;
  }
  return run;
}

}  // namespace

std::vector<SubPatch> ResampledPatches(const Mesh& mesh, const CoarseGrid& grid) {
  const std::vector<int>&is = grid.iLines, &js = grid.jLines;
  const size_t ni = is.size() - 1, nj = js.size() - 1;
  // Each side is made once, so the two coarse cells on either side of it
  // share it bit for bit.
  std::vector<PlainRun> across((nj + 1) * ni), along((ni + 1) * nj);  // by row line along I; by column along J
  for (size_t b = 0; b <= nj; ++b)
    for (size_t a = 0; a < ni; ++a) across[b * ni + a] = RunCubic(mesh, kAxisI, js[b], is[a], is[a + 1]);
  for (size_t a = 0; a <= ni; ++a)
    for (size_t b = 0; b < nj; ++b) along[a * nj + b] = RunCubic(mesh, kAxisJ, is[a], js[b], js[b + 1]);
  // In the order MeshSubPatches draws them (the top cell row first, a cut
  // cell from its north side down), so that where patches overlap the same
  // one shows as in the exact picture.
  std::vector<SubPatch> out;
  out.reserve(ni * nj);
  for (size_t b = nj; b-- > 0;)
    for (size_t a = 0; a < ni; ++a) {
      const PlainRun &south = across[b * ni + a], &north = across[(b + 1) * ni + a];
      const PlainRun &west = along[a * nj + b], &east = along[(a + 1) * nj + b];
      if (south.plain && north.plain && west.plain && east.plain) {
        SubPatch s;
        s.south = south.cubic, s.north = north.cubic, s.west = west.cubic, s.east = east.cubic;
        s.c00 = south.from, s.c10 = south.to, s.c01 = north.from, s.c11 = north.to;
        out.push_back(s);
        continue;
      }
      // Knots or vertices on a side: the coarse cell's Coons surface cut
      // into exact pieces, as a mesh cell is.
      AppendCellTopDown(
          CoonsCell(RunSide(mesh, kAxisI, js[b], is[a], is[a + 1]), RunSide(mesh, kAxisI, js[b + 1], is[a], is[a + 1]),
                    RunSide(mesh, kAxisJ, is[a], js[b], js[b + 1]), RunSide(mesh, kAxisJ, is[a + 1], js[b], js[b + 1])),
          &out);
    }
  return out;
}

std::vector<SubPatch> PicturePatches(const Mesh& mesh, const cairo_matrix_t& toDevice) {
  CoarseGrid grid = PictureGrid(mesh, toDevice);
  return grid.Coarser(mesh) ? ResampledPatches(mesh, grid) : MeshSubPatches(mesh);
}

// --- bounding degenerate patches ------------------------------------------------
//
// A patch's cost in samples is about (u + 1) x (v + 1), u and v the lengths
// of its longer control polygons along each parameter in device pixels (see
// render_raster.h); its area is what the picture shows of it. For a regular
// patch the two are close: a square patch costs its area and its border, a
// patch sheared to 10 degrees or bent into an S about four times its area.
// A patch costing more than kDegenerateShare times its area (plus
// kSmallArea, so that patches of a few pixels, whose cost is mostly their
// border, never count) has handles that fold it: its sides are drawn towards
// their chords (the handle ends towards the one-third points) until the
// rasteriser would walk it in no more steps than the straight-sided patch
// over the same corners, the cost of a regular patch there.

namespace {

constexpr double kDegenerateShare = 16;  // empirical: regular patches stay below 5
constexpr double kSmallArea = 16;        // px^2: a 4 x 4 px patch is never degenerate

Pt ToDevice(const cairo_matrix_t& m, Pt p) {
  return {m.xx * p.x + m.xy * p.y + m.x0, m.yx * p.x + m.yy * p.y + m.y0};
}

double PolygonLength(const Cubic& c, const cairo_matrix_t& m) {
  double length = 0;
  for (int k = 0; k < 3; ++k) {
    double dx = c.p[k + 1].x - c.p[k].x, dy = c.p[k + 1].y - c.p[k].y;
    length += std::hypot(m.xx * dx + m.xy * dy, m.yx * dx + m.yy * dy);
  }
  return length;
}

// The cubic with its handle ends moved towards the one-third points of its
// chord: t = 1 keeps it, t = 0 makes it straight.
Cubic Straightened(const Cubic& c, double t) {
  if (t == 1) return c;
  Pt a = Lerp(c.p[0], c.p[3], 1.0 / 3), b = Lerp(c.p[0], c.p[3], 2.0 / 3);
  return Cubic{{c.p[0], Lerp(a, c.p[1], t), Lerp(b, c.p[2], t), c.p[3]}};
}

// The area the patch covers in device pixels, counted as often as it folds
// over itself: the surface on a 5 x 5 grid of parameters, quad by quad.
double SurfaceArea(const SubPatch& s, const cairo_matrix_t& m) {
  constexpr int kSteps = 4;
  Pt south[kSteps + 1], north[kSteps + 1], west[kSteps + 1], east[kSteps + 1];
  for (int k = 0; k <= kSteps; ++k) {
    double t = double(k) / kSteps;
    south[k] = CubicPoint(s.south, t), north[k] = CubicPoint(s.north, t);
    west[k] = CubicPoint(s.west, t), east[k] = CubicPoint(s.east, t);
  }
  const Pt p00 = s.south.p[0], p10 = s.south.p[3], p01 = s.north.p[0], p11 = s.north.p[3];
  Pt grid[kSteps + 1][kSteps + 1];
  for (int a = 0; a <= kSteps; ++a)
    for (int b = 0; b <= kSteps; ++b) {
      double u = double(a) / kSteps, v = double(b) / kSteps;
      Pt ruled = (1 - v) * south[a] + v * north[a] + (1 - u) * west[b] + u * east[b];
      Pt corners = (1 - u) * (1 - v) * p00 + u * (1 - v) * p10 + (1 - u) * v * p01 + u * v * p11;
      grid[a][b] = ToDevice(m, ruled - corners);
    }
  double area = 0;
  for (int a = 0; a < kSteps; ++a)
    for (int b = 0; b < kSteps; ++b) {
      Pt d1 = grid[a + 1][b + 1] - grid[a][b], d2 = grid[a][b + 1] - grid[a + 1][b];
      area += 0.5 * std::abs(d1.x * d2.y - d1.y * d2.x);
    }
  return area;
}

double Squared(Pt d) { return d.x * d.x + d.y * d.y; }

// The square of the steps the rasteriser takes along a cubic: 3 sqrt(2)
// times its bound on the cubic's speed (the longest of the end handles and
// half the legs that skip a control).
double CurveStepsSquared(const Pt& p0, const Pt& p1, const Pt& p2, const Pt& p3) {
  return 18 * std::max(std::max(Squared(p1 - p0), Squared(p3 - p2)),
                       0.25 * std::max(Squared(p2 - p0), Squared(p3 - p1)));
}

// Steps as the rasteriser takes them: rounded up to a power of two.
double PowerOfTwoSteps(double squared) {
  int exponent;
  std::frexp(std::max(1.0, squared), &exponent);
  return std::ldexp(1.0, (exponent + 1) / 2);
}

// A patch's twelve boundary controls in device space.
struct DeviceSides {
  Cubic south, north, west, east;
};

DeviceSides OnDevice(const SubPatch& s, const cairo_matrix_t& m) {
  DeviceSides d;
  for (int k = 0; k < 4; ++k) {
    d.south.p[k] = ToDevice(m, s.south.p[k]), d.north.p[k] = ToDevice(m, s.north.p[k]);
    d.west.p[k] = ToDevice(m, s.west.p[k]), d.east.p[k] = ToDevice(m, s.east.p[k]);
  }
  return d;
}

// The samples the rasteriser takes over a patch: the steps of its slowest
// control curve along v times those along u, over the 4 x 4 controls of the
// patch, whose inner four are the Coons ones the rasteriser fills in. The
// sides are drawn by t first (an affine map keeps the one-third points).
double RasterSamples(const DeviceSides& d, double t) {
  Pt g[4][4];  // [along u][along v]
  const Cubic south = Straightened(d.south, t), north = Straightened(d.north, t);
  const Cubic west = Straightened(d.west, t), east = Straightened(d.east, t);
  for (int k = 0; k < 4; ++k) {
    g[k][0] = south.p[k], g[k][3] = north.p[k];
    g[0][k] = west.p[k], g[3][k] = east.p[k];
  }
  // Each inner control from the boundary, seen from its nearest corner.
  for (int a : {1, 2})
    for (int b : {1, 2}) {
      auto at = [&](int i, int j) { return g[a == 1 ? i : 3 - i][b == 1 ? j : 3 - j]; };
      g[a][b] = (1.0 / 9) * (-4.0 * at(0, 0) + 6.0 * (at(0, 1) + at(1, 0)) - 2.0 * (at(0, 3) + at(3, 0)) +
                             3.0 * (at(3, 1) + at(1, 3)) - 1.0 * at(3, 3));
    }
  double u = 0, v = 0;
  for (int k = 0; k < 4; ++k) {
    u = std::max(u, CurveStepsSquared(g[0][k], g[1][k], g[2][k], g[3][k]));
    v = std::max(v, CurveStepsSquared(g[k][0], g[k][1], g[k][2], g[k][3]));
  }
  return (PowerOfTwoSteps(u) + 1) * (PowerOfTwoSteps(v) + 1);
}

constexpr double kSmallestFactor = 1e-6;  // below it a side is as good as straight

// The largest factor t (within an eighth of itself) at which the patch's sides, all drawn by
// t, cost the rasteriser no more samples than the straight-sided patch.
double StraighteningFactor(const SubPatch& s, const cairo_matrix_t& m) {
  const DeviceSides d = OnDevice(s, m);
  const double budget = RasterSamples(d, 0), full = RasterSamples(d, 1);
  if (full <= budget) return 1;
  // Far out the steps grow with the handles, so the samples with t squared:
  // start there, halve until it fits, then halve the interval above a few
  // times.
  double lo = std::min(0.5, std::sqrt(budget / full)), hi = 1;
  while (RasterSamples(d, lo) > budget) {
    hi = lo, lo *= 0.5;
    if (lo < kSmallestFactor) return 0;
  }
  for (int step = 0; step < 3; ++step) {
    double mid = 0.5 * (lo + hi);
    (RasterSamples(d, mid) <= budget ? lo : hi) = mid;
  }
  return lo;
}

struct CubicKey {
  size_t operator()(const Cubic& c) const {
    // Neighbouring sides differ in every control: the ends and one handle
    // are enough to tell them apart.
    uint64_t h = 0;
    for (double d : {c.p[0].x, c.p[0].y, c.p[1].x, c.p[3].x, c.p[3].y}) {
      d += 0.0;  // -0 == 0: one key
      uint64_t bits;
      std::memcpy(&bits, &d, sizeof bits);
      h = (h ^ bits) * 0x9e3779b97f4a7c15ull;
    }
    return size_t(h ^ (h >> 29));
  }
};

struct CubicSame {
  bool operator()(const Cubic& a, const Cubic& b) const {
    for (int k = 0; k < 4; ++k)
      if (a.p[k] != b.p[k]) return false;
    return true;
  }
};

}  // namespace

double RasterWork(const SubPatch& s, const cairo_matrix_t& m) {
  double u = std::max(PolygonLength(s.south, m), PolygonLength(s.north, m));
  double v = std::max(PolygonLength(s.west, m), PolygonLength(s.east, m));
  return (u + 1) * (v + 1);
}

double BoundRasterWork(std::vector<SubPatch>* patches, const cairo_matrix_t& toDevice) {
  // The factor of each side that some patch needs drawn in, the smallest
  // asked; sides are keyed by value, as neighbours share them.
  std::unordered_map<Cubic, double, CubicKey, CubicSame> factors;
  double smallest = 1;
  for (const SubPatch& s : *patches) {
    // Most patches are small: their spans (never shorter than their lengths)
    // tell so without a square root.
    double u = std::max(PolygonSpan(s.south.p, 4, toDevice), PolygonSpan(s.north.p, 4, toDevice));
    double v = std::max(PolygonSpan(s.west.p, 4, toDevice), PolygonSpan(s.east.p, 4, toDevice));
    if ((u + 1) * (v + 1) <= kDegenerateShare * kSmallArea) continue;
    double work = RasterWork(s, toDevice);
    if (work <= kDegenerateShare * kSmallArea) continue;
    if (work <= kDegenerateShare * (SurfaceArea(s, toDevice) + kSmallArea)) continue;
    double t = StraighteningFactor(s, toDevice);
    if (t == 1) continue;
    smallest = std::min(smallest, t);
    for (const Cubic* side : {&s.south, &s.north, &s.west, &s.east}) {
      auto [at, added] = factors.emplace(*side, t);
      if (!added) at->second = std::min(at->second, t);
    }
  }
  if (factors.empty()) return 1;
  for (SubPatch& s : *patches)
    for (Cubic* side : {&s.south, &s.north, &s.west, &s.east}) {
      auto at = factors.find(*side);
      if (at != factors.end()) *side = Straightened(*side, at->second);
    }
  return smallest;
}

}  // namespace mkh
