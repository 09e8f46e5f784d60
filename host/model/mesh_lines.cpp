// Inserting and deleting whole grid lines.
//
// InsertLine(axis, k + f) cuts every piece along `axis` between node lines k
// and k + 1 at parameter f of the piece (an equal share per cubic piece) and
// joins the cuts by new cross pieces, one per cell. A cross piece is the
// iso-curve u = f of its cell's Coons surface
//   S(u, v) = (1 - v) C0(u) + v C1(u) + (1 - u) D0(v) + u D1(v)
//             - [(1 - u)(1 - v) P00 + u (1 - v) P10 + (1 - u) v P01 + u v P11],
// C0, C1 the cut pieces (as chains), D0, D1 the cell's cross sides, P the
// corner nodes. In v the iso-curve is (1 - f) D0 + f D1 plus a straight line:
// cubic wherever both sides are, so on L = lcm(n0, n1) equal spans (n0, n1
// the sides' cubic pieces) it is exactly a chain of L cubics, each the same
// sum of the sides' sub-cubics (de Casteljau) and the line. The cross piece is
// that chain, its inner anchors knots: the two new cells' Coons surfaces are
// then the old one exactly, so inserting a line keeps the picture. With
// plain sides L = 1 and the cross piece is one cubic.
//
// A cut on a knot or non-node vertex of a piece does not leave a sliver: the
// knot becomes the node (position and both handles), a vertex becomes the
// node itself (its record, colour and selection). "On" is within what the
// single-precision boundary can say: see kFloatStep.
//
// DeleteLine merges the two pieces meeting at each node of the line into one
// piece; the node becomes a knot with its position and both handles, so the
// merged piece is the same curve.
//
// Both do several lines of one axis in one pass (InsertLines, DeleteLines),
// a line alone being a batch of one: laying out the nodes and reindexing
// the records is a pass over the whole mesh, which a line through every cell
// would otherwise pay once per line (and a cell divided into n parts, as a
// join does to match the other mesh's side, n - 1 times). Cuts in distinct
// cells are independent: each reads only its own cell's pieces and the node
// lines on either side of it, and no other cut changes those. Cuts in one
// cell are made in turn on the parts the earlier ones left, each reading
// only its own part. So the batch computes exactly what the cuts one at a
// time do.
#include <algorithm>
#include <cmath>
#include <limits>

#include "mesh.h"

