// The mesh seen from a segment, always read in the handle's direction of
// travel: a reversed handle numbers controls, knots and cubic pieces from the
// larger-index end. Knot e - 1 is anchor e (control 3e); cubic piece p runs
// from anchor p to anchor p + 1.
#include "mesh.h"

#include <algorithm>

namespace mkh {

namespace {
// More knots than this in one call is taken for a bad argument rather than
// an attempt to exhaust memory.
constexpr int kMaxKnotsPerCall = 1 << 16;
}  // namespace

// Every segment read and write starts here: expanded in place.
#if defined(__GNUC__)
__attribute__((always_inline))
#endif
inline bool Mesh::Locate(SegmentId s, Span* span) const {
  if (!SegAlive(s)) return false;
  const Segment& r = segments[s];
  const Piece& p = PieceOf(r.axis, r.line, r.piece);
  span->axis = r.axis;
  span->line = r.line;
  span->piece = r.piece;
  span->part = r.part;
  const int count = int(p.points.size());
  span->a = -1;
  span->b = count;
  if (count == 0) return true;  // a plain piece: one segment, node to node
  const PieceAnchor* points = p.points.data();
  int seen = 0;
  for (int m = 0; m < count; ++m) {
    if (points[m].vertex == kNoVertex) continue;
    ++seen;
    if (seen == r.part) span->a = m;
    if (seen == r.part + 1) {
      span->b = m;
      break;
    }
  }
  return true;
}

void Mesh::RenumberParts(Axis axis, int line, int piece, int from) {
  const Piece& p = PieceOf(axis, line, piece);
  for (size_t q = size_t(std::max(from, 0)); q < p.segments.size(); ++q) segments[p.segments[q]].part = int(q);
}

void Mesh::RenumberAnchors(Axis axis, int line, int piece, int from) {
  const Piece& p = PieceOf(axis, line, piece);
  for (size_t m = size_t(std::max(from, 0)); m < p.points.size(); ++m)
    if (p.points[m].vertex != kNoVertex) vertices[p.points[m].vertex].anchor = int(m);
}

// The vertex at point index `at` of a piece (-1 start node, size end node).
static VertexId VertexAt(const Mesh& mesh, Axis axis, int line, int piece, int at) {
  const Piece& p = mesh.PieceOf(axis, line, piece);
  if (at < 0) return mesh.PieceStart(axis, line, piece);
  if (at >= int(p.points.size())) return mesh.PieceEnd(axis, line, piece);
  return p.points[at].vertex;
}

VertexId Mesh::SegStart(SegRef s) const {
  Span sp;
  if (!Locate(s.id, &sp)) return kNoVertex;
  return VertexAt(*this, sp.axis, sp.line, sp.piece, s.reversed ? sp.b : sp.a);
}

VertexId Mesh::SegEnd(SegRef s) const {
  Span sp;
  if (!Locate(s.id, &sp)) return kNoVertex;
  return VertexAt(*this, sp.axis, sp.line, sp.piece, s.reversed ? sp.a : sp.b);
}

int Mesh::SegKnots(SegmentId s) const {
  Span sp;
  if (!Locate(s, &sp)) return -1;
  return sp.b - sp.a - 1;
}

Pt Mesh::SegControl(SegRef s, int index) const {
  Span sp;
  if (!Locate(s.id, &sp) || index < 0 || index > 3 * (sp.b - sp.a)) return Pt{};
  return PieceControl(sp.axis, sp.line, sp.piece, PieceIndex(sp, s.reversed, index));
}

void Mesh::SetSegControl(SegRef s, int index, Pt p) {
  Span sp;
  if (!Locate(s.id, &sp) || index < 0 || index > 3 * (sp.b - sp.a)) return;
  SetPieceControl(sp.axis, sp.line, sp.piece, PieceIndex(sp, s.reversed, index), p);
}

std::vector<Pt> Mesh::SegControls(SegRef s) const {
  Span sp;
  std::vector<Pt> c;
  if (!Locate(s.id, &sp)) return c;
  int count = 3 * (sp.b - sp.a) + 1;
  c.reserve(count);
  for (int k = 0; k < count; ++k) c.push_back(PieceControl(sp.axis, sp.line, sp.piece, PieceIndex(sp, s.reversed, k)));
  return c;
}

void Mesh::WriteSegInterior(const Span& sp, bool reversed, const std::vector<Pt>& travel) {
  std::vector<Pt> c(travel);
  if (reversed) std::reverse(c.begin(), c.end());
  int knots = int(c.size() - 4) / 3;
  SetPieceControl(sp.axis, sp.line, sp.piece, 3 * (sp.a + 1) + 1, c[1]);
  Piece& p = PieceOf(sp.axis, sp.line, sp.piece);
  std::vector<PieceAnchor> fresh(knots);
  for (int e = 1; e <= knots; ++e) fresh[e - 1] = PieceAnchor{c[3 * e], c[3 * e - 1], c[3 * e + 1], kNoVertex};
  p.points.erase(p.points.begin() + (sp.a + 1), p.points.begin() + sp.b);
  p.points.insert(p.points.begin() + (sp.a + 1), fresh.begin(), fresh.end());
  int b = sp.a + 1 + knots;
  SetPieceControl(sp.axis, sp.line, sp.piece, 3 * (b + 1) - 1, c[c.size() - 2]);
  if (b != sp.b) RenumberAnchors(sp.axis, sp.line, sp.piece, b);
}

MkErr Mesh::InsertKnots(SegRef s, int p, int n) {
  Span sp;
  if (!Locate(s.id, &sp)) return kMkGoneErr;
  int k = sp.b - sp.a - 1;
  if (p < 0 || p > k || n < 0 || n > kMaxKnotsPerCall) return kMkBadArgumentErr;
  if (n == 0) return kMkNoErr;
  std::vector<Pt> c = SegControls(s);
  Cubic old{{c[3 * p], c[3 * p + 1], c[3 * p + 2], c[3 * p + 3]}};
  std::vector<Pt> out(c.begin(), c.begin() + (3 * p + 2));
  out.reserve(c.size() + 3 * n);
  // Knot m at t_m = m / (n + 1) of the old piece; its handle ends are those
  // of the de Casteljau split of the old piece at t_1 .. t_n.
  for (int m = 1; m <= n; ++m) {
    double t0 = double(m - 1) / (n + 1), t1 = double(m) / (n + 1), t2 = double(m + 1) / (n + 1);
    out.push_back(CubicSub(old, t0, t1).p[2]);
    out.push_back(CubicPoint(old, t1));
    out.push_back(CubicSub(old, t1, t2).p[1]);
  }
  out.insert(out.end(), c.begin() + (3 * p + 2), c.end());
  WriteSegInterior(sp, s.reversed, out);
  return kMkNoErr;
}

MkErr Mesh::DeleteKnots(SegRef s, int p, int n) {
  Span sp;
  if (!Locate(s.id, &sp)) return kMkGoneErr;
  int k = sp.b - sp.a - 1;
  if (p < 0 || n < 1 || n > k || p > k - n) return kMkBadArgumentErr;
  std::vector<Pt> c = SegControls(s);
  // The removed chain: cubic pieces p .. p + n, anchor p to anchor p + n + 1.
  std::vector<Pt> chain(c.begin() + 3 * p, c.begin() + (3 * (p + n + 1) + 1));
  Cubic fit = FitCubicToChain(chain);
  std::vector<Pt> out(c.begin(), c.begin() + (3 * p + 1));
  out.push_back(fit.p[1]);
  out.push_back(fit.p[2]);
  out.insert(out.end(), c.begin() + 3 * (p + n + 1), c.end());
  WriteSegInterior(sp, s.reversed, out);
  return kMkNoErr;
}

MkErr Mesh::KnotToVertex(SegRef s, int n) {
  Span sp;
  if (!Locate(s.id, &sp)) return kMkGoneErr;
  int k = sp.b - sp.a - 1;
  if (n < 0 || n >= k) return kMkBadArgumentErr;
  int at = s.reversed ? sp.b - 1 - n : sp.a + 1 + n;
  double t = double(at + 1) / double(PieceOf(sp.axis, sp.line, sp.piece).points.size() + 1);
  MkColor color = ColorOnPiece(sp.axis, sp.line, sp.piece, t);
  VertexId v = NewVertex(false);
  Vertex& r = vertices[v];
  Piece& p = PieceOf(sp.axis, sp.line, sp.piece);
  r.axis = sp.axis;
  r.line = sp.line;
  r.piece = sp.piece;
  r.anchor = at;
  r.at = p.points[at].at;
  r.color = color;
  p.points[at].vertex = v;
  ++lineVertices[sp.axis][size_t(sp.line)];
  // s keeps the part before the new vertex in its direction of travel.
  SegmentId fresh = NewSegment(sp.axis, sp.line, sp.piece, 0);
  p.segments.insert(p.segments.begin() + sp.part + (s.reversed ? 0 : 1), fresh);
  RenumberParts(sp.axis, sp.line, sp.piece, sp.part);
  return kMkNoErr;
}

MkErr Mesh::VertexToKnot(SegRef s) {
  Span sp;
  if (!Locate(s.id, &sp)) return kMkGoneErr;
  Piece& p = PieceOf(sp.axis, sp.line, sp.piece);
  int at = s.reversed ? sp.a : sp.b;
  if (at < 0 || at >= int(p.points.size())) return kMkBadArgumentErr;  // a node
  VertexId v = p.points[at].vertex;
  p.points[at].at = vertices[v].at;
  p.points[at].vertex = kNoVertex;
  KillVertex(v);
  --lineVertices[sp.axis][size_t(sp.line)];
  // The segment beyond the vertex dies; s takes its place in the piece.
  int dead = sp.part + (s.reversed ? -1 : 1);
  segments[p.segments[dead]].alive = false;
  --liveSegments;
  p.segments.erase(p.segments.begin() + dead);
  p.segments[std::min(dead, sp.part)] = s.id;
  RenumberParts(sp.axis, sp.line, sp.piece, std::min(dead, sp.part));
  return kMkNoErr;
}

}  // namespace mkh
