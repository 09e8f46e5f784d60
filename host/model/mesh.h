// The gradient mesh of the workbench host.
//
// Invariants:
// - iSize x jSize cells, nodes (i, j) with 0 <= i <= iSize, 0 <= j <= jSize.
// - rows[j][i] is the piece from node (i, j) to (i + 1, j); columns[i][j] the
//   piece from node (i, j) to (i, j + 1). A piece runs node to node.
// - A piece is a chain of cubic pieces through its `points`, the anchors
//   strictly inside it; an anchor with a vertex id is a non-node vertex, the
//   others are knots. The controls of a piece are
//     start node, out, (in, at, out) per point, in, end node.
// - Every vertex position lives in its Vertex record (for a non-node vertex
//   PieceAnchor::at is not used): moving a vertex moves the end controls of
//   its segments and nothing else. Handle ends are absolute points.
// - A segment is the part of a piece between two consecutive vertices (its end
//   nodes or non-node vertices). piece.segments holds one segment id per part,
//   in order: (number of vertices in points) + 1 of them.
// - Vertex and segment ids are indices into `vertices` / `segments` ([0] is
//   unused, made with the first record: id 0 is no vertex / no segment). An
//   id denotes the same vertex or segment for as long as it lives and answers
//   "gone" after; new records take the next index, so ids only grow - except
//   at Reclaim.
// - A vertex's colour components lie in 0 .. 1 when set through SetColor
//   (the suites' way in), so what is read back is what a file saves.
// - Reclaim drops the dead records and renumbers the live ones in walk order
//   from 1 (so ids are canonical again). It only runs while no handle of the
//   suites holds an id of this mesh (pins == 0): the suites pin the mesh for
//   every vertex and segment handle and call ReclaimIfIdle when the last one
//   goes and after a grid rebuild; it runs when the dead records of a kind
//   outnumber the live ones, so its cost is paid by the records that died.
//   Host code keeping raw ids across a plug-in call must expect them renumbered.
// - Vertex::axis/line/piece/anchor and Segment::axis/line/piece/part locate a
//   non-node vertex and a segment; every mutator keeps them current (Reindex).
//   A dead record keeps its last location: a walk standing on it goes on from
//   there.
// - The vertex walk is in a canonical order that depends on the grid alone:
//   the nodes row by row (j, then i), then the non-node vertices of the rows
//   (j, i, anchor), then those of the columns (i, j, anchor). It is the order
//   the file loader creates vertices in, so it survives a save and a load;
//   each step costs O(1) amortised over a walk and dead records cost nothing.
// - lineVertices[axis][line] counts the non-node vertices on each row (kAxisI)
//   and column (kAxisJ), so that the walk skips lines without any.
// - liveCount counts the live vertices, selectedCount those with selected
//   set, liveSegments the live segments.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "extra_keys.h"
#include "geometry.h"
#include "mk_types.h"
#include "record_vector.h"
#include "small_vector.h"