namespace mkh {

namespace {
constexpr Axis Other(Axis a) { return a == kAxisI ? kAxisJ : kAxisI; }
// A line position comes across the boundary as a float: the value meant lies
// within half a float step of it, 2^-24 |at| (|at| >= 1; finer below). Twice
// that, one step of a float at max(1, |at|), is how close a cut must come to
// an anchor of the piece to be taken to be on it (in the piece's parameter).
constexpr double kFloatStep = std::numeric_limits<float>::epsilon();
// Most cubic spans of a cross piece. Sides whose cubic counts share few
// factors (9 and 8 pieces: lcm 72) get this many equal spans instead; a span
// holding a knot of a side is then matched to the iso-curve at its ends
// (values and one-sided derivatives), off by at most a small multiple of the
// side's tangent jump there times 1/64 of the side.
constexpr int kMaxCrossSpans = 64;

int Gcd(int a, int b) {
  while (b) {
    int t = a % b;
    a = b;
    b = t;
  }
  return a;
}

// PieceControls into a buffer kept by the caller: a pass over every cell
// reads a few pieces per cell, and a fresh vector for each is most of what
// it costs.
void ControlsOf(const Mesh& m, const Piece& p, VertexId start, VertexId end, std::vector<Pt>* c) {
  c->clear();
  c->push_back(m.vertices[start].at);
  c->push_back(p.out);
  for (const PieceAnchor& a : p.points) {
    c->push_back(a.in);
    c->push_back(a.vertex != kNoVertex ? m.vertices[a.vertex].at : a.at);
    c->push_back(a.out);
  }
  c->push_back(p.in);
  c->push_back(m.vertices[end].at);
}

// Span m of `spans` equal spans of a chain (3n + 1 controls) as one cubic:
// exact when the span lies inside one cubic piece, else matched at its ends.
Cubic ChainSpan(const std::vector<Pt>& d, int m, int spans) {
  const int n = int(d.size() / 3);
  auto piece = [&](int p) { return Cubic{{d[3 * p], d[3 * p + 1], d[3 * p + 2], d[3 * p + 3]}}; };
  // In the pieces' own parameter the span runs m n / spans .. (m + 1) n / spans.
  const long lo = long(m) * n, hi = long(m + 1) * n;
  const int p0 = int(lo / spans), p1 = int((hi - 1) / spans);
  const double t0 = double(lo - long(p0) * spans) / spans;
  if (p0 == p1) return CubicSub(piece(p0), t0, double(hi - long(p0) * spans) / spans);
  const double t1 = double(hi - long(p1) * spans) / spans, h = double(hi - lo) / spans;
  const Cubic a = piece(p0), b = piece(p1);
  const Pt s = CubicPoint(a, t0), e = CubicPoint(b, t1);
  return Cubic{{s, s + (h / 3) * CubicDerivative(a, t0), e - (h / 3) * CubicDerivative(b, t1), e}};
}
}  // namespace

void Mesh::SplitPiece(PieceEnds ends, Axis axis, int line, double f, double tol, VertexId* node, Piece* left,
                      Piece* right) {
  const Piece& src = *ends.piece;
  static thread_local std::vector<Pt> c;
  ControlsOf(*this, src, ends.start, ends.end, &c);
  int count = int(src.points.size()), n = count + 1;
  double x = f * n;
  int cut = std::min(int(x), n - 1);  // cubic piece holding the cut
  double t = x - cut, near = tol * n;
  left->points.clear();
  right->points.clear();
  // The anchor the cut falls on: the start of cubic piece `cut` or its end.
  int on = t < near && cut >= 1 ? cut - 1 : t > 1 - near && cut < count ? cut : -1;
  if (on >= 0) {
    const PieceAnchor& a = src.points[on];
    int q = 0;  // the part (segment) ending at the anchor
    for (int m = 0; m < on; ++m) q += src.points[m].vertex != kNoVertex;
    left->out = src.out;
    left->in = a.in;
    right->out = a.out;
    right->in = src.in;
    left->points.assign(src.points.begin(), src.points.begin() + on);
    right->points.assign(src.points.begin() + (on + 1), src.points.end());
    left->segments.assign(src.segments.begin(), src.segments.begin() + (q + 1));
    if (a.vertex == kNoVertex) {
      vertices[*node].at = a.at;
      right->segments.assign(1, NewSegment(axis, line, 0, 0));  // placed by Reindex
      right->segments.insert(right->segments.end(), src.segments.begin() + (q + 1), src.segments.end());
    } else {
      // The vertex is the node already: the two segments meeting there stay.
      KillVertex(*node);
      *node = a.vertex;
      right->segments.assign(src.segments.begin() + (q + 1), src.segments.end());
    }
    return;
  }
  Cubic whole{{c[3 * cut], c[3 * cut + 1], c[3 * cut + 2], c[3 * cut + 3]}}, l, r;
  CubicSplit(whole, t, &l, &r);
  vertices[*node].at = l.p[3];
  left->points.assign(src.points.begin(), src.points.begin() + cut);
  right->points.assign(src.points.begin() + cut, src.points.end());
  left->out = cut == 0 ? l.p[1] : src.out;
  if (cut > 0) left->points.back().out = l.p[1];
  left->in = l.p[2];
  right->out = r.p[1];
  if (cut < count) right->points.front().in = r.p[2];
  right->in = cut == count ? r.p[2] : src.in;
  // The segment holding the cut keeps its id on the left; its right part is new.
  int q = 0;
  for (int m = 0; m < cut; ++m) q += src.points[m].vertex != kNoVertex;
  left->segments.assign(src.segments.begin(), src.segments.begin() + (q + 1));
  right->segments.assign(1, NewSegment(axis, line, 0, 0));  // placed by Reindex
  right->segments.insert(right->segments.end(), src.segments.begin() + (q + 1), src.segments.end());
}

Piece Mesh::CrossPiece(PieceEnds c0e, PieceEnds c1e, PieceEnds d0e, PieceEnds d1e, double f) const {
  static thread_local std::vector<Pt> c0, c1, d0, d1;
  ControlsOf(*this, *c0e.piece, c0e.start, c0e.end, &c0);
  ControlsOf(*this, *c1e.piece, c1e.start, c1e.end, &c1);
  ControlsOf(*this, *d0e.piece, d0e.start, d0e.end, &d0);
  ControlsOf(*this, *d1e.piece, d1e.start, d1e.end, &d1);
  Pt p00 = d0.front(), p01 = d0.back(), p10 = d1.front(), p11 = d1.back();
  // The straight part of the iso-curve, at v = 0 and v = 1.
  Pt line0 = ChainPoint(c0, f) - ((1 - f) * p00 + f * p10), line1 = ChainPoint(c1, f) - ((1 - f) * p01 + f * p11);
  const int n0 = int(d0.size() / 3), n1 = int(d1.size() / 3);
  const long lcm = long(n0) / Gcd(n0, n1) * n1;
  const int spans = int(std::min<long>(lcm, kMaxCrossSpans));
  Cubic chain[kMaxCrossSpans];
  for (int m = 0; m < spans; ++m) {
    Cubic a = ChainSpan(d0, m, spans), b = ChainSpan(d1, m, spans);
    for (int r = 0; r < 4; ++r) {
      double v = (m + r / 3.0) / spans;  // a line's cubic controls sit at thirds of its span
      chain[m].p[r] = (1 - f) * a.p[r] + f * b.p[r] + Lerp(line0, line1, v);
    }
  }
  Piece p;
  p.out = chain[0].p[1];
  p.in = chain[spans - 1].p[2];
  for (int m = 1; m < spans; ++m)
    p.points.push_back(PieceAnchor{chain[m].p[0], chain[m - 1].p[2], chain[m].p[1], kNoVertex});
  return p;
}

void Mesh::GrowRecords(size_t moreVertices, size_t moreSegments) {
  // At least twofold, so that pass after pass copies the records O(log n) times.
  auto grow = [](auto* records, size_t more) {
    const size_t need = records->size() + more + 1;
    if (records->capacity() < need) records->reserve(std::max(need, 2 * records->capacity()));
  };
  grow(&vertices, moreVertices);
  grow(&segments, moreSegments);
}

void Mesh::RebuildNodes(Axis axis, const std::vector<int>& from, const std::vector<VertexId>& fresh) {
  const size_t lines = size_t(LineCount(axis));
  const size_t oldStride = size_t(iSize) + 1;
  std::vector<VertexId> old;
  old.swap(nodes);
  (axis == kAxisI ? iSize : jSize) = int(from.size()) - 1;
  nodes.assign(size_t(iSize + 1) * size_t(jSize + 1), kNoVertex);
  for (int j = 0; j <= jSize; ++j) {
    for (int i = 0; i <= iSize; ++i) {
      // t: the node line across axis; c: the line along axis.
      const int t = axis == kAxisI ? i : j, c = axis == kAxisI ? j : i, o = from[t];
      VertexId v;
      if (o < 0) {
        v = fresh[size_t(-o - 1) * lines + size_t(c)];
      } else {
        const size_t oi = size_t(axis == kAxisI ? o : i), oj = size_t(axis == kAxisI ? j : o);
        v = old[oj * oldStride + oi];
      }
      nodes[size_t(j) * (iSize + 1) + i] = v;
    }
  }
}

MkErr Mesh::InsertLine(Axis axis, double at) {
  if (!std::isfinite(at)) return kMkBadArgumentErr;
  const double whole = std::floor(at);
  if (whole < 0 || whole >= PieceCount(axis)) return kMkBadArgumentErr;
  return InsertLines(axis, {LineCut{int(whole), at}});
}

MkErr Mesh::InsertLines(Axis axis, std::vector<LineCut> cuts) {
  if (axis != kAxisI && axis != kAxisJ) return kMkBadArgumentErr;
  const int size = PieceCount(axis), lines = LineCount(axis);
  // Stable: the cuts of one cell stay in their order.
  std::stable_sort(cuts.begin(), cuts.end(), [](const LineCut& a, const LineCut& b) { return a.cell < b.cell; });
  const size_t count = cuts.size();
  std::vector<double> fraction(count), tol(count);
  for (size_t p = 0, before = 0; p < count; ++p) {
    const LineCut& cut = cuts[p];
    if (!std::isfinite(cut.at) || cut.cell < 0 || cut.cell >= size) return kMkBadArgumentErr;
    before = p > 0 && cuts[p - 1].cell == cut.cell ? before + 1 : 0;  // earlier cuts of the cell
    if (cut.sub < 0 || size_t(cut.sub) > before) return kMkBadArgumentErr;
    fraction[p] = cut.at - std::floor(cut.at);
    if (!(fraction[p] > 0 && fraction[p] < 1)) return kMkBadArgumentErr;
    tol[p] = kFloatStep * std::max(1.0, std::fabs(cut.at));
  }
  if (count == 0) return kMkNoErr;

  // The cut cells. A cell cut r times becomes r + 1 pieces on every line
  // along axis, kept in the slots base .. base + r of the line (base = the
  // cell's number plus the cuts of the cells below it): the cell's piece in
  // the first, the upper part its r-th cut splits off in slot r. Which slot
  // holds which part, and which node line bounds it, is the same on every
  // line, so each cell keeps that once.
  struct Cell {
    int cell = 0;
    size_t first = 0, end = 0;  // its cuts
    std::vector<int> slot;      // part (from the lower side) -> slot offset
    std::vector<int> bound;     // side of part s: bound[s] below, bound[s + 1] above;
                                // -1 / -2 the cell's own node lines, else the cut made it
  };
  std::vector<Cell> cells;
  for (size_t p = 0; p < count; ++p) {
    if (p == 0 || cuts[p].cell != cuts[p - 1].cell) cells.push_back(Cell{cuts[p].cell, p, p, {0}, {-1, -2}});
    cells.back().end = p + 1;
  }
  auto base = [&](const Cell& c) { return size_t(c.cell) + c.first; };

  // The lines along axis laid out with room for the parts.
  auto& along = axis == kAxisI ? rows : columns;
  auto& across = axis == kAxisI ? columns : rows;
  for (int c = 0; c < lines; ++c) {
    std::vector<Piece> spread;
    spread.reserve(size_t(size) + count);
    size_t q = 0;
    for (int i = 0; i < size; ++i) {
      spread.push_back(std::move(along[c][size_t(i)]));
      if (q < cells.size() && cells[q].cell == i) {
        const Cell& cell = cells[q++];
        spread.resize(spread.size() + (cell.end - cell.first));
      }
    }
    along[c].swap(spread);
  }

  // New nodes, one per line along axis for each cut, coloured as the mesh
  // shows there, and the cross line of each cut. A cut reads only its own
  // part of its cell (the two pieces along axis and the two sides across),
  // so the cuts of distinct cells are independent and the r-th cuts of all
  // cells are made together, the new nodes and cross lines of all of them
  // read off before any splits its pieces.
  std::vector<VertexId> fresh(count * size_t(lines));
  std::vector<std::vector<Piece>> crossLines(count, std::vector<Piece>(size_t(lines) - 1));
  GrowRecords(count * size_t(lines), 2 * count * size_t(lines));
  auto node = [&](const Cell& cell, int side, int c) {
    const int b = cell.bound[size_t(side)];
    if (b >= 0) return fresh[size_t(b) * lines + c];
    const int t = cell.cell + (b == -1 ? 0 : 1);  // the node line across axis
    return axis == kAxisI ? Node(t, c) : Node(c, t);
  };
  auto part = [&](const Cell& cell, int s, int c) {
    return PieceEnds{&along[c][base(cell) + size_t(cell.slot[size_t(s)])], node(cell, s, c), node(cell, s + 1, c)};
  };
  auto side = [&](const Cell& cell, int s, int c) {
    const int b = cell.bound[size_t(s)];
    const Piece& piece = b >= 0 ? crossLines[size_t(b)][c] : across[size_t(cell.cell + (b == -1 ? 0 : 1))][c];
    return PieceEnds{&piece, node(cell, s, c), node(cell, s, c + 1)};
  };
  std::vector<Pt> controls;
  auto make = [&](const Cell& cell, size_t p, int c) {
    const int s = cuts[p].sub;
    const PieceEnds c0 = part(cell, s, c);
    VertexId v = NewVertex(true);
    fresh[p * lines + c] = v;
    vertices[v].color = ColorOn(c0, fraction[p]);
    ControlsOf(*this, *c0.piece, c0.start, c0.end, &controls);
    vertices[v].at = ChainPoint(controls, fraction[p]);
    if (c + 1 < lines)
      crossLines[p][c] = CrossPiece(c0, part(cell, s, c + 1), side(cell, s, c), side(cell, s + 1, c), fraction[p]);
  };
  auto split = [&](Cell& cell, size_t p, int c) {
    const int s = cuts[p].sub;
    const PieceEnds src = part(cell, s, c);
    Piece left, right;
    SplitPiece(src, axis, c, fraction[p], tol[p], &fresh[p * lines + c], &left, &right);
    const size_t at = base(cell);
    along[c][at + size_t(cell.slot[size_t(s)])] = std::move(left);
    along[c][at + (p - cell.first) + 1] = std::move(right);
  };
  std::vector<Cell*> active;
  for (Cell& cell : cells) active.push_back(&cell);
  for (size_t r = 0; !active.empty(); ++r) {
    // In the order of the nodes in memory (row by row): along the rows for
    // cuts across them, one cut's column of cells after another otherwise.
    if (axis == kAxisI) {
      for (int c = 0; c < lines; ++c)
        for (Cell* cell : active) make(*cell, cell->first + r, c);
      for (int c = 0; c < lines; ++c)
        for (Cell* cell : active) split(*cell, cell->first + r, c);
    } else {
      for (Cell* cell : active)
        for (int c = 0; c < lines; ++c) make(*cell, cell->first + r, c);
      for (Cell* cell : active)
        for (int c = 0; c < lines; ++c) split(*cell, cell->first + r, c);
    }
    for (Cell* cell : active) {
      const int s = cuts[cell->first + r].sub;
      cell->slot.insert(cell->slot.begin() + (s + 1), int(r) + 1);
      cell->bound.insert(cell->bound.begin() + (s + 1), int(cell->first + r));
    }
    active.erase(std::remove_if(active.begin(), active.end(), [&](Cell* cell) { return cell->first + r + 1 >= cell->end; }),
                 active.end());
  }

  // The parts of each cell in their order from its lower side.
  std::vector<Piece> parts;
  for (const Cell& cell : cells) {
    if (std::is_sorted(cell.slot.begin(), cell.slot.end())) continue;  // slot s holds part s
    for (int c = 0; c < lines; ++c) {
      parts.clear();
      for (int slot : cell.slot) parts.push_back(std::move(along[c][base(cell) + size_t(slot)]));
      std::move(parts.begin(), parts.end(), along[c].begin() + std::ptrdiff_t(base(cell)));
    }
  }
  // The cross lines of cell k go after node line k, and the node lines
  // across axis, old and new, in their new order: old line o, or the new
  // line of cut p as -(p + 1).
  std::vector<std::vector<Piece>> grown;
  grown.reserve(across.size() + count);
  std::vector<int> from;
  from.reserve(size_t(size) + 1 + count);
  for (size_t l = 0, q = 0; l < across.size(); ++l) {
    grown.push_back(std::move(across[l]));
    from.push_back(int(l));
    if (q < cells.size() && cells[q].cell == int(l)) {
      const Cell& cell = cells[q++];
      for (size_t b = 1; b + 1 < cell.bound.size(); ++b) {
        grown.push_back(std::move(crossLines[size_t(cell.bound[b])]));
        from.push_back(-(cell.bound[b] + 1));
      }
    }
  }
  across.swap(grown);
  RebuildNodes(axis, from, fresh);
  Reindex();
  return kMkNoErr;
}

MkErr Mesh::DeleteLine(Axis axis, int index) { return DeleteLines(axis, {index}); }

MkErr Mesh::DeleteLines(Axis axis, std::vector<int> indices) {
  if (axis != kAxisI && axis != kAxisJ) return kMkBadArgumentErr;
  const int size = PieceCount(axis), lines = LineCount(axis);
  std::vector<char> gone(size_t(size) + 1, 0);
  for (int index : indices) {
    if (index < 1 || index >= size || gone[index]) return kMkBadArgumentErr;
    gone[index] = 1;
  }
  if (indices.empty()) return kMkNoErr;
  auto& along = axis == kAxisI ? rows : columns;
  auto& across = axis == kAxisI ? columns : rows;

  // On each line along axis, the pieces meeting at a removed node line merge
  // into one, the node a knot with its position and both handles.
  for (int c = 0; c < lines; ++c) {
    std::vector<Piece> merged;
    merged.reserve(size_t(size) - indices.size());
    for (int i = 0; i < size; ++i) {
      Piece& right = along[c][i];
      if (!gone[i]) {
        merged.push_back(std::move(right));
        continue;
      }
      Piece& left = merged.back();
      VertexId node = PieceStart(axis, c, i);
      PieceAnchor knot{vertices[node].at, left.in, right.out, kNoVertex};
      left.points.push_back(knot);
      left.points.insert(left.points.end(), right.points.begin(), right.points.end());
      left.in = right.in;
      segments[right.segments.front()].alive = false;
      left.segments.insert(left.segments.end(), right.segments.begin() + 1, right.segments.end());
    }
    along[c].swap(merged);
  }
  // The lines' own cross pieces vanish with their non-node vertices and
  // segments; Reindex drops every record no longer on the mesh.
  {
    std::vector<std::vector<Piece>> kept;
    kept.reserve(across.size() - indices.size());
    for (size_t l = 0; l < across.size(); ++l)
      if (!gone[l]) kept.push_back(std::move(across[l]));
    across.swap(kept);
  }

  std::vector<int> from;
  from.reserve(size_t(size) + 1 - indices.size());
  for (int o = 0; o <= size; ++o)
    if (!gone[o]) from.push_back(o);
  RebuildNodes(axis, from, {});
  Reindex();
  return kMkNoErr;
}

}  // namespace mkh
