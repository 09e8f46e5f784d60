// The mesh's records: building, checking, iteration, selection and the
// segment walk. The invariants are in mesh.h; Reindex re-derives every
// location from the grid, everything else keeps the locations current itself.
#include "mesh.h"

#include <algorithm>

namespace mkh {

// Slot 0 of the records is made with the first record: a mesh that never
// gets a grid (art of other types carries one) holds no heap memory.
Mesh::Mesh() = default;

// --- building ----------------------------------------------------------------

VertexId Mesh::NewVertex(bool isNode) {
  // Ids are plain indexes, so slot 0 has to be filled before a first record can be pushed; the
  // first vertex then gets id 1 and kNoVertex stays free to mean none.
  if (vertices.empty()) vertices.emplace_back();
  Vertex v;
  v.alive = true;
  v.isNode = isNode;
  v.color = RgbColor(1, 1, 1);
  vertices.push_back(v);
  ++liveCount;
  // Pushing can move the records, so take a reference to a Vertex after this call and not across
  // it, as InitGrid does.
  return VertexId(vertices.size() - 1);
}

// Makes the record and counts it, but does not put the id into any piece: the caller has to store
// it in the piece's `segments` at index `part`, or Validate finds a live segment off the mesh.
SegmentId Mesh::NewSegment(Axis axis, int line, int piece, int part) {
  if (segments.empty()) segments.emplace_back();
  Segment s;
  s.alive = true;
  s.axis = axis;
  s.line = line;
  s.piece = piece;
  s.part = part;
  segments.push_back(s);
  ++liveSegments;
  return SegmentId(segments.size() - 1);
}

namespace {
// Room for `extra` more records, growing the capacity at least twofold: a
// rebuild after a rebuild copies the records only O(log n) times.
template <class Records>
void Reserve(Records* v, size_t extra) {
  // With 90 records in a capacity of 100 and 20 more to come, need is 110 and the capacity goes to
  // 200. Dead records count in size(), as they stay in place until Reclaim.
  size_t need = v->size() + extra;
  if (v->capacity() < need) v->reserve(std::max(need, 2 * v->capacity()));
}
}  // namespace

MkErr Mesh::InitGrid(int a, int b) {
  // Refusing comes before the first change, so a bad size leaves the old mesh whole. The limit of
  // 32768 cells a side keeps a grid's node count, at most 32769 * 32769, well inside 32 bits.
  if (a < 1 || b < 1 || a > (1 << 15) || b > (1 << 15)) return kMkBadArgumentErr;
  // The old records are marked dead, not erased: an id from before the rebuild then answers "gone"
  // instead of naming one of the new vertices.
  for (Vertex& v : vertices) v.alive = false;
  for (Segment& s : segments) s.alive = false;
  liveCount = selectedCount = liveSegments = 0;
  iSize = a;
  jSize = b;
  size_t nodeCount = size_t(a + 1) * size_t(b + 1);
  // Each of the b + 1 rows has a pieces and each of the a + 1 columns has b. For a = 2, b = 3 that
  // is 8 + 9 = 17 pieces, between 3 * 4 = 12 nodes.
  size_t pieceCount = size_t(a) * (b + 1) + size_t(b) * (a + 1);
  Reserve(&vertices, nodeCount);
  Reserve(&segments, pieceCount);
  lineVertices[kAxisI].assign(size_t(b) + 1, 0);
  lineVertices[kAxisJ].assign(size_t(a) + 1, 0);
  nodes.assign(nodeCount, kNoVertex);
  // j runs outside and i inside, so the new ids rise in the order of the vertex walk.
  for (int j = 0; j <= b; ++j) {
    for (int i = 0; i <= a; ++i) {
      VertexId v = NewVertex(true);
      Vertex& r = vertices[v];
      r.i = i;
      r.j = j;
      r.at = {10.0 * i, 10.0 * j};
      nodes[size_t(j) * (a + 1) + i] = v;
    }
  }
  // Reads the positions of both end nodes through `nodes`, so every node must be placed before the
  // first call. From (0, 0) to (10, 0) the handle ends come to x = 3.33 and x = 6.67.
  auto straight = [this](Axis axis, int line, int piece) {
    Piece p;
    Pt s = vertices[PieceStart(axis, line, piece)].at, e = vertices[PieceEnd(axis, line, piece)].at;
    p.out = Lerp(s, e, 1.0 / 3);
    p.in = Lerp(e, s, 1.0 / 3);
    p.segments.assign(1, NewSegment(axis, line, piece, 0));
    return p;
  };
  // Rows are filled before columns so that the new segment ids rise in the order of the segment
  // walk.
  rows.assign(size_t(b) + 1, {});
  for (int j = 0; j <= b; ++j) {
    rows[j].reserve(a);
    for (int i = 0; i < a; ++i) rows[j].push_back(straight(kAxisI, j, i));
  }
  columns.assign(size_t(a) + 1, {});
  for (int i = 0; i <= a; ++i) {
    columns[i].reserve(b);
    for (int j = 0; j < b; ++j) columns[i].push_back(straight(kAxisJ, i, j));
  }
  return kMkNoErr;
}

// Works by mark and sweep: everything is declared dead, then whatever `nodes` and the pieces still
// name is revived with a fresh location. Selection flags are kept, and the counts are taken at the
// end from the result.
void Mesh::Reindex() {
  for (Vertex& v : vertices) v.alive = false;
  for (Segment& s : segments) s.alive = false;
  if (vertices.empty()) vertices.emplace_back();
  if (segments.empty()) segments.emplace_back();
  vertices[0] = Vertex{};
  segments[0] = Segment{};
  size_t stride = size_t(iSize) + 1;
  for (size_t n = 0; n < nodes.size(); ++n) {
    VertexId id = nodes[n];
    // An id out of range is passed over here so that a badly filled mesh can't index past the
    // records; Validate is what reports it.
    if (id == kNoVertex || id >= vertices.size()) continue;
    Vertex& v = vertices[id];
    v.alive = true;
    v.isNode = true;
    // `nodes` is stored row by row: with iSize = 4 the stride is 5, and n = 13 gives i = 3, j = 2.
    v.i = int(n % stride);
    v.j = int(n / stride);
  }
  for (int axis = kAxisI; axis <= kAxisJ; ++axis) {
    auto& lines = axis == kAxisI ? rows : columns;
    for (size_t line = 0; line < lines.size(); ++line) {
      for (size_t piece = 0; piece < lines[line].size(); ++piece) {
        Piece& p = lines[line][piece];
        // A piece without vertices is one part, and each vertex on it adds one; knots add none.
        // Two knots around one vertex make 2 parts.
        size_t parts = 1;
        for (size_t m = 0; m < p.points.size(); ++m) {
          VertexId id = p.points[m].vertex;
          if (id == kNoVertex) continue;
          ++parts;
          if (id >= vertices.size()) continue;
          Vertex& v = vertices[id];
          v.alive = true;
          v.isNode = false;
          v.axis = Axis(axis);
          v.line = int(line);
          v.piece = int(piece);
          v.anchor = int(m);
        }
        // Ids cut off here need no killing: their records were marked dead above and nothing
        // revives them.
        if (p.segments.size() > parts) p.segments.resize(parts);
        while (p.segments.size() < parts) p.segments.push_back(kNoSegment);
        for (size_t q = 0; q < parts; ++q) {
          SegmentId& id = p.segments[q];
          if (id == kNoSegment || id >= segments.size()) {
            // NewSegment may move the segment records, but `id` refers into the piece's own list
            // and stays good. The reference to a record is taken below, after this branch.
            id = NewSegment(Axis(axis), int(line), int(piece), int(q));
            continue;
          }
          Segment& s = segments[id];
          s.alive = true;
          s.axis = Axis(axis);
          s.line = int(line);
          s.piece = int(piece);
          s.part = int(q);
        }
      }
    }
  }
  // The counts start again from zero because NewSegment has been adding to liveSegments along the
  // way, on top of a total that was already out of date.
  liveCount = selectedCount = liveSegments = 0;
  for (const Vertex& v : vertices) {
    if (!v.alive) continue;
    ++liveCount;
    if (v.selected) ++selectedCount;
  }
  for (const Segment& s : segments) liveSegments += s.alive;
  CountLineVertices();
}

void Mesh::CountLineVertices() {
  for (int axis = kAxisI; axis <= kAxisJ; ++axis) {
    const auto& lines = axis == kAxisI ? rows : columns;
    // Sized from the lines themselves, so the table also fits after the number of rows or columns
    // has changed.
    lineVertices[axis].assign(lines.size(), 0);
    for (size_t line = 0; line < lines.size(); ++line)
      for (const Piece& p : lines[line])
        for (const PieceAnchor& a : p.points) lineVertices[axis][line] += a.vertex != kNoVertex;
  }
}

// Returns at the first fault found. It checks structure, ids, locations and counts; positions,
// handles and colours are not looked at.
std::string Mesh::Validate() const {
  if (iSize < 1 || jSize < 1) return "the mesh has no cells";
  size_t stride = size_t(iSize) + 1;
  if (nodes.size() != stride * (size_t(jSize) + 1)) return "nodes: wrong number";
  if (rows.size() != size_t(jSize) + 1) return "rows: wrong number";
  if (columns.size() != stride) return "columns: wrong number";
  for (const auto& r : rows)
    if (r.size() != size_t(iSize)) return "rows: a row has the wrong number of pieces";
  for (const auto& c : columns)
    if (c.size() != size_t(jSize)) return "columns: a column has the wrong number of pieces";
  if (vertices.empty() || segments.empty()) return "records: slot 0 missing";

  std::vector<char> seenVertex(vertices.size(), 0), seenSegment(segments.size(), 0);
  std::vector<uint32_t> onLine[2] = {std::vector<uint32_t>(rows.size(), 0), std::vector<uint32_t>(columns.size(), 0)};
  size_t referenced = 0;
  for (size_t n = 0; n < nodes.size(); ++n) {
    VertexId id = nodes[n];
    // The place is spelled out only for a fault: the check runs on every load.
    auto where = [&] { return "node (" + std::to_string(n % stride) + ", " + std::to_string(n / stride) + ")"; };
    // Alive also checks the range, so it must come before the id is used as an index into
    // seenVertex.
    if (!Alive(id)) return where() + ": no live vertex";
    if (seenVertex[id]++) return where() + ": vertex used twice";
    ++referenced;
    const Vertex& v = vertices[id];
    if (!v.isNode || v.i != int(n % stride) || v.j != int(n / stride)) return where() + ": wrong node record";
  }
  for (int axis = kAxisI; axis <= kAxisJ; ++axis) {
    const auto& lines = axis == kAxisI ? rows : columns;
    for (size_t line = 0; line < lines.size(); ++line) {
      for (size_t piece = 0; piece < lines[line].size(); ++piece) {
        const Piece& p = lines[line][piece];
        auto where = [&] {
          return std::string(axis == kAxisI ? "row " : "column ") + std::to_string(line) + " piece " +
                 std::to_string(piece);
        };
        size_t parts = 1;
        for (size_t m = 0; m < p.points.size(); ++m) {
          VertexId id = p.points[m].vertex;
          if (id == kNoVertex) continue;
          ++parts;
          // Tallied separately from lineVertices, so that the stored counts can be compared with
          // what the pieces really hold.
          ++onLine[axis][line];
          if (!Alive(id)) return where() + ": point " + std::to_string(m) + " names no live vertex";
          if (seenVertex[id]++) return where() + ": vertex used twice";
          ++referenced;
          const Vertex& v = vertices[id];
          // A stale location would send NextVertex on from the wrong place, since it steps from
          // the record and not from a search of the pieces.
          if (v.isNode || v.axis != axis || v.line != int(line) || v.piece != int(piece) || v.anchor != int(m))
            return where() + ": vertex " + std::to_string(id) + " has a stale location";
        }
        if (p.segments.size() != parts) return where() + ": wrong number of segments";
        for (size_t q = 0; q < parts; ++q) {
          SegmentId id = p.segments[q];
          if (!SegAlive(id)) return where() + ": part " + std::to_string(q) + " names no live segment";
          if (seenSegment[id]++) return where() + ": segment used twice";
          const Segment& s = segments[id];
          if (s.axis != axis || s.line != int(line) || s.piece != int(piece) || s.part != int(q))
            return where() + ": segment " + std::to_string(id) + " has a stale location";
        }
      }
    }
  }
  size_t live = 0, selected = 0;
  for (size_t id = 1; id < vertices.size(); ++id) {
    if (!vertices[id].alive) continue;
    ++live;
    if (vertices[id].selected) ++selected;
  }
  // The ids counted in `referenced` have been found live and distinct, so a difference can only
  // mean live records that neither `nodes` nor a piece names.
  if (live != referenced) return "a live vertex is not on the mesh";
  if (live != liveCount) return "liveCount is wrong";
  if (selected != selectedCount) return "selectedCount is wrong";
  size_t liveSegs = 0;
  for (size_t id = 1; id < segments.size(); ++id) {
    if (!segments[id].alive) continue;
    ++liveSegs;
    if (!seenSegment[id]) return "a live segment is not on the mesh";
  }
  if (liveSegs != liveSegments) return "liveSegments is wrong";
  // Comparing whole vectors also catches a table with the wrong number of lines.
  if (onLine[kAxisI] != lineVertices[kAxisI] || onLine[kAxisJ] != lineVertices[kAxisJ])
    return "lineVertices is wrong";
  return "";
}

// --- access --------------------------------------------------------------------

Pt Mesh::PieceControl(Axis axis, int line, int piece, int index) const {
  const Piece& p = PieceOf(axis, line, piece);
  // With one point, last is 6 and the controls are 0 start, 1 out, 2 in, 3 at, 4 out, 5 in, 6 end.
  int last = 3 * int(p.points.size()) + 3;
  if (index <= 0) return vertices[PieceStart(axis, line, piece)].at;
  if (index >= last) return vertices[PieceEnd(axis, line, piece)].at;
  if (index == 1) return p.out;
  if (index == last - 1) return p.in;
  // Past the start node and its handle each point takes three numbers. With two points, control 6
  // gives (6 - 2) / 3 = 1 and remainder 1: the position of the second point.
  const PieceAnchor& a = p.points[(index - 2) / 3];
  switch ((index - 2) % 3) {
    case 0: return a.in;
    case 1: return a.vertex != kNoVertex ? vertices[a.vertex].at : a.at;
    default: return a.out;
  }
}

void Mesh::SetPieceControl(Axis axis, int line, int piece, int index, Pt pt) {
  Piece& p = PieceOf(axis, line, piece);
  int last = 3 * int(p.points.size()) + 3;
  if (index <= 0) {
    // The node is shared, so this moves the ends of the other pieces that meet there too; their
    // handle ends stay where they are.
    vertices[PieceStart(axis, line, piece)].at = pt;
  } else if (index >= last) {
    vertices[PieceEnd(axis, line, piece)].at = pt;
  } else if (index == 1) {
    p.out = pt;
  } else if (index == last - 1) {
    p.in = pt;
  } else {
    PieceAnchor& a = p.points[(index - 2) / 3];
    switch ((index - 2) % 3) {
      case 0: a.in = pt; break;
      // The position must go where PieceControl reads it from: the vertex record if the anchor has
      // one, otherwise the anchor itself.
      case 1: (a.vertex != kNoVertex ? vertices[a.vertex].at : a.at) = pt; break;
      default: a.out = pt; break;
    }
  }
}

std::vector<Pt> Mesh::PieceControls(Axis axis, int line, int piece) const {
  const Piece& p = PieceOf(axis, line, piece);
  std::vector<Pt> c;
  // Four controls for the ends and their handles, three for each point. The order has to match the
  // numbering of PieceControl.
  c.reserve(3 * p.points.size() + 4);
  c.push_back(vertices[PieceStart(axis, line, piece)].at);
  c.push_back(p.out);
  for (const PieceAnchor& a : p.points) {
    c.push_back(a.in);
    c.push_back(a.vertex != kNoVertex ? vertices[a.vertex].at : a.at);
    c.push_back(a.out);
  }
  c.push_back(p.in);
  c.push_back(vertices[PieceEnd(axis, line, piece)].at);
  return c;
}

// --- the vertex walk ---------------------------------------------------------------

VertexId Mesh::NextVertexSlow(VertexId after) const {
  if (after == kNoVertex) {
    // The hint is an index into `nodes`, so 0 stands for the first node and the next step can take
    // the short way in NextVertex.
    walkHint_ = 0;
    return nodes.empty() ? kNoVertex : nodes[0];
  }
  if (after >= vertices.size()) return kNoVertex;
  const Vertex& r = vertices[after];
  // Starts one past the anchor last recorded. For a removed vertex that place may no longer exist;
  // the bounds in NonNodeFrom then carry the walk on to the next piece or line.
  if (!r.isNode) return NonNodeFrom(r.axis, size_t(r.line), size_t(r.piece), size_t(r.anchor) + 1);
  // The node after (i, j) row by row; a place left by a removed line is
  // clamped to the grid as it is now.
  size_t stride = size_t(iSize) + 1, next;
  // With iSize = 3, node (2, 1) leads to index 1 * 4 + 3 = 7, while a removed node (5, 1) leads to
  // 2 * 4 = 8, the start of row 2. The last node gives nodes.size(), which ends the node part.
  if (r.j > jSize) next = nodes.size();
  else if (r.i >= iSize) next = (size_t(r.j) + 1) * stride;
  else next = size_t(r.j) * stride + size_t(r.i) + 1;
  if (next < nodes.size()) {
    // Setting the hint again puts a walk that began at an arbitrary id back on the short way for
    // its following steps.
    walkHint_ = next;
    return nodes[next];
  }
  return NonNodeFrom(kAxisI, 0, 0, 0);
}

VertexId Mesh::NonNodeFrom(int axis, size_t line, size_t piece, size_t from) const {
  // The starting line, piece and point hold for the first pass of each loop only; each step
  // outward resets the inner ones to 0, so later lines and pieces are searched from their
  // beginning.
  for (; axis <= kAxisJ; ++axis, line = piece = from = 0) {
    const auto& lines = axis == kAxisI ? rows : columns;
    const auto& counts = lineVertices[axis];
    for (; line < lines.size(); ++line, piece = from = 0) {
      // This relies on the counts being current: a zero left on a line that has vertices would
      // hide them from the walk.
      if (line < counts.size() && counts[line] == 0) continue;
      const auto& pieces = lines[line];
      for (; piece < pieces.size(); ++piece, from = 0) {
        const auto& points = pieces[piece].points;
        for (size_t m = from; m < points.size(); ++m)
          if (points[m].vertex != kNoVertex) return points[m].vertex;
      }
    }
  }
  return kNoVertex;
}

// --- records ---------------------------------------------------------------------

void Mesh::Reclaim() {
  RecordVector<Vertex> v;
  v.reserve(liveCount + 1);
  v.emplace_back();
  // Kept file keys go with their records.
  std::vector<ExtraKeys> e;
  // Must run straight after the push: v.size() - 1 is then the new id, and e.back() the slot that
  // belongs to it. When no vertex has kept keys, `e` stays empty and so does vertexExtra.
  auto keep = [&](VertexId old) {
    if (vertexExtra.empty()) return;
    e.resize(v.size());
    if (old < vertexExtra.size()) e.back() = std::move(vertexExtra[old]);
  };
  // Nodes first, then the points of rows and columns, is the vertex walk's order. After a 2 x 3
  // grid is rebuilt once at the same size, node ids 13 .. 24 become 1 .. 12. The ids in the grid
  // are used unchecked and must be valid.
  for (VertexId& id : nodes) {
    v.push_back(vertices[id]);
    keep(id);
    id = VertexId(v.size() - 1);
  }
  RecordVector<Segment> s;
  s.reserve(liveSegments + 1);
  s.emplace_back();
  for (int axis = kAxisI; axis <= kAxisJ; ++axis) {
    for (auto& line : axis == kAxisI ? rows : columns) {
      for (Piece& p : line) {
        for (PieceAnchor& a : p.points) {
          if (a.vertex == kNoVertex) continue;
          v.push_back(vertices[a.vertex]);
          keep(a.vertex);
          a.vertex = VertexId(v.size() - 1);
        }
      }
    }
  }
  // Segments in segment-walk order: rows then columns, parts in order.
  for (int axis = kAxisI; axis <= kAxisJ; ++axis) {
    for (auto& line : axis == kAxisI ? rows : columns) {
      for (Piece& p : line) {
        for (SegmentId& id : p.segments) {
          s.push_back(segments[id]);
          id = SegmentId(s.size() - 1);
        }
      }
    }
  }
  // Copying only what the grid names leaves the dead behind, so the live counts need no change.
  // walkHint_ also stays valid, as it is a place in `nodes` and not an id.
  vertices.swap(v);
  segments.swap(s);
  vertexExtra.swap(e);
}

// --- selection -------------------------------------------------------------------

void Mesh::SelectAll(bool on) {
  for (Vertex& v : vertices)
    if (v.alive) v.selected = on;
  selectedCount = on ? liveCount : 0;
}

void Mesh::KillVertex(VertexId v) {
  // Makes a second call for the same vertex harmless; without it the counts would be lowered
  // twice.
  if (!Alive(v)) return;
  Vertex& r = vertices[v];
  if (r.selected) --selectedCount;
  --liveCount;
  // Only the record and the two counts change here. Taking the id out of `nodes` or the piece's
  // points, and keeping lineVertices right, is up to the caller.
  r.alive = false;
}

// --- the segment walk --------------------------------------------------------------

SegmentId Mesh::FirstSegment() const {
  // A mesh without a grid has no rows to index, so it is answered with an empty walk.
  if (iSize < 1 || rows.empty() || rows[0].empty() || rows[0][0].segments.empty()) return kNoSegment;
  return rows[0][0].segments[0];
}

// Lines of the walk in order: rows 0 .. jSize (axis I), then columns 0 .. iSize.
SegmentId Mesh::NextSegment(SegmentId s) const {
  // Unlike the vertex walk, this one does not go on from a segment that is gone: it ends.
  if (!SegAlive(s)) return kNoSegment;
  const Segment& r = segments[s];
  const Piece& p = PieceOf(r.axis, r.line, r.piece);
  if (size_t(r.part) + 1 < p.segments.size()) return p.segments[r.part + 1];
  Axis axis = r.axis;
  int line = r.line, piece = r.piece + 1;
  // With iSize = 2 and jSize = 3, after piece 1 of row 3 the piece number reaches 2 and the line
  // number 4, so the walk turns to piece 0 of column 0.
  if (piece >= PieceCount(axis)) {
    piece = 0;
    if (++line >= LineCount(axis)) {
      if (axis == kAxisJ) return kNoSegment;
      axis = kAxisJ;
      line = 0;
    }
  }
  if (axis == kAxisJ) ReadAheadDownColumn(line, piece);
  const Piece& n = PieceOf(axis, line, piece);
  return n.segments.empty() ? kNoSegment : n.segments.front();
}

// Down a column, consecutive nodes are a grid row apart both in `nodes` and
// in `vertices`: on a large mesh a walk that reads the nodes at the ends of
// each piece (their colours, their positions) would wait for memory at every
// step, as no cache holds a whole row. So the node ids a few rows ahead, and
// the records of the nodes a little less far, are asked for early.
void Mesh::ReadAheadDownColumn(int i, int j) const {
#if defined(__GNUC__)
  constexpr int kAhead = 8;  // steps of a walk that a memory read takes, roughly
  // With iSize = 100, i = 5 and j = 10, farther is 26 * 101 + 5 = 2631 and nearer 18 * 101 + 5 =
  // 1823.
  const size_t stride = size_t(iSize) + 1, farther = size_t(j + 2 * kAhead) * stride + size_t(i),
               nearer = size_t(j + kAhead) * stride + size_t(i);
  if (farther < nodes.size()) __builtin_prefetch(&nodes[farther]);
  // Reading nodes[nearer] should not wait itself: eight rows earlier in the same column it was the
  // farther entry. Below the last row both indexes pass nodes.size() and nothing is asked for.
  if (nearer < nodes.size() && nodes[nearer] < vertices.size()) __builtin_prefetch(&vertices[nodes[nearer]]);
#else
  (void)i;
  (void)j;
#endif
}

SegmentId Mesh::PrevSegment(SegmentId s) const {
  if (!SegAlive(s)) return kNoSegment;
  const Segment& r = segments[s];
  const Piece& p = PieceOf(r.axis, r.line, r.piece);
  if (r.part > 0) return p.segments[r.part - 1];
  Axis axis = r.axis;
  int line = r.line, piece = r.piece - 1;
  // Mirrors NextSegment. Before piece 0 of column 0 comes the last piece of the last row: with
  // iSize = 2 and jSize = 3, piece 1 of row 3.
  if (piece < 0) {
    if (--line < 0) {
      if (axis == kAxisI) return kNoSegment;
      axis = kAxisI;
      line = LineCount(kAxisI) - 1;
    }
    piece = PieceCount(axis) - 1;
  }
  const Piece& n = PieceOf(axis, line, piece);
  // Going backwards, a piece is entered at its last part.
  return n.segments.empty() ? kNoSegment : n.segments.back();
}

}  // namespace mkh