namespace mkh {

using VertexId = uint32_t;
using SegmentId = uint32_t;
constexpr VertexId kNoVertex = 0;
constexpr SegmentId kNoSegment = 0;

enum Axis : uint8_t { kAxisI = 0, kAxisJ = 1 };

MkColor RgbColor(float r, float g, float b);
MkColor GrayColor(float ink);
MkColor CmykColor(float c, float m, float y, float k);
// The colour as RGB: grey g -> 1 - g per channel, CMYK by the naive
// complement (r = 1 - min(1, c + k), ...). RGB stays as it is.
MkColor ColorAsRgb(const MkColor& c);
// a + t (b - a) per channel in their kind when both have the same kind, else
// in RGB.
MkColor LerpColor(const MkColor& a, const MkColor& b, double t);
// The colour with every component clamped to 0 .. 1 (a colour outside it has
// no meaning in any kind; NaN becomes 0, though callers refuse it first).
MkColor ClampColor(const MkColor& c);

struct PieceAnchor {
  Pt at, in, out;
  VertexId vertex = kNoVertex;  // kNoVertex: a knot
  ExtraKeys extra{};            // keys of the file's point object this host does not read
};

struct Piece {
  Pt out;  // handle end at the start node
  Pt in;   // handle end at the end node
  std::vector<PieceAnchor> points;
  // Nearly always one id: kept inside the piece up to four.
  SmallVector<SegmentId, 4> segments;
  ExtraKeys extra{};  // keys of the file's piece object this host does not read
};

// One cache line: walks and grid-order scans read a record per vertex.
struct Vertex {
  Pt at;
  MkColor color{};
  int i = 0, j = 0;  // grid position of a node
  // Where a non-node vertex sits: pieceOf(axis, line, piece).points[anchor].
  int line = 0, piece = 0, anchor = 0;
  Axis axis = kAxisI;
  bool alive = false;
  bool isNode = false;
  bool selected = false;
  bool smoothI = false, smoothJ = false;
};
static_assert(sizeof(Vertex) <= 64, "a vertex record fits one cache line");

struct Segment {
  bool alive = false;
  Axis axis = kAxisI;
  int line = 0, piece = 0, part = 0;
};

// A segment read in a direction of travel.
struct SegRef {
  SegmentId id = kNoSegment;
  bool reversed = false;
};

// How many handles of the suites hold ids of a mesh. A copy of a mesh is a
// new mesh no handle refers to, so copying yields 0 and assigning keeps the
// target's own count.
class PinCount {
 public:
  PinCount() = default;
  PinCount(const PinCount&) {}
  PinCount& operator=(const PinCount&) { return *this; }
  uint32_t n = 0;
};

class Mesh {
 public:
  int iSize = 0, jSize = 0;
  std::vector<VertexId> nodes;              // nodes[j * (iSize + 1) + i]
  std::vector<std::vector<Piece>> rows;     // rows[j][i]
  std::vector<std::vector<Piece>> columns;  // columns[i][j]
  RecordVector<Vertex> vertices;            // by id; [0] unused
  RecordVector<Segment> segments;           // by id; [0] unused
  // Keys of the file's node and vertex objects that this host does not read,
  // by vertex id beside `vertices` (Reclaim moves them with their records);
  // empty unless a file had some, so a vertex record stays one cache line.
  std::vector<ExtraKeys> vertexExtra;
  std::vector<uint32_t> lineVertices[2];   // non-node vertices per row / column
  size_t liveCount = 0, selectedCount = 0, liveSegments = 0;

  Mesh();

  // --- building ---------------------------------------------------------
  // A plain a x b grid: nodes at (10 i, 10 j), straight pieces with handles
  // on the chord at one third, every colour RGB white. Old vertices and
  // segments are gone (their records wait for Reclaim). a, b >= 1.
  MkErr InitGrid(int a, int b);
  // Allocates a live vertex record and returns its id.
  VertexId NewVertex(bool isNode);
  // After nodes/rows/columns/points were filled directly (the file loader):
  // gives every piece its segment ids where missing, recomputes every
  // location and the counts. Keeps existing segment ids; vertex and segment
  // records no longer on the mesh are gone afterwards.
  void Reindex();
  // "" when the invariants hold, else what is wrong.
  std::string Validate() const;

  // --- records -------------------------------------------------------------
  // Drops every dead vertex and segment record and renumbers the live ones
  // from 1 in walk order (vertices) and segment-walk order (segments). Every
  // id held anywhere changes meaning: see the invariants.
  void Reclaim();
  // Reclaim when no handle pins the mesh and the dead records of a kind
  // outnumber the live ones.
  void ReclaimIfIdle() {
    if (pins_.n == 0 && (DeadVertices() > liveCount || DeadSegments() > liveSegments)) Reclaim();
  }
  size_t DeadVertices() const { return vertices.empty() ? 0 : vertices.size() - 1 - liveCount; }
  size_t DeadSegments() const { return segments.empty() ? 0 : segments.size() - 1 - liveSegments; }
  // A handle of the suites now holds (Pin) or no longer holds (Unpin) ids of
  // this mesh; the last Unpin may reclaim.
  void Pin() { ++pins_.n; }
  void Unpin() {
    if (pins_.n > 0 && --pins_.n == 0) ReclaimIfIdle();
  }
  uint32_t Pins() const { return pins_.n; }

