// Points and cubic Bezier pieces of the workbench host's model, in double
// precision. The boundary is single precision; the model keeps doubles so that
// repeated edits do not drift.
#pragma once

#include <cmath>
#include <vector>

namespace mkh {

struct Pt {
  double x = 0, y = 0;
};

inline Pt operator+(Pt a, Pt b) { return {a.x + b.x, a.y + b.y}; }
inline Pt operator-(Pt a, Pt b) { return {a.x - b.x, a.y - b.y}; }
inline Pt operator*(double s, Pt a) { return {s * a.x, s * a.y}; }
inline bool operator==(Pt a, Pt b) { return a.x == b.x && a.y == b.y; }
inline bool operator!=(Pt a, Pt b) { return !(a == b); }
inline double Dot(Pt a, Pt b) { return a.x * b.x + a.y * b.y; }
inline double Length(Pt a) { return std::hypot(a.x, a.y); }
inline Pt Lerp(Pt a, Pt b, double t) { return a + t * (b - a); }

// An axis-aligned box that starts empty.
struct Box {
  double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
  bool Empty() const { return x0 > x1 || y0 > y1; }
  void Add(Pt p);
  void Add(const Box& b);
};

// The part two boxes share (Empty when they do not meet).
Box Intersection(const Box& a, const Box& b);

// A cubic Bezier piece p0 (anchor), p1, p2 (handle ends), p3 (anchor).
struct Cubic {
  Pt p[4];
};

Pt CubicPoint(const Cubic& c, double t);
Pt CubicDerivative(const Cubic& c, double t);
// de Casteljau at t: left runs 0..t, right t..1.
void CubicSplit(const Cubic& c, double t, Cubic* left, Cubic* right);
// The part of c between parameters t0 < t1.
Cubic CubicSub(const Cubic& c, double t0, double t1);

// A chain of cubic pieces given as 3n + 1 controls (anchor, out, in, anchor, ...).
// The chain's parameter gives each piece an equal share: s in [0, 1] falls in
// piece floor(s * n).
Pt ChainPoint(const std::vector<Pt>& controls, double s);
Pt ChainDerivative(const std::vector<Pt>& controls, double s);  // d/ds

// One cubic that replaces a chain of cubic pieces (3n + 1 controls): the same
// end points, the end tangent directions of the chain's first and last handle
// (the chord where a handle has length 0), handle lengths by least squares
// against points sampled on the chain. See geometry.cpp for the method.
Cubic FitCubicToChain(const std::vector<Pt>& controls);

}  // namespace mkh
