/*
 * Builds new meshes by sampling a surface, a function from (u, v) in the unit square to a point
 * and its two derivatives, at the nodes of a regular grid. The surface is either a plain rectangle
 * or a blend of four boundary curves, and the curves come from a closed path cut at four chosen
 * anchors. Colours are laid on afterwards, in a separate pass over the vertices. Each mesh is
 * completed in a local variable and moved out last, so a refused request leaves the caller's mesh
 * as it was.
 */
#include "mesh_make.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "geometry.h"

namespace mkh {
namespace {

// A chain read backwards.
std::vector<Pt> Reversed(std::vector<Pt> controls) {
  std::reverse(controls.begin(), controls.end());
  return controls;
}

// The end anchor wraps, so the last piece runs back to anchor 0: n anchors give n pieces, which
// holds only for a closed path.
Cubic PieceOfPath(const std::vector<PathAnchor>& a, size_t k) {
  const PathAnchor &s = a[k], &e = a[(k + 1) % a.size()];
  return Cubic{{s.at, s.out, e.in, e.at}};
}

// The length of the control polygon, never shorter than the curve itself. It is cheap and serves
// only to compare pieces.
double ControlLength(const Cubic& c) {
  return Length(c.p[1] - c.p[0]) + Length(c.p[2] - c.p[1]) + Length(c.p[3] - c.p[2]);
}

// Twice the signed area of the outline, from eight points per piece.
double OutlineArea(const std::vector<PathAnchor>& a) {
  constexpr int kSamples = 8;
  std::vector<Pt> ring;
  for (size_t k = 0; k < a.size(); ++k) {
    const Cubic c = PieceOfPath(a, k);
    // The sample at the piece's end is left out because the next piece starts with it.
    for (int s = 0; s < kSamples; ++s) ring.push_back(CubicPoint(c, double(s) / kSamples));
  }
  double area = 0;
  for (size_t k = 0; k < ring.size(); ++k) {
    const Pt p = ring[k], q = ring[(k + 1) % ring.size()];
    // Shoelace sum, positive when the ring runs counter-clockwise with y upwards: the unit square
    // from (0,0) by (1,0) and (1,1) gives +2.
    area += p.x * q.y - q.x * p.y;
  }
  return area;
}

// The side of the closed path from anchor `from` to anchor `to`, forwards.
std::vector<Pt> Side(const std::vector<PathAnchor>& a, int from, int to) {
  std::vector<Pt> controls{a[size_t(from)].at};
  // Each piece adds three controls after the shared anchor, giving the 3n + 1 of a chain. With 6
  // anchors, 4 to 1 takes pieces 4, 5 and 0, so 10 controls. Equal indices would give a lone point
  // and no piece.
  for (size_t k = size_t(from); k != size_t(to); k = (k + 1) % a.size()) {
    const Cubic c = PieceOfPath(a, k);
    controls.insert(controls.end(), {c.p[1], c.p[2], c.p[3]});
  }
  return controls;
}

// A chain of cubic pieces read by arc length, so that nodes spread evenly
// along a side whatever its handles (a straight side drawn with handles on
// its anchors runs slowly near them in its own parameter).
class ArcChain {
 public:
  // Tabulates the summed chord length at equal parameter steps, 256 per piece; two pieces give 513
  // entries. The lengths never decrease, which the binary search in Param needs.
  explicit ArcChain(std::vector<Pt> controls) : controls_(std::move(controls)) {
    const size_t pieces = (controls_.size() - 1) / 3;
    const size_t n = std::max<size_t>(1, pieces) * kSamplesPerPiece;
    param_.resize(n + 1);
    length_.resize(n + 1);
    Pt last = ChainPoint(controls_, 0);
    for (size_t k = 0; k <= n; ++k) {
      param_[k] = double(k) / double(n);
      const Pt p = ChainPoint(controls_, param_[k]);
      length_[k] = k == 0 ? 0 : length_[k - 1] + Length(p - last);
      last = p;
    }
  }

  // The point a fraction u of the length along.
  Pt At(double u) const { return ChainPoint(controls_, Param(u)); }
  // d/du, by central differences (one-sided at the ends).
  Pt Derivative(double u) const {
    // At an end the interval is cut to half its width, so the division uses the real hi - lo
    // rather than twice the step.
    const double lo = std::max(0.0, u - kStep), hi = std::min(1.0, u + kStep);
    return (1 / (hi - lo)) * (At(hi) - At(lo));
  }