  // --- access ------------------------------------------------------------
  VertexId Node(int i, int j) const { return nodes[size_t(j) * (iSize + 1) + i]; }
  bool Alive(VertexId v) const { return v > 0 && v < vertices.size() && vertices[v].alive; }
  const ExtraKeys* VertexExtra(VertexId v) const {
    return v < vertexExtra.size() && !vertexExtra[v].empty() ? &vertexExtra[v] : nullptr;
  }
  ExtraKeys& EditVertexExtra(VertexId v) {
    if (vertexExtra.size() <= v) vertexExtra.resize(size_t(v) + 1);
    return vertexExtra[v];
  }
  bool SegAlive(SegmentId s) const { return s > 0 && s < segments.size() && segments[s].alive; }
  Piece& PieceOf(Axis axis, int line, int piece) {
    return axis == kAxisI ? rows[line][piece] : columns[line][piece];
  }
  const Piece& PieceOf(Axis axis, int line, int piece) const {
    return axis == kAxisI ? rows[line][piece] : columns[line][piece];
  }
  // The nodes a piece runs between.
  VertexId PieceStart(Axis axis, int line, int piece) const {
    return axis == kAxisI ? Node(piece, line) : Node(line, piece);
  }
  VertexId PieceEnd(Axis axis, int line, int piece) const {
    return axis == kAxisI ? Node(piece + 1, line) : Node(line, piece + 1);
  }
  // All 3n + 1 controls of a piece, with vertex positions filled in.
  std::vector<Pt> PieceControls(Axis axis, int line, int piece) const;

  // Vertex iteration in walk order (see the invariants); kNoVertex at the
  // end. NextVertex works from any id, also one that is gone: it goes on
  // from the place the vertex last had.
  VertexId FirstVertex() const { return NextVertex(kNoVertex); }
  VertexId NextVertex(VertexId after) const {
    // Most steps go from a node to the next one, row by row. The place of the
    // node the walk last gave is remembered (and checked: node ids are
    // unique), so a step reads no vertex record.
    size_t at = walkHint_;
    if (after != kNoVertex && at + 1 < nodes.size() && nodes[at] == after) {
      walkHint_ = at + 1;
      return nodes[at + 1];
    }
    return NextVertexSlow(after);
  }

  // --- selection -----------------------------------------------------------
  void Select(VertexId v, bool on) {
    if (!Alive(v) || vertices[v].selected == on) return;
    vertices[v].selected = on;
    if (on)
      ++selectedCount;
    else
      --selectedCount;
  }
  void SelectAll(bool on);
  bool HasAll() const { return liveCount > 0 && selectedCount == liveCount; }
  bool HasNone() const { return selectedCount == 0; }

  // --- vertices ----------------------------------------------------------
  void SetPoint(VertexId v, Pt at) { vertices[v].at = at; }
  // Sets the colour with its components clamped to 0 .. 1 (ClampColor).
  void SetColor(VertexId v, const MkColor& color) { vertices[v].color = ClampColor(color); }
  // Segments at v over the directions present, in the order -I, -J, +I, +J.
  int SegmentCount(VertexId v) const;
  // Segment k at v, read starting at v; false when k is out of range.
  bool SegmentAt(VertexId v, int k, SegRef* seg) const;
  // k of the segment along axis on side (0 forward, 1 backward), or -1.
  int SegmentIndex(VertexId v, Axis axis, int side) const;
  // The handle end of v along its segment k.
  bool GetHandle(VertexId v, int k, Pt* end) const;
  bool SetHandle(VertexId v, int k, Pt end);
  bool SetSmooth(VertexId v, int k, bool smooth);
  // The next vertex along the row (kAxisI) / column (kAxisJ) through v,
  // towards the larger index; kNoVertex at the line's end or when v is a
  // non-node vertex of the other axis.
  VertexId NextAlong(VertexId v, Axis axis) const;

