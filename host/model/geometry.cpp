// Cubic Bezier pieces and chains of them.
//
// A chain is parameterised with an equal share per cubic piece: this is the
// parameter the mesh uses for colours and for cutting grid lines, so every
// caller agrees on where "parameter s of a piece" is.
//
// FitCubicToChain replaces a chain by one cubic with fixed ends and fixed end
// tangent directions; only the two handle lengths are free. They come from
// linear least squares (the classic two-by-two normal equations of curve
// fitting) against points sampled on the chain. The sample parameters are
// first estimated piece by piece (PieceShares: from the handle-length ratios
// at the knots, else the chord) and then improved by Newton steps towards the
// nearest point of the current fit. When the chain is itself a cubic cut by
// de Casteljau the estimate is already exact and the fit finds that cubic
// again to round-off; for other chains the fit is the least-squares best of
// its family after kNewtonPasses improvements, with no stated tolerance.
#include "geometry.h"

#include <algorithm>

namespace mkh {

void Box::Add(Pt p) {
  x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
  x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
}

void Box::Add(const Box& b) {
  if (b.Empty()) return;
  Add(Pt{b.x0, b.y0});
  Add(Pt{b.x1, b.y1});
}

Box Intersection(const Box& a, const Box& b) {
  Box out;
  if (a.Empty() || b.Empty()) return out;
  out.x0 = std::max(a.x0, b.x0), out.y0 = std::max(a.y0, b.y0);
  out.x1 = std::min(a.x1, b.x1), out.y1 = std::min(a.y1, b.y1);
  return out.Empty() ? Box{} : out;
}

Pt CubicPoint(const Cubic& c, double t) {
  double s = 1 - t;
  double b0 = s * s * s, b1 = 3 * s * s * t, b2 = 3 * s * t * t, b3 = t * t * t;
  return {b0 * c.p[0].x + b1 * c.p[1].x + b2 * c.p[2].x + b3 * c.p[3].x,
          b0 * c.p[0].y + b1 * c.p[1].y + b2 * c.p[2].y + b3 * c.p[3].y};
}

Pt CubicDerivative(const Cubic& c, double t) {
  double s = 1 - t;
  Pt d0 = c.p[1] - c.p[0], d1 = c.p[2] - c.p[1], d2 = c.p[3] - c.p[2];
  return 3 * (s * s) * d0 + 3 * (2 * s * t) * d1 + 3 * (t * t) * d2;
}

static Pt CubicSecond(const Cubic& c, double t) {
  Pt a = c.p[2] - 2 * c.p[1] + c.p[0], b = c.p[3] - 2 * c.p[2] + c.p[1];
  return 6 * (1 - t) * a + 6 * t * b;
}

void CubicSplit(const Cubic& c, double t, Cubic* left, Cubic* right) {
  Pt a = Lerp(c.p[0], c.p[1], t), b = Lerp(c.p[1], c.p[2], t), d = Lerp(c.p[2], c.p[3], t);
  Pt ab = Lerp(a, b, t), bd = Lerp(b, d, t);
  Pt m = Lerp(ab, bd, t);
  Cubic l{{c.p[0], a, ab, m}}, r{{m, bd, d, c.p[3]}};
  if (left) *left = l;
  if (right) *right = r;
}

Cubic CubicSub(const Cubic& c, double t0, double t1) {
  Cubic left, mid;
  CubicSplit(c, t1, &left, nullptr);
  if (t1 <= 0) return Cubic{{left.p[0], left.p[0], left.p[0], left.p[0]}};
  CubicSplit(left, t0 / t1, nullptr, &mid);
  return mid;
}

// The cubic piece of a chain at chain parameter s and the local parameter.
static Cubic ChainPiece(const std::vector<Pt>& controls, double s, double* t) {
  int n = int(controls.size() / 3);
  s = std::clamp(s, 0.0, 1.0);
  double x = s * n;
  int k = std::min(int(x), n - 1);
  *t = x - k;
  return Cubic{{controls[3 * k], controls[3 * k + 1], controls[3 * k + 2], controls[3 * k + 3]}};
}

Pt ChainPoint(const std::vector<Pt>& controls, double s) {
  if (controls.size() < 4) return controls.empty() ? Pt{} : controls[0];
  double t;
  Cubic c = ChainPiece(controls, s, &t);
  return CubicPoint(c, t);
}

Pt ChainDerivative(const std::vector<Pt>& controls, double s) {
  if (controls.size() < 4) return Pt{};
  double t;
  Cubic c = ChainPiece(controls, s, &t);
  return double(controls.size() / 3) * CubicDerivative(c, t);
}

namespace {

// Samples per cubic piece of the chain: the chain pieces are smooth cubics, so
// 24 samples each pin the least-squares problem down far beyond what two free
// lengths need.
constexpr int kSamplesPerPiece = 24;
// Newton passes over the sample parameters; each pass roughly squares the
// parameter error once the fit is close, four bring an exact cubic to
// round-off.
constexpr int kNewtonPasses = 4;
// Neighbouring pieces whose parameter shares differ by more than this factor
// are treated as differing by this factor: beyond it a piece adds too few
// samples to matter and the product of ratios could underflow.
constexpr double kMinShareRatio = 1e-3;

Pt Unit(Pt d) {
  double l = Length(d);
  return l > 0 ? (1 / l) * d : Pt{};
}

// Handle lengths (alpha along t0 from p0, beta along t1 from p3) that
// minimise the squared distance to q at parameters u.
void SolveLengths(Pt p0, Pt p3, Pt t0, Pt t1, const std::vector<Pt>& q, const std::vector<double>& u,
                  double* alpha, double* beta) {
  double c11 = 0, c12 = 0, c22 = 0, x1 = 0, x2 = 0;
  for (size_t i = 0; i < q.size(); ++i) {
    double t = u[i], s = 1 - t;
    double b0 = s * s * s, b1 = 3 * s * s * t, b2 = 3 * s * t * t, b3 = t * t * t;
    Pt a1 = b1 * t0, a2 = b2 * t1;
    Pt r = q[i] - ((b0 + b1) * p0 + (b2 + b3) * p3);
    c11 += Dot(a1, a1);
    c12 += Dot(a1, a2);
    c22 += Dot(a2, a2);
    x1 += Dot(r, a1);
    x2 += Dot(r, a2);
  }
  double chord = Length(p3 - p0);
  double det = c11 * c22 - c12 * c12;
  double scale = c11 * c22;
  // A determinant this small against its terms means the two handle
  // directions act alike on every sample (both tangents along the chord of a
  // straight chain): the lengths are then not determined.
  if (scale > 0 && std::fabs(det) > 1e-12 * scale) {
    *alpha = (x1 * c22 - c12 * x2) / det;
    *beta = (c11 * x2 - c12 * x1) / det;
  } else {
    *alpha = *beta = chord / 3;
  }
  // A negative length would turn a tangent round: fall back to the usual
  // one-third-of-the-chord handles, which keep the directions.
  if (!(*alpha >= 0) || !(*beta >= 0)) *alpha = *beta = chord / 3;
}

// The share of the fitted cubic's parameter that each piece of the chain
// takes. Where the chain is C1 at a knot, the ratio of its in- and out-handle
// lengths is the ratio of the neighbouring shares; that is exactly how a
// cubic cut by de Casteljau splits its parameter, so a cut cubic gets its
// true parameters back. Elsewhere (a zero handle) the ratio of the pieces'
// control-polygon lengths stands in, a chord-length estimate.
std::vector<double> PieceShares(const std::vector<Pt>& c) {
  int n = int(c.size() / 3);
  auto polygon = [&](int m) {
    return Length(c[3 * m + 1] - c[3 * m]) + Length(c[3 * m + 2] - c[3 * m + 1]) + Length(c[3 * m + 3] - c[3 * m + 2]);
  };
  std::vector<double> w(n, 1.0);
  for (int m = 1; m < n; ++m) {
    double in = Length(c[3 * m] - c[3 * m - 1]), out = Length(c[3 * m + 1] - c[3 * m]);
    double ratio;
    if (in > 0 && out > 0) {
      ratio = out / in;
    } else {
      double a = polygon(m - 1), b = polygon(m);
      ratio = a > 0 && b > 0 ? b / a : 1.0;
    }
    w[m] = w[m - 1] * std::clamp(ratio, kMinShareRatio, 1 / kMinShareRatio);
  }
  double sum = 0;
  for (double x : w) sum += x;
  for (double& x : w) x /= sum;
  return w;
}

}  // namespace

Cubic FitCubicToChain(const std::vector<Pt>& controls) {
  Pt p0 = controls.front(), p3 = controls.back();
  size_t last = controls.size() - 1;
  Pt t0 = Unit(controls[1] - p0);
  if (Length(t0) == 0) t0 = Unit(p3 - p0);
  Pt t1 = Unit(controls[last - 1] - p3);
  if (Length(t1) == 0) t1 = Unit(p0 - p3);

  int n = int(controls.size() / 3);
  std::vector<double> share = PieceShares(controls);
  std::vector<Pt> q;
  std::vector<double> u;
  q.reserve(size_t(n) * kSamplesPerPiece + 1);
  u.reserve(q.capacity());
  double start = 0;
  for (int m = 0; m < n; ++m) {
    Cubic c{{controls[3 * m], controls[3 * m + 1], controls[3 * m + 2], controls[3 * m + 3]}};
    for (int k = 0; k < kSamplesPerPiece; ++k) {
      double t = double(k) / kSamplesPerPiece;
      q.push_back(CubicPoint(c, t));
      u.push_back(start + share[m] * t);
    }
    start += share[m];
  }
  q.push_back(p3);
  u.push_back(1);

  double alpha, beta;
  SolveLengths(p0, p3, t0, t1, q, u, &alpha, &beta);
  for (int pass = 0; pass < kNewtonPasses; ++pass) {
    Cubic c{{p0, p0 + alpha * t0, p3 + beta * t1, p3}};
    for (size_t i = 1; i + 1 < q.size(); ++i) {
      Pt d = CubicPoint(c, u[i]) - q[i];
      Pt d1 = CubicDerivative(c, u[i]), d2 = CubicSecond(c, u[i]);
      double den = Dot(d1, d1) + Dot(d, d2);
      if (!(den > 0)) continue;
      // Keep a step only when it brings the sample's foot point closer: on a
      // loop Newton can jump to the wrong branch.
      double next = std::clamp(u[i] - Dot(d, d1) / den, 0.0, 1.0);
      if (Length(CubicPoint(c, next) - q[i]) < Length(d)) u[i] = next;
    }
    SolveLengths(p0, p3, t0, t1, q, u, &alpha, &beta);
  }
  return Cubic{{p0, p0 + alpha * t0, p3 + beta * t1, p3}};
}

}  // namespace mkh