 private:
  // Nodes land within about 1e-5 of the side's length from their place
  // (measured on sides whose handles sit on their anchors, the worst case);
  // the step of the differences is far below a cell of the largest mesh
  // (1 / kMaxMakeSide).
  static constexpr size_t kSamplesPerPiece = 256;
  static constexpr double kStep = 1e-6;

  double Param(double u) const {
    const double total = length_.back();
    // A side whose points all coincide has no length to divide by; the parameter then passes
    // through unchanged.
    if (!(total > 0)) return u;
    const double want = std::clamp(u, 0.0, 1.0) * total;
    // Finds the first entry not below the wanted length, then interpolates in the step before it.
    // With lengths 0, 1, 3 at parameters 0, 0.5, 1, wanting 2 gives k = 2, f = 0.5 and parameter
    // 0.75.
    size_t k = size_t(std::lower_bound(length_.begin(), length_.end(), want) - length_.begin());
    if (k == 0) return 0;
    if (k >= length_.size()) return 1;
    const double span = length_[k] - length_[k - 1];
    const double f = span > 0 ? (want - length_[k - 1]) / span : 0;
    return param_[k - 1] + f * (param_[k] - param_[k - 1]);
  }

  std::vector<Pt> controls_;
  std::vector<double> param_, length_;
};

}  // namespace

Surface RectSurface(const Box& r) {
  const Pt du{r.x1 - r.x0, 0}, dv{0, r.y1 - r.y0};
  return [r, du, dv](double u, double v) {
    return SurfacePoint{Pt{r.x0 + u * (r.x1 - r.x0), r.y0 + v * (r.y1 - r.y0)}, du, dv};
  };
}

// Bottom and top must run with u, left and right with v, and the sides must meet at the corners,
// which are read from bottom and top alone. The returned function holds its own copies of the
// chains, so it may outlive the arguments.
Surface CoonsSurface(std::vector<Pt> bottom, std::vector<Pt> right, std::vector<Pt> top, std::vector<Pt> left) {
  const ArcChain b(std::move(bottom)), r(std::move(right)), t(std::move(top)), l(std::move(left));
  const Pt p00 = b.At(0), p10 = b.At(1), p01 = t.At(0), p11 = t.At(1);
  return [=](double u, double v) {
    const Pt bu = b.At(u), tu = t.At(u), lv = l.At(v), rv = r.At(v);
    SurfacePoint s;
    // Subtracting the bilinear corner patch removes what the two blends count twice. At v = 0 the
    // left and right terms cancel against p00 and p10, leaving exactly the bottom curve; the other
    // sides follow likewise.
    s.at = (1 - v) * bu + v * tu + (1 - u) * lv + u * rv -
           ((1 - u) * (1 - v) * p00 + u * (1 - v) * p10 + (1 - u) * v * p01 + u * v * p11);
    s.du = (1 - v) * b.Derivative(u) + v * t.Derivative(u) + rv - lv - ((1 - v) * (p10 - p00) + v * (p11 - p01));
    s.dv = tu - bu + (1 - u) * l.Derivative(v) + u * r.Derivative(v) - ((1 - u) * (p01 - p00) + u * (p11 - p10));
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
        // The derivatives are per unit of u or v, so scaling by the cell's share gives the step
        // across one cell; a cubic's handle lies a third of that from its node. A width of 100 in
        // 4 columns gives a step of 25 and handles 8.33 away.
        const Pt step = axis == kAxisI ? du * p.du : dv * p.dv;
        for (int side : {0, 1}) {
          // The index is negative where the node has no segment on that side, as on the mesh's
          // border. Side 0 leads forwards along the axis and side 1 backwards, hence the opposite
          // signs.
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

// The corners go round the mesh: (0,0), (1,0), (1,1), (0,1) in (u, w). That is why the second
// blend runs from corners[3] to corners[2]. Non-node vertices keep their colour.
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
    // Equal inks at corners 0 and 3, and at 1 and 2, make the ramp depend on u alone: a quarter of
    // the way across the ink is 0.25.
    const MkColor corners[4] = {GrayColor(0), GrayColor(1), GrayColor(1), GrayColor(0)};
    ColorCorners(mesh, corners);
  } else {
    return false;
  }
  return true;
}

// Returns an empty string for a usable spec, else the message to show. The preset is looked at
// only when no colour is given.
std::string CheckNewMesh(const NewMeshSpec& spec) {
  if (spec.rows < 1 || spec.columns < 1 || spec.rows > kMaxMakeSide || spec.columns > kMaxMakeSide)
    return "rows and columns must be whole numbers from 1 to " + std::to_string(kMaxMakeSide);
  // Written as a negated "greater than" so that NaN coordinates are refused along with empty or
  // inverted rectangles.
  if (spec.hasRect && !(spec.rect.x1 > spec.rect.x0 && spec.rect.y1 > spec.rect.y0))
    return "the rectangle must have an area";
  if (!spec.hasColor) {
    // Trying the name on a one-cell mesh keeps the list of presets in ColorPreset alone.
    Mesh probe;
    if (probe.InitGrid(1, 1) != kMkNoErr || !ColorPreset(&probe, spec.preset))
      return "the colour preset must be white, corners or gray-ramp";
  }
  return "";
}

Art* AddNewMesh(Document* doc, const NewMeshSpec& spec) {
  if (!CheckNewMesh(spec).empty()) return nullptr;
  Box rect = spec.rect;
  if (!spec.hasRect) {
    rect = Box();
    rect.Add(Pt{0, 0});
    // Without a rectangle each cell is 10 by 10 from the origin: 4 columns and 3 rows cover 40 by
    // 30.
    rect.Add(Pt{10.0 * spec.columns, 10.0 * spec.rows});
  }
  Mesh mesh;
  if (MakeGridMesh(spec.columns, spec.rows, RectSurface(rect), &mesh) != kMkNoErr) return nullptr;
  if (spec.hasColor) ColorAllNodes(&mesh, spec.color);
  else ColorPreset(&mesh, spec.preset);
  Art* art = nullptr;
  // The document is first touched here, once the mesh is complete, so a failure above adds no art.
  if (doc->Create(kMesh, kMkPlaceAboveAll, nullptr, &art) != kMkNoErr) return nullptr;
  art->name = NextMeshName(*doc);
  art->mesh = std::move(mesh);
  for (Art* other : doc->root.children)
    if (other->alive) doc->SetSelected(*other, false);
  doc->SetSelected(*art, true);
  return art;
}

// Goes one past the highest number in use and does not fill gaps: "Mesh 2" and "Mesh 7" lead to
// "Mesh 8", while "Mesh 9a" is ignored. The size limit allows at most nine digits, so the number
// and its successor fit a 32-bit long.
std::string NextMeshName(Document& doc) {
  long last = 0;
  for (Art* art : doc.All()) {
    const std::string& n = art->name;
    if (n.size() > 5 && n.size() < 15 && n.compare(0, 5, "Mesh ") == 0 &&
        n.find_first_not_of("0123456789", 5) == std::string::npos)
      last = std::max(last, std::atol(n.c_str() + 5));
  }
  return "Mesh " + std::to_string(last + 1);
}

// On success the corners are indices into *anchors, not into path.anchors, since splitting may
// have added some. They follow the path's own direction, starting from the lower left pick.
bool PathCorners(const Path& path, std::vector<PathAnchor>* anchors, int corners[4]) {
  if (!path.closed || path.anchors.size() < 2) return false;
  std::vector<PathAnchor> a = path.anchors;
  // Four distinct corners need four anchors, so the longest piece is halved until there are
  // enough. The split leaves the curve's shape unchanged.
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
    // Both neighbours' handles are set before the insertion, which shifts the later indices. When
    // the last piece is split, the neighbour wraps to anchor 0.
    a[(longest + 1) % a.size()].in = right.p[2];
    a.insert(a.begin() + std::ptrdiff_t(longest + 1), mid);
  }
  // Refuses outlines that enclose nothing, such as one going out and back on itself, and also a
  // NaN area.
  if (!(std::fabs(OutlineArea(a)) > 0)) return false;
  // Lower left, lower right, upper right, upper left: each the anchor farthest
  // along its diagonal among those not taken yet (the first of equals).
  const Pt towards[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  std::vector<bool> taken(a.size(), false);
  int picked[4];
  for (int d = 0; d < 4; ++d) {
    int best = -1;
    // With at least four anchors and at most three taken, one is always free, so best ends up
    // valid.
    for (size_t k = 0; k < a.size(); ++k)
      if (!taken[k] && (best < 0 || Dot(a[k].at, towards[d]) > Dot(a[size_t(best)].at, towards[d]))) best = int(k);
    taken[size_t(best)] = true;
    picked[d] = best;
  }
  // The picks need not follow the path's order, so they are sorted and then rotated to start at
  // the lower left. On a clockwise square, picks 0, 3, 2, 1 become corners 0, 1, 2, 3.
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
  // Side reads only forwards, so the two sides that run against u or v are reversed. PathCorners
  // has already ruled out a zero area, so the sign decides the direction.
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