  // --- segments, read in the direction of travel ---------------------------
  VertexId SegStart(SegRef s) const;
  VertexId SegEnd(SegRef s) const;
  int SegKnots(SegmentId s) const;  // -1 when s is gone
  Pt SegControl(SegRef s, int index) const;  // 0 <= index < 3k + 4, else (0, 0)
  void SetSegControl(SegRef s, int index, Pt p);
  // The knot operations answer kMkGoneErr for a gone segment and
  // kMkBadArgumentErr for numbers out of range, changing nothing.
  // InsertKnots(p, n): controls 0 .. 3p + 1 keep number and value, later ones
  // move up by 3n; the new knots sit on the old cubic piece p at m / (n + 1),
  // their handle ends from its de Casteljau split. DeleteKnots(p, n) removes
  // knots p .. p + n - 1 and fits one cubic to the removed chain
  // (FitCubicToChain).
  MkErr InsertKnots(SegRef s, int p, int n);
  MkErr DeleteKnots(SegRef s, int p, int n);
  // Knot n becomes a vertex coloured as the mesh shows it there; s keeps the
  // part before it (in s's direction), the part after gets a new id.
  MkErr KnotToVertex(SegRef s, int n);
  // The non-node end vertex of s becomes a knot; s becomes the merged
  // segment, the segment after the vertex is gone. A node is refused.
  MkErr VertexToKnot(SegRef s);

  // The segment walk: rows j = 0..jSize then columns i = 0..iSize, each line
  // from its smaller index to its larger. kNoSegment past either end.
  SegmentId FirstSegment() const;
  SegmentId NextSegment(SegmentId s) const;
  SegmentId PrevSegment(SegmentId s) const;

  // --- grid lines ----------------------------------------------------------
  // A line of new nodes at k + f between node lines k and k + 1 along axis
  // (kAxisI: a new column i = k + 1), 0 < f < 1. The new cross pieces are
  // the cells' iso-curves exactly (knots where the sides have them), so the
  // picture stays; a cut on a knot or non-node vertex makes it the node.
  MkErr InsertLine(Axis axis, double at);
  // Removes the interior line i = index (kAxisI) or j = index (kAxisJ); its
  // nodes become knots, its other vertices vanish.
  MkErr DeleteLine(Axis axis, int index);
  // A line InsertLine would make: in cell `cell` (0 .. PieceCount(axis) - 1)
  // of the mesh as it is before the cuts, at the fraction of `at`, the
  // position as InsertLine was given it. `sub` is the part of that cell the
  // cut falls into, counted from the cell's lower side among the parts the
  // earlier cuts of the cell (in the same batch) leave: 0 for a cell's first
  // cut. The whole part of `at` names the cell and part as the mesh numbers
  // them at the cut's turn; its size sets how near a cut must come to an
  // anchor to be on it.
  struct LineCut {
    int cell = 0;
    double at = 0;
    int sub = 0;
  };
  // Several lines along one axis in one pass over the mesh: the mesh
  // InsertLine gives for each cut in turn (geometry, colours, records,
  // selection; the new records' ids may come in another order). The cuts of
  // one cell are made in their order in `cuts`; cuts of distinct cells are
  // independent. Refused as a whole, changing nothing, when a cut is off the
  // grid or names a part its cell does not have at its turn.
  MkErr InsertLines(Axis axis, std::vector<LineCut> cuts);
  // Several distinct interior lines along one axis in one pass, numbered as
  // the mesh is before: the mesh DeleteLine gives for each in turn from the
  // highest down (a removed record keeps the place it had before the pass,
  // as it does then). Refused as a whole, changing nothing, when an index is
  // not an interior line or comes twice.
  MkErr DeleteLines(Axis axis, std::vector<int> indices);

  // The colour the mesh shows at parameter t of a piece: linear in the
  // piece's parameter between the consecutive vertices on it (RGB for mixed
  // kinds: grey g -> 1 - g, CMYK by the naive complement).
  MkColor ColorOnPiece(Axis axis, int line, int piece, double t) const;

  // --- extras ----------------------------------------------------------------
  // All 3k + 4 controls of s in its direction of travel (empty when gone).
  std::vector<Pt> SegControls(SegRef s) const;
  // Number of pieces along axis in one line, and number of lines.
  int PieceCount(Axis axis) const { return axis == kAxisI ? iSize : jSize; }
  int LineCount(Axis axis) const { return axis == kAxisI ? jSize + 1 : iSize + 1; }

