// Inserting and deleting whole grid lines.
//
// InsertLine(axis, k + f) cuts every piece along `axis` between node lines k
// and k + 1 at parameter f of the piece (an equal share per cubic piece) and
// joins the cuts by new cross pieces, one per cell. A cross piece follows
// the iso-curve u = f of its cell's Coons surface
//   S(u, v) = (1 - v) C0(u) + v C1(u) + (1 - u) D0(v) + u D1(v)
//             - [(1 - u)(1 - v) P00 + u (1 - v) P10 + (1 - u) v P01 + u v P11],
// C0, C1 the cut pieces (as chains), D0, D1 the cell's cross sides, P the
// corner nodes. The cubic takes the iso-curve's end points and its end
// derivatives / 3 as handles: when D0 and D1 are single cubics the iso-curve
// is itself a cubic in v and the fit is exact; with knots or vertices on the
// cross sides it matches the curve's ends to first order.
//
// DeleteLine merges the two pieces meeting at each node of the line into one
// piece; the node becomes a knot with its position and both handles, so the
// merged piece is the same curve.
#include <algorithm>
#include <cmath>

#include "mesh.h"

namespace mkh {

namespace {
constexpr Axis Other(Axis a) { return a == kAxisI ? kAxisJ : kAxisI; }
// A cut this close to an anchor of the piece is taken to be at the anchor.
constexpr double kAtAnchor = 1e-12;
}  // namespace

void Mesh::SplitPiece(Axis axis, int line, int piece, double f, VertexId node, Piece* left, Piece* right) {
  const Piece& src = PieceOf(axis, line, piece);
  std::vector<Pt> c = PieceControls(axis, line, piece);
  int count = int(src.points.size()), n = count + 1;
  double x = f * n;
  int cut = std::min(int(x), n - 1);  // cubic piece holding the cut
  double t = x - cut;
  left->points.clear();
  right->points.clear();
  int keep;  // points that go to the left piece
  if (t < kAtAnchor && cut >= 1 && src.points[cut - 1].vertex == kNoVertex) {
    // The cut falls on a knot: the knot becomes the node, handles and all.
    const PieceAnchor& knot = src.points[cut - 1];
    vertices[node].at = knot.at;
    left->out = src.out;
    left->in = knot.in;
    right->out = knot.out;
    right->in = src.in;
    left->points.assign(src.points.begin(), src.points.begin() + (cut - 1));
    right->points.assign(src.points.begin() + cut, src.points.end());
    keep = cut - 1;
  } else {
    Cubic whole{{c[3 * cut], c[3 * cut + 1], c[3 * cut + 2], c[3 * cut + 3]}}, l, r;
    CubicSplit(whole, t, &l, &r);
    vertices[node].at = l.p[3];
    left->points.assign(src.points.begin(), src.points.begin() + cut);
    right->points.assign(src.points.begin() + cut, src.points.end());
    left->out = cut == 0 ? l.p[1] : src.out;
    if (cut > 0) left->points.back().out = l.p[1];
    left->in = l.p[2];
    right->out = r.p[1];
    if (cut < count) right->points.front().in = r.p[2];
    right->in = cut == count ? r.p[2] : src.in;
    keep = cut;
  }
  // The segment holding the cut keeps its id on the left; its right part is new.
  int q = 0;
  for (int m = 0; m < keep; ++m) q += src.points[m].vertex != kNoVertex;
  left->segments.assign(src.segments.begin(), src.segments.begin() + (q + 1));
  right->segments.assign(1, NewSegment(axis, line, piece + 1, 0));
  right->segments.insert(right->segments.end(), src.segments.begin() + (q + 1), src.segments.end());
}

Piece Mesh::CrossPiece(Axis axis, int k, int cell, double f, VertexId from, VertexId to) const {
  Axis cross = Other(axis);
  std::vector<Pt> c0 = PieceControls(axis, cell, k), c1 = PieceControls(axis, cell + 1, k);
  std::vector<Pt> d0 = PieceControls(cross, k, cell), d1 = PieceControls(cross, k + 1, cell);
  Pt p00 = d0.front(), p01 = d0.back(), p10 = d1.front(), p11 = d1.back();
  Pt g0 = vertices[from].at, g1 = vertices[to].at;
  Pt lin = ChainPoint(c1, f) - ChainPoint(c0, f) - ((1 - f) * (p01 - p00) + f * (p11 - p10));
  auto derivative = [&](double v) { return lin + (1 - f) * ChainDerivative(d0, v) + f * ChainDerivative(d1, v); };
  Piece p;
  p.out = g0 + (1.0 / 3) * derivative(0);
  p.in = g1 - (1.0 / 3) * derivative(1);
  return p;
}

MkErr Mesh::InsertLine(Axis axis, double at) {
  if (axis != kAxisI && axis != kAxisJ) return kMkBadArgumentErr;
  if (!std::isfinite(at)) return kMkBadArgumentErr;
  int size = PieceCount(axis);
  double whole = std::floor(at);
  double f = at - whole;
  if (whole < 0 || whole >= size || !(f > 0 && f < 1)) return kMkBadArgumentErr;
  int k = int(whole);
  int lines = LineCount(axis);

  // New nodes, one per line along axis, coloured as the mesh shows there.
  std::vector<VertexId> fresh(lines);
  for (int c = 0; c < lines; ++c) {
    MkColor color = ColorOnPiece(axis, c, k, f);
    fresh[c] = NewVertex(true);
    vertices[fresh[c]].color = color;
    vertices[fresh[c]].at = ChainPoint(PieceControls(axis, c, k), f);
  }
  std::vector<Piece> crossLine(lines - 1);
  for (int c = 0; c + 1 < lines; ++c) crossLine[c] = CrossPiece(axis, k, c, f, fresh[c], fresh[c + 1]);

  auto& along = axis == kAxisI ? rows : columns;
  for (int c = 0; c < lines; ++c) {
    Piece left, right;
    SplitPiece(axis, c, k, f, fresh[c], &left, &right);
    along[c][k] = std::move(left);
    along[c].insert(along[c].begin() + (k + 1), std::move(right));
  }
  auto& across = axis == kAxisI ? columns : rows;
  across.insert(across.begin() + (k + 1), std::move(crossLine));

  int oldI = iSize;
  std::vector<VertexId> old;
  old.swap(nodes);
  (axis == kAxisI ? iSize : jSize) += 1;
  nodes.assign(size_t(iSize + 1) * size_t(jSize + 1), kNoVertex);
  for (int j = 0; j <= jSize; ++j) {
    for (int i = 0; i <= iSize; ++i) {
      int along_index = axis == kAxisI ? i : j;
      VertexId v;
      if (along_index == k + 1) {
        v = fresh[axis == kAxisI ? j : i];
      } else {
        int oi = i, oj = j;
        if (along_index > k + 1) (axis == kAxisI ? oi : oj) -= 1;
        v = old[size_t(oj) * (oldI + 1) + oi];
      }
      nodes[size_t(j) * (iSize + 1) + i] = v;
    }
  }
  Reindex();
  return kMkNoErr;
}

MkErr Mesh::DeleteLine(Axis axis, int index) {
  if (axis != kAxisI && axis != kAxisJ) return kMkBadArgumentErr;
  int size = PieceCount(axis);
  if (index < 1 || index >= size) return kMkBadArgumentErr;
  int lines = LineCount(axis);
  auto& along = axis == kAxisI ? rows : columns;
  auto& across = axis == kAxisI ? columns : rows;

  for (int c = 0; c < lines; ++c) {
    Piece& left = along[c][index - 1];
    Piece& right = along[c][index];
    VertexId node = PieceEnd(axis, c, index - 1);
    PieceAnchor knot{vertices[node].at, left.in, right.out, kNoVertex};
    left.points.push_back(knot);
    left.points.insert(left.points.end(), right.points.begin(), right.points.end());
    left.in = right.in;
    segments[right.segments.front()].alive = false;
    left.segments.insert(left.segments.end(), right.segments.begin() + 1, right.segments.end());
    along[c].erase(along[c].begin() + index);
  }
  // The line's own cross pieces vanish with their non-node vertices and
  // segments; Reindex drops every record no longer on the mesh.
  across.erase(across.begin() + index);

  int oldI = iSize;
  std::vector<VertexId> old;
  old.swap(nodes);
  (axis == kAxisI ? iSize : jSize) -= 1;
  nodes.assign(size_t(iSize + 1) * size_t(jSize + 1), kNoVertex);
  for (int j = 0; j <= jSize; ++j) {
    for (int i = 0; i <= iSize; ++i) {
      int oi = i, oj = j;
      if ((axis == kAxisI ? i : j) >= index) (axis == kAxisI ? oi : oj) += 1;
      nodes[size_t(j) * (iSize + 1) + i] = old[size_t(oj) * (oldI + 1) + oi];
    }
  }
  Reindex();
  return kMkNoErr;
}

}  // namespace mkh
