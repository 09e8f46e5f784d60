#include "mesh_make.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "geometry.h"

namespace mkh {
namespace {

// A chain read backwards.
std::vector<Pt> Reversed(std::vector<Pt> controls) {
  std::reverse(controls.begin(), controls.end());
  return controls;
}

Cubic PieceOfPath(const std::vector<PathAnchor>& a, size_t k) {
  const PathAnchor &s = a[k], &e = a[(k + 1) % a.size()];
  return Cubic{{s.at, s.out, e.in, e.at}};
}

double ControlLength(const Cubic& c) {
  return Length(c.p[1] - c.p[0]) + Length(c.p[2] - c.p[1]) + Length(c.p[3] - c.p[2]);
}

// Twice the signed area of the outline, from eight points per piece.
double OutlineArea(const std::vector<PathAnchor>& a) {
  constexpr int kSamples = 8;
  std::vector<Pt> ring;
  for (size_t k = 0; k < a.size(); ++k) {
    const Cubic c = PieceOfPath(a, k);
    for (int s = 0; s < kSamples; ++s) ring.push_back(CubicPoint(c, double(s) / kSamples));
  }
  double area = 0;
  for (size_t k = 0; k < ring.size(); ++k) {
    const Pt p = ring[k], q = ring[(k + 1) % ring.size()];
    area += p.x * q.y - q.x * p.y;
  }
  return area;
}

// The side of the closed path from anchor `from` to anchor `to`, forwards.
std::vector<Pt> Side(const std::vector<PathAnchor>& a, int from, int to) {
  std::vector<Pt> controls{a[size_t(from)].at};
  for (size_t k = size_t(from); k != size_t(to); k = (k + 1) % a.size()) {
    const Cubic c = PieceOfPath(a, k);
    controls.insert(controls.end(), {c.p[1], c.p[2], c.p[3]});
  }
  return controls;
}

}  // namespace

Surface RectSurface(const Box& r) {
  const Pt du{r.x1 - r.x0, 0}, dv{0, r.y1 - r.y0};
  return [r, du, dv](double u, double v) {
    return SurfacePoint{Pt{r.x0 + u * (r.x1 - r.x0), r.y0 + v * (r.y1 - r.y0)}, du, dv};
  };
}

Surface CoonsSurface(std::vector<Pt> bottom, std::vector<Pt> right, std::vector<Pt> top, std::vector<Pt> left) {
  const Pt p00 = bottom.front(), p10 = bottom.back(), p01 = top.front(), p11 = top.back();
  return [=](double u, double v) {
    const Pt b = ChainPoint(bottom, u), t = ChainPoint(top, u), l = ChainPoint(left, v), r = ChainPoint(right, v);
    SurfacePoint s;
    s.at = (1 - v) * b + v * t + (1 - u) * l + u * r -
           ((1 - u) * (1 - v) * p00 + u * (1 - v) * p10 + (1 - u) * v * p01 + u * v * p11);
    s.du = (1 - v) * ChainDerivative(bottom, u) + v * ChainDerivative(top, u) + r - l -
           ((1 - v) * (p10 - p00) + v * (p11 - p01));
    s.dv = t - b + (1 - u) * ChainDerivative(left, v) + u * ChainDerivative(right, v) -
           ((1 - u) * (p01 - p00) + u * (p11 - p10));
    return s;
  };
}

MkErr MakeGridMesh(int columns, int rows, const Surface& surface, Mesh* mesh) {
  if (columns < 1 || rows < 1 || columns > kMaxMakeSide || rows > kMaxMakeSide) return kMkBadArgumentErr;
  Mesh m;
  if (MkErr err = m.InitGrid(columns, rows)) return err;
  const double du = 1.0 / columns, dv = 1.0 / rows;
  for (int j = 0; j <= rows; ++j)
    for (int i = 0; i <= columns; ++i) {
      const SurfacePoint p = surface(i * du, j * dv);
      const VertexId v = m.Node(i, j);
      m.SetPoint(v, p.at);
      for (Axis axis : {kAxisI, kAxisJ}) {
        const Pt step = axis == kAxisI ? du * p.du : dv * p.dv;
        for (int side : {0, 1}) {
          const int k = m.SegmentIndex(v, axis, side);
          if (k >= 0) m.SetHandle(v, k, side == 0 ? p.at + (1.0 / 3) * step : p.at - (1.0 / 3) * step);
        }
      }
    }
  *mesh = std::move(m);
  return kMkNoErr;
}

void ColorAllNodes(Mesh* mesh, const MkColor& color) {
  for (VertexId v = mesh->FirstVertex(); v != kNoVertex; v = mesh->NextVertex(v)) mesh->vertices[v].color = color;
}

void ColorCorners(Mesh* mesh, const MkColor corners[4]) {
  for (VertexId v = mesh->FirstVertex(); v != kNoVertex; v = mesh->NextVertex(v)) {
    Vertex& r = mesh->vertices[v];
    if (!r.isNode) continue;
    const double u = double(r.i) / mesh->iSize, w = double(r.j) / mesh->jSize;
    r.color = LerpColor(LerpColor(corners[0], corners[1], u), LerpColor(corners[3], corners[2], u), w);
  }
}

bool ColorPreset(Mesh* mesh, const std::string& name) {
  if (name == "white") {
    ColorAllNodes(mesh, RgbColor(1, 1, 1));
  } else if (name == "corners") {
    const MkColor corners[4] = {RgbColor(1, 0, 0), RgbColor(1, 1, 0), RgbColor(0, 1, 0), RgbColor(0, 0, 1)};
    ColorCorners(mesh, corners);
  } else if (name == "gray-ramp") {
    const MkColor corners[4] = {GrayColor(0), GrayColor(1), GrayColor(1), GrayColor(0)};
    ColorCorners(mesh, corners);
  } else {
    return false;
  }
  return true;
}

bool PathCorners(const Path& path, std::vector<PathAnchor>* anchors, int corners[4]) {
  if (!path.closed || path.anchors.size() < 2) return false;
  std::vector<PathAnchor> a = path.anchors;
  while (a.size() < 4) {
    size_t longest = 0;
    for (size_t k = 1; k < a.size(); ++k)
      if (ControlLength(PieceOfPath(a, k)) > ControlLength(PieceOfPath(a, longest))) longest = k;
    Cubic left, right;
    CubicSplit(PieceOfPath(a, longest), 0.5, &left, &right);
    PathAnchor mid;
    mid.at = left.p[3];
    mid.in = left.p[2];
    mid.out = right.p[1];
    mid.corner = false;
    a[longest].out = left.p[1];
    a[(longest + 1) % a.size()].in = right.p[2];
    a.insert(a.begin() + std::ptrdiff_t(longest + 1), mid);
  }
  if (!(std::fabs(OutlineArea(a)) > 0)) return false;
  // Lower left, lower right, upper right, upper left: each the anchor farthest
  // along its diagonal among those not taken yet (the first of equals).
  const Pt towards[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  std::vector<bool> taken(a.size(), false);
  int picked[4];
  for (int d = 0; d < 4; ++d) {
    int best = -1;
    for (size_t k = 0; k < a.size(); ++k)
      if (!taken[k] && (best < 0 || Dot(a[k].at, towards[d]) > Dot(a[size_t(best)].at, towards[d]))) best = int(k);
    taken[size_t(best)] = true;
    picked[d] = best;
  }
  std::vector<int> order(picked, picked + 4);
  std::sort(order.begin(), order.end());
  const int start = int(std::find(order.begin(), order.end(), picked[0]) - order.begin());
  for (int k = 0; k < 4; ++k) corners[k] = order[size_t((start + k) % 4)];
  *anchors = std::move(a);
  return true;
}

bool MeshFromPath(const Path& path, int columns, int rows, const MkColor& color, Mesh* mesh, std::string* error) {
  std::vector<PathAnchor> a;
  int c[4];
  if (!PathCorners(path, &a, c)) {
    *error = "the path must be closed and enclose an area";
    return false;
  }
  std::vector<Pt> bottom, right, top, left;
  if (OutlineArea(a) > 0) {  // counter-clockwise: lower left, lower right, upper right, upper left
    bottom = Side(a, c[0], c[1]);
    right = Side(a, c[1], c[2]);
    top = Reversed(Side(a, c[2], c[3]));
    left = Reversed(Side(a, c[3], c[0]));
  } else {  // clockwise: lower left, upper left, upper right, lower right
    left = Side(a, c[0], c[1]);
    top = Side(a, c[1], c[2]);
    right = Reversed(Side(a, c[2], c[3]));
    bottom = Reversed(Side(a, c[3], c[0]));
  }
  Mesh m;
  if (MakeGridMesh(columns, rows, CoonsSurface(bottom, right, top, left), &m) != kMkNoErr) {
    *error = "rows and columns must be whole numbers from 1 to " + std::to_string(kMaxMakeSide);
    return false;
  }
  ColorAllNodes(&m, color);
  *mesh = std::move(m);
  return true;
}

}  // namespace mkh