 private:
  // A segment located in its piece: its ends are the anchors at point
  // indices a < b of the piece, where -1 is the start node and
  // points.size() the end node.
  struct Span {
    Axis axis = kAxisI;
    int line = 0, piece = 0, part = 0;
    int a = -1, b = 0;
  };
  bool Locate(SegmentId s, Span* span) const;
  // Piece control number of segment control c read in the given direction.
  static int PieceIndex(const Span& span, bool reversed, int c) {
    return reversed ? 3 * (span.b + 1) - c : 3 * (span.a + 1) + c;
  }
  Pt PieceControl(Axis axis, int line, int piece, int index) const;
  void SetPieceControl(Axis axis, int line, int piece, int index, Pt p);
  // Replaces the controls strictly between the end anchors of the segment by
  // controls[1 .. size - 2] (given in the direction of travel): the number of
  // knots may change, the end anchors stay.
  void WriteSegInterior(const Span& span, bool reversed, const std::vector<Pt>& controls);
  SegmentId NewSegment(Axis axis, int line, int piece, int part);
  // Updates Segment::part from part `from` on and Vertex::anchor of the
  // piece's non-node vertices from point `from` on.
  void RenumberParts(Axis axis, int line, int piece, int from);
  void RenumberAnchors(Axis axis, int line, int piece, int from);
  void KillVertex(VertexId v);
  // The part of the piece that starts at points[anchor] (a non-node vertex).
  int PartAfter(const Piece& piece, int anchor) const;
  // The piece of a node's segment k (see SegmentAt) and whether the node is
  // its end (*back); null when k is out of range.
  const Piece* NodePiece(const Vertex& node, int k, bool* back) const;
  // The handle end of node v along its segment k, when that segment is live:
  // the piece's out (at its start node) or in (at its end node).
  const Pt* NodeHandle(VertexId v, int k) const;
  // A piece with the nodes it runs between, wherever it is kept.
  struct PieceEnds {
    const Piece* piece;
    VertexId start, end;
  };
  // Splits a piece at piece parameter f into two, see InsertLine; a cut
  // within tol of an anchor is on it, and a vertex there replaces *node.
  // The right part's new segment is made on (axis, line).
  void SplitPiece(PieceEnds src, Axis axis, int line, double f, double tol, VertexId* node, Piece* left,
                  Piece* right);
  // The piece of the new line across a cell at fraction f, see InsertLine:
  // the cell's pieces along the axis at its lower (c0) and upper (c1) side,
  // its sides across the axis at the start (d0) and end (d1) of c0.
  Piece CrossPiece(PieceEnds c0, PieceEnds c1, PieceEnds d0, PieceEnds d1, double f) const;
  // ColorOnPiece for a piece wherever it is kept.
  MkColor ColorOn(PieceEnds p, double t) const;
  // Lays `nodes` out anew for node lines across axis taken from `from`: old
  // line o for o >= 0, else new line p = -o - 1, whose node on line c along
  // axis is fresh[p * LineCount(axis) + c]. Sets the axis's size.
  void RebuildNodes(Axis axis, const std::vector<int>& from, const std::vector<VertexId>& fresh);
  // Room for that many more vertex and segment records, growing geometrically.
  void GrowRecords(size_t moreVertices, size_t moreSegments);
  // The first non-node vertex at or after point `from` of the piece, in walk
  // order; kNoVertex when there is none.
  VertexId NonNodeFrom(int axis, size_t line, size_t piece, size_t from) const;
  // NextVertex past the last node, from a non-node vertex or a stale place.
  VertexId NextVertexSlow(VertexId after) const;
  void CountLineVertices();
  // Asks for the records of the nodes some way below node (i, j) of column
  // i, for a walk going down it.
  void ReadAheadDownColumn(int i, int j) const;

  PinCount pins_;
  mutable size_t walkHint_ = 0;  // nodes[walkHint_]: the node NextVertex last gave
};

}  // namespace mkh
