// The mesh seen from a vertex: its segments in the order -I, -J, +I, +J over
// the directions present, its handles and its neighbours along a grid line.
//
// A node (i, j) meets up to four pieces: the row pieces rows[j][i - 1] (-I)
// and rows[j][i] (+I), the column pieces columns[i][j - 1] (-J) and
// columns[i][j] (+J); of each it touches the segment at that end. A non-node
// vertex sits between two segments of one piece: 0 backward, 1 forward.
#include "mesh.h"

namespace mkh {

namespace {

enum Direction : int { kMinusI = 0, kMinusJ = 1, kPlusI = 2, kPlusJ = 3 };

}  // namespace

static bool NodeHas(const Mesh& m, const Vertex& v, int d) {
  switch (d) {
    case kMinusI: return v.i > 0;
    case kMinusJ: return v.j > 0;
    case kPlusI: return v.i < m.iSize;
    default: return v.j < m.jSize;
  }
}

int Mesh::PartAfter(const Piece& piece, int anchor) const {
  int q = 0;
  for (int m = 0; m <= anchor; ++m)
    if (piece.points[m].vertex != kNoVertex) ++q;
  return q;
}

int Mesh::SegmentCount(VertexId v) const {
  if (!Alive(v)) return 0;
  const Vertex& r = vertices[v];
  if (!r.isNode) return 2;
  return int(r.i > 0) + int(r.j > 0) + int(r.i < iSize) + int(r.j < jSize);
}

inline const Piece* Mesh::NodePiece(const Vertex& r, int k, bool* back) const {
  // The directions present in the order -I, -J, +I, +J; k counts down.
  const Piece* p = nullptr;
  if (r.i > 0 && k-- == 0) p = &rows[r.j][r.i - 1];
  else if (r.j > 0 && k-- == 0) p = &columns[r.i][r.j - 1];
  *back = p != nullptr;
  if (!*back) {
    if (r.i < iSize && k-- == 0) p = &rows[r.j][r.i];
    else if (r.j < jSize && k-- == 0) p = &columns[r.i][r.j];
  }
  return p;
}

bool Mesh::SegmentAt(VertexId v, int k, SegRef* seg) const {
  if (!Alive(v) || k < 0) return false;
  const Vertex& r = vertices[v];
  if (!r.isNode) {
    if (k > 1) return false;
    const Piece& p = PieceOf(r.axis, r.line, r.piece);
    int q = PartAfter(p, r.anchor);
    *seg = SegRef{p.segments[q - (k == 0)], k == 0};
    return true;
  }
  bool back = false;
  const Piece* p = NodePiece(r, k, &back);
  if (!p || p->segments.empty()) return false;
  *seg = SegRef{back ? p->segments.back() : p->segments.front(), back};
  return true;
}

// Control 1 of a node's segment read from the node is the piece's out when
// the node starts the piece and its in when the node ends it.
const Pt* Mesh::NodeHandle(VertexId v, int k) const {
  if (!Alive(v) || k < 0 || !vertices[v].isNode) return nullptr;
  bool back = false;
  const Piece* p = NodePiece(vertices[v], k, &back);
  if (!p || p->segments.empty() || !SegAlive(back ? p->segments.back() : p->segments.front())) return nullptr;
  return back ? &p->in : &p->out;
}

int Mesh::SegmentIndex(VertexId v, Axis axis, int side) const {
  if (!Alive(v) || (axis != kAxisI && axis != kAxisJ) || (side != 0 && side != 1)) return -1;
  const Vertex& r = vertices[v];
  if (!r.isNode) return r.axis == axis ? 1 - side : -1;
  int want = side == 1 ? (axis == kAxisI ? kMinusI : kMinusJ) : (axis == kAxisI ? kPlusI : kPlusJ);
  if (!NodeHas(*this, r, want)) return -1;
  int k = 0;
  for (int d = 0; d < want; ++d) k += NodeHas(*this, r, d);
  return k;
}

bool Mesh::GetHandle(VertexId v, int k, Pt* end) const {
  if (const Pt* at = NodeHandle(v, k)) {
    *end = *at;
    return true;
  }
  SegRef s;
  if (!SegmentAt(v, k, &s)) return false;
  *end = SegControl(s, 1);
  return true;
}

bool Mesh::SetHandle(VertexId v, int k, Pt end) {
  if (const Pt* at = NodeHandle(v, k)) {
    *const_cast<Pt*>(at) = end;  // a piece of this (non-const) mesh
    return true;
  }
  SegRef s;
  if (!SegmentAt(v, k, &s)) return false;
  SetSegControl(s, 1, end);
  return true;
}

bool Mesh::SetSmooth(VertexId v, int k, bool smooth) {
  SegRef s;
  if (!SegmentAt(v, k, &s)) return false;
  (segments[s.id].axis == kAxisI ? vertices[v].smoothI : vertices[v].smoothJ) = smooth;
  return true;
}

VertexId Mesh::NextAlong(VertexId v, Axis axis) const {
  if (!Alive(v)) return kNoVertex;
  const Vertex& r = vertices[v];
  int line, piece, from;
  if (r.isNode) {
    line = axis == kAxisI ? r.j : r.i;
    piece = axis == kAxisI ? r.i : r.j;
    if (piece >= PieceCount(axis)) return kNoVertex;
    from = 0;
  } else {
    if (r.axis != axis) return kNoVertex;
    line = r.line;
    piece = r.piece;
    from = r.anchor + 1;
  }
  const Piece& p = PieceOf(axis, line, piece);
  for (size_t m = size_t(from); m < p.points.size(); ++m)
    if (p.points[m].vertex != kNoVertex) return p.points[m].vertex;
  return PieceEnd(axis, line, piece);
}

}  // namespace mkh
