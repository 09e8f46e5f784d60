// Inserting and deleting grid lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "art_content.h"
#include "model/fixtures.h"
#include "support/testing.h"

namespace mkh {
namespace {

Axis Other(Axis a) { return a == kAxisI ? kAxisJ : kAxisI; }

// The Coons surface of cell `cell` between node lines k and k + 1 across
// `axis`, at parameter u along axis and v across, from the cell's sides.
Pt Coons(const Mesh& m, Axis axis, int k, int cell, double u, double v) {
  Axis cross = Other(axis);
  std::vector<Pt> c0 = m.PieceControls(axis, cell, k), c1 = m.PieceControls(axis, cell + 1, k);
  std::vector<Pt> d0 = m.PieceControls(cross, k, cell), d1 = m.PieceControls(cross, k + 1, cell);
  Pt p00 = d0.front(), p01 = d0.back(), p10 = d1.front(), p11 = d1.back();
  return (1 - v) * ChainPoint(c0, u) + v * ChainPoint(c1, u) + (1 - u) * ChainPoint(d0, v) + u * ChainPoint(d1, v) -
         ((1 - u) * (1 - v) * p00 + u * (1 - v) * p10 + (1 - u) * v * p01 + u * v * p11);
}

struct LineCase {
  Axis axis;
  double at;
};

TEST(MeshLines, InsertLineFollowsTheSurfaceAndKeepsIds) {
  for (const LineCase& c : {LineCase{kAxisI, 0.3}, {kAxisI, 2.75}, {kAxisJ, 1.5}}) {
    Mesh m = mktest::BentGrid(3, 2);
    mktest::PaintNodes(&m);
    int k = int(c.at);
    double f = c.at - k;
    Axis cross = Other(c.axis);
    Mesh before = m;
    std::vector<VertexId> oldNodes = m.nodes;
    std::vector<SegmentId> oldSegments;
    for (SegmentId s = m.FirstSegment(); s; s = m.NextSegment(s)) oldSegments.push_back(s);

    ASSERT_EQ(m.InsertLine(c.axis, c.at), kMkNoErr);
    ASSERT_EQ(m.Validate(), "");
    EXPECT_EQ(m.PieceCount(c.axis), before.PieceCount(c.axis) + 1);
    for (VertexId v : oldNodes) {
      ASSERT_TRUE(m.Alive(v));
      EXPECT_PT_NEAR(m.vertices[v].at, before.vertices[v].at, 0);
    }
    for (SegmentId s : oldSegments) EXPECT_TRUE(m.SegAlive(s));
    for (int line = 0; line < m.LineCount(c.axis); ++line) {
      std::vector<Pt> old = before.PieceControls(c.axis, line, k);
      std::vector<Pt> left = m.PieceControls(c.axis, line, k), right = m.PieceControls(c.axis, line, k + 1);
      VertexId node = m.PieceEnd(c.axis, line, k);
      EXPECT_PT_NEAR(m.vertices[node].at, ChainPoint(old, f), 1e-9);
      MkColor want = before.ColorOnPiece(c.axis, line, k, f);
      for (int ch = 0; ch < 3; ++ch) EXPECT_NEAR(m.vertices[node].color.c[ch], want.c[ch], 1e-6);
      for (double s : {0.0, 0.4, 1.0}) {  // the cut pieces are the old curve
        EXPECT_PT_NEAR(ChainPoint(left, s), ChainPoint(old, f * s), 1e-9);
        EXPECT_PT_NEAR(ChainPoint(right, s), ChainPoint(old, f + (1 - f) * s), 1e-9);
      }
    }
    for (int cell = 0; cell < m.PieceCount(cross); ++cell) {  // sides are single cubics: exact
      std::vector<Pt> piece = m.PieceControls(cross, k + 1, cell);
      for (double v : {0.0, 0.3, 0.5, 0.9, 1.0}) EXPECT_PT_NEAR(ChainPoint(piece, v), Coons(before, c.axis, k, cell, f, v), 1e-9);
    }
  }
}

// A row piece of a 2 x 1 grid with, in order: knot, vertex, knot (at piece
// parameters 1/4, 1/2, 3/4).
Mesh WithPoints(VertexId* v) {
  Mesh m = mktest::BentGrid(2, 1);
  SegRef s{m.rows[0][1].segments[0], false};
  m.InsertKnots(s, 0, 3);
  m.KnotToVertex(s, 1);
  *v = m.SegEnd(s);
  return m;
}

TEST(MeshLines, InsertLineKeepsVerticesAndKnotsOnTheirSide) {
  struct Case {
    double at;
    int leftPoints, leftSegments;
  };
  // Cuts before the first knot, between knot and vertex, on the last knot.
  for (const Case& c : {Case{1.1, 0, 1}, Case{1.4, 1, 1}, Case{1.75, 2, 2}}) {
    VertexId v;
    Mesh m = WithPoints(&v);
    std::vector<Pt> old = m.PieceControls(kAxisI, 0, 1);
    SegmentId first = m.rows[0][1].segments[0], second = m.rows[0][1].segments[1];
    ASSERT_EQ(m.InsertLine(kAxisI, c.at), kMkNoErr);
    ASSERT_EQ(m.Validate(), "");
    const Piece& left = m.rows[0][1];
    const Piece& right = m.rows[0][2];
    EXPECT_EQ(int(left.points.size()), c.leftPoints) << c.at;
    EXPECT_EQ(int(left.segments.size()), c.leftSegments) << c.at;
    EXPECT_EQ(left.points.size() + right.points.size(), c.at == 1.75 ? 2u : 3u);
    EXPECT_EQ(left.segments[0], first);
    EXPECT_TRUE(m.SegAlive(second));
    EXPECT_TRUE(m.Alive(v));
    EXPECT_EQ(m.vertices[v].piece, c.leftSegments == 2 ? 1 : 2);
    EXPECT_PT_NEAR(m.vertices[m.Node(2, 0)].at, ChainPoint(old, c.at - 1), 1e-9);
  }
}

TEST(MeshLines, DeleteLineKeepsTheShapeExactly) {
  for (Axis axis : {kAxisI, kAxisJ}) {
    Mesh m = mktest::BentGrid(3, 3);
    Axis cross = Other(axis);
    // A vertex on the line that goes and one on a piece that stays.
    SegRef onLine{m.PieceOf(cross, 1, 0).segments[0], false}, kept{m.PieceOf(axis, 2, 1).segments[0], false};
    m.InsertKnots(onLine, 0, 1);
    m.KnotToVertex(onLine, 0);
    VertexId goes = m.SegEnd(onLine);
    m.InsertKnots(kept, 0, 1);
    m.KnotToVertex(kept, 0);
    VertexId stays = m.SegEnd(kept);
    Mesh before = m;
    ASSERT_EQ(m.DeleteLine(axis, 1), kMkNoErr);
    ASSERT_EQ(m.Validate(), "");
    EXPECT_FALSE(m.Alive(goes));
    EXPECT_FALSE(m.SegAlive(onLine.id));
    EXPECT_FALSE(m.Alive(before.PieceEnd(axis, 0, 0)));
    EXPECT_TRUE(m.Alive(stays));
    EXPECT_EQ(m.liveCount, before.liveCount - 5);
    for (int line = 0; line < m.LineCount(axis); ++line) {
      std::vector<Pt> left = before.PieceControls(axis, line, 0), right = before.PieceControls(axis, line, 1);
      std::vector<Pt> joined(left);
      joined.insert(joined.end(), right.begin() + 1, right.end());
      EXPECT_EQ(m.PieceControls(axis, line, 0), joined) << "line " << line;
      EXPECT_EQ(m.PieceOf(axis, line, 0).segments.front(), before.PieceOf(axis, line, 0).segments.front());
    }
  }
  Mesh m = mktest::BentGrid(3, 2);
  EXPECT_EQ(m.DeleteLine(kAxisI, 0), kMkBadArgumentErr);
  EXPECT_EQ(m.DeleteLine(kAxisI, 3), kMkBadArgumentErr);
  EXPECT_EQ(m.DeleteLine(kAxisJ, 2), kMkBadArgumentErr);
  EXPECT_EQ(m.InsertLine(kAxisI, 3.2), kMkBadArgumentErr);
  EXPECT_EQ(m.InsertLine(kAxisJ, 1.0), kMkBadArgumentErr);
  EXPECT_EQ(m.InsertLine(kAxisJ, -0.5), kMkBadArgumentErr);
  EXPECT_EQ(m.Validate(), "");
}

// A cut on an anchor of a piece, as the boundary gives it (a float), leaves no
// sliver: a knot becomes the node with its handles, a non-node vertex becomes
// the node itself (its record, colour and selection) between its segments.
TEST(MeshLines, ACutOnAKnotOrVertexMakesItTheNode) {
  struct Case {
    int knots;     // on the piece, at m / (knots + 1)
    int vertex;    // the knot made a vertex, or -1
    int on;        // the knot the line passes through
  };
  for (const Case& c : {Case{2, -1, 0}, Case{2, -1, 1}, Case{2, 0, 0}, Case{3, 1, 1}, Case{6, 4, 4}, Case{6, -1, 3}}) {
    SCOPED_TRACE("knots " + std::to_string(c.knots) + " vertex " + std::to_string(c.vertex) + " on " +
                 std::to_string(c.on));
    Mesh m = mktest::BentGrid(2, 1);
    SegRef s{m.rows[0][1].segments[0], false};
    ASSERT_EQ(m.InsertKnots(s, 0, c.knots), kMkNoErr);
    VertexId v = kNoVertex;
    if (c.vertex >= 0) {
      ASSERT_EQ(m.KnotToVertex(s, c.vertex), kMkNoErr);
      v = m.SegEnd(s);
      m.vertices[v].color = GrayColor(0.75f);
      m.Select(v, true);
    }
    const std::vector<Pt> old = m.PieceControls(kAxisI, 0, 1);
    const Pt anchor = old[size_t(3 * (c.on + 1))];
    const float at = 1.0f + float(c.on + 1) / float(c.knots + 1);
    ASSERT_EQ(m.InsertLine(kAxisI, at), kMkNoErr);
    ASSERT_EQ(m.Validate(), "");
    VertexId node = m.Node(2, 0);
    EXPECT_PT_NEAR(m.vertices[node].at, anchor, 0);
    EXPECT_EQ(m.rows[0][1].points.size(), size_t(c.on));
    EXPECT_EQ(m.rows[0][2].points.size(), size_t(c.knots - c.on - 1));
    EXPECT_EQ(m.PieceControls(kAxisI, 0, 1).back(), anchor);
    EXPECT_PT_NEAR(m.rows[0][1].in, old[size_t(3 * (c.on + 1) - 1)], 0);
    EXPECT_PT_NEAR(m.rows[0][2].out, old[size_t(3 * (c.on + 1) + 1)], 0);
    if (c.vertex == c.on) {
      EXPECT_EQ(node, v);
      EXPECT_EQ(m.vertices[node].color.c[0], 0.75f);
      EXPECT_TRUE(m.vertices[node].selected);
    }
    for (SegmentId g = m.FirstSegment(); g; g = m.NextSegment(g))
      EXPECT_NE(m.SegStart({g, false}), m.SegEnd({g, false})) << "a segment from a vertex to itself";
  }
}

// Knots on the cell's cross sides (2 and 3 cubic pieces, bent off the chord):
// the new cross piece is the Coons surface's iso-curve, and the two new
// cells' surfaces are the old cell's, so the picture does not change.
TEST(MeshLines, InsertLineKeepsTheSurfaceWhenTheSidesHaveKnots) {
  struct Case {
    int knots0, knots1;
    double tolerance;
  };
  // 9 and 8 pieces: lcm 72 is beyond the span limit, so a span may hold a
  // knot of a side and be matched only at its ends.
  for (const Case& c : {Case{1, 2, 1e-9}, Case{0, 3, 1e-9}, Case{8, 7, 0.05}}) {
    SCOPED_TRACE(std::to_string(c.knots0) + " and " + std::to_string(c.knots1) + " knots");
    Mesh m = mktest::BentGrid(2, 1);
    int count = 0;
    for (auto [line, knots] : {std::pair<int, int>{0, c.knots0}, {1, c.knots1}}) {
      SegRef side{m.columns[line][0].segments[0], false};
      ASSERT_EQ(m.InsertKnots(side, 0, knots), kMkNoErr);
      for (PieceAnchor& a : m.columns[line][0].points) {  // bent, so that the knots matter
        Pt shift{2.5 * std::sin(++count), 1.0 * std::cos(count)};
        a.at = a.at + shift, a.in = a.in + shift, a.out = a.out + (-1.0) * shift;
      }
    }
    const Mesh before = m;
    const double f = 0.4;
    ASSERT_EQ(m.InsertLine(kAxisI, f), kMkNoErr);
    ASSERT_EQ(m.Validate(), "");
    std::vector<Pt> cross = m.PieceControls(kAxisJ, 1, 0);
    double worst = 0;
    for (int k = 0; k <= 40; ++k) {
      double v = k / 40.0;
      worst = std::max(worst, Length(ChainPoint(cross, v) - Coons(before, kAxisI, 0, 0, f, v)));
      for (double u : {0.0, 0.3, 0.8, 1.0}) {
        worst = std::max(worst, Length(Coons(m, kAxisI, 0, 0, u, v) - Coons(before, kAxisI, 0, 0, f * u, v)));
        worst = std::max(worst, Length(Coons(m, kAxisI, 1, 0, u, v) - Coons(before, kAxisI, 0, 0, f + (1 - f) * u, v)));
      }
    }
    EXPECT_LT(worst, c.tolerance);
  }
}

// --- several lines in one pass -------------------------------------------------

// A bent 4 x 3 grid with coloured nodes, two of them selected, and points on
// the pieces the cuts below meet: on row 0 piece 1 a knot, a selected vertex
// and a knot (at 1/4, 1/2, 3/4); on row 2 piece 3 two knots (1/3, 2/3); on
// column 1 piece 0 a vertex (1/2); on column 3 piece 2 a knot (1/2); on
// column 4 piece 1 two knots, moved off the curve, so that a cross line
// beside them is a chain.
Mesh Rich() {
  Mesh m = mktest::BentGrid(4, 3);
  mktest::PaintNodes(&m);
  auto knots = [&m](Axis axis, int line, int piece, int n) {
    SegRef s{m.PieceOf(axis, line, piece).segments[0], false};
    EXPECT_EQ(m.InsertKnots(s, 0, n), kMkNoErr);
    return s;
  };
  auto vertex = [&m](SegRef s, int knot) {
    EXPECT_EQ(m.KnotToVertex(s, knot), kMkNoErr);
    return m.SegEnd(s);
  };
  const VertexId onRow = vertex(knots(kAxisI, 0, 1, 3), 1);
  m.vertices[onRow].color = GrayColor(0.25f);
  m.Select(onRow, true);
  knots(kAxisI, 2, 3, 2);
  vertex(knots(kAxisJ, 1, 0, 1), 0);
  knots(kAxisJ, 3, 2, 1);
  knots(kAxisJ, 4, 1, 2);
  for (PieceAnchor& a : m.columns[4][1].points) a.at = a.at + Pt{1.5, -0.5};
  m.Select(m.Node(1, 1), true);
  m.Select(m.Node(4, 3), true);
  EXPECT_EQ(m.Validate(), "");
  return m;
}

// What the batch did to the mesh is what the calls one at a time did: every
// record the mesh had before is alive or gone alike and, alive or gone, at
// the same place with the same position, colour and selection; the meshes
// are the same once both are reclaimed (the new records numbered in walk
// order).
void ExpectSameResult(Mesh one, Mesh batch, const Mesh& before) {
  ASSERT_EQ(one.Validate(), "");
  ASSERT_EQ(batch.Validate(), "");
  for (VertexId v = 1; v < before.vertices.size(); ++v) {
    const Vertex &a = one.vertices[v], &b = batch.vertices[v];
    EXPECT_TRUE(a.alive == b.alive && a.isNode == b.isNode && a.selected == b.selected && a.at == b.at &&
                std::memcmp(a.color.c, b.color.c, sizeof a.color.c) == 0)
        << "vertex " << v;
    if (a.isNode) EXPECT_TRUE(a.i == b.i && a.j == b.j) << "node " << v;
    else EXPECT_TRUE(a.axis == b.axis && a.line == b.line && a.piece == b.piece && a.anchor == b.anchor) << "vertex " << v;
  }
  for (SegmentId s = 1; s < before.segments.size(); ++s) {
    const Segment &a = one.segments[s], &b = batch.segments[s];
    EXPECT_TRUE(a.alive == b.alive && a.axis == b.axis && a.line == b.line && a.piece == b.piece && a.part == b.part)
        << "segment " << s;
  }
  EXPECT_EQ(one.selectedCount, batch.selectedCount);
  one.Reclaim();
  batch.Reclaim();
  EXPECT_TRUE(SameMesh(one, batch));
  EXPECT_EQ(one.segments.size(), batch.segments.size());
}

// Cuts as the calls one at a time give them (their `at`), each with the cell
// of the mesh before all of them and the part of it the earlier cuts left:
// from the last cell down the cell and the whole part of `at` are the same
// number, from the first up the later ones are shifted by the lines before
// them; a cell cut again is cut in the part its number names.
TEST(MeshLines, InsertLinesInOnePassIsInsertLineOneAtATime) {
  struct Case {
    const char* name;
    Axis axis;
    std::vector<Mesh::LineCut> cuts;
  };
  const Case cases[] = {
      {"down I, between knots, through the vertex", kAxisI, {{3, 3.5}, {1, 1.5}, {0, 0.25}}},
      {"up I, through a knot of each piece", kAxisI, {{0, 0.75}, {1, 2.75}, {3, double(5 + 1 / 3.0f)}}},
      {"down J, through a knot and the vertex", kAxisJ, {{2, 2.5}, {0, 0.5}}},
      {"J, one line beside bent knots", kAxisJ, {{1, 1.3}}},
      // A cell divided into four from the top down, as a join matches the
      // other mesh's side: each cut in the lower part the one before left.
      {"one cell into four, down", kAxisI, {{1, 1.75}, {1, double(1 + 2 / 3.0f), 0}, {1, 1.5, 0}}},
      {"one cell into three, up, then the cell below", kAxisI, {{0, 0.5}, {0, 1.5, 1}, {1, 3.5, 0}}},
      {"a part between two cuts, then the first part", kAxisJ, {{0, 0.25}, {0, 1.75, 1}, {0, 1.5, 1}, {0, 0.5, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Mesh before = Rich();
    Mesh one = before, batch = before;
    for (const Mesh::LineCut& cut : c.cuts) ASSERT_EQ(one.InsertLine(c.axis, cut.at), kMkNoErr);
    ASSERT_EQ(batch.InsertLines(c.axis, c.cuts), kMkNoErr);
    EXPECT_EQ(batch.PieceCount(c.axis), before.PieceCount(c.axis) + int(c.cuts.size()));
    ExpectSameResult(one, batch, before);
  }
}

// Removed from the highest line down, one at a time, against all at once in
// any order: with the selected node (1, 1) on line i = 1, the vertex on
// column 1 going with it, and the row's vertex and knots moving into
// merged pieces.
TEST(MeshLines, DeleteLinesInOnePassIsDeleteLineOneAtATime) {
  struct Case {
    Axis axis;
    std::vector<int> lines;
  };
  for (const Case& c : {Case{kAxisI, {3, 1}}, Case{kAxisI, {1, 3, 2}}, Case{kAxisJ, {2, 1}}, Case{kAxisJ, {1}}}) {
    SCOPED_TRACE(std::string(c.axis == kAxisI ? "I" : "J") + " lines " + std::to_string(c.lines.size()));
    const Mesh before = Rich();
    Mesh one = before, batch = before;
    std::vector<int> down = c.lines;
    std::sort(down.rbegin(), down.rend());
    for (int line : down) ASSERT_EQ(one.DeleteLine(c.axis, line), kMkNoErr);
    ASSERT_EQ(batch.DeleteLines(c.axis, c.lines), kMkNoErr);
    EXPECT_EQ(batch.PieceCount(c.axis), before.PieceCount(c.axis) - int(c.lines.size()));
    ExpectSameResult(one, batch, before);
  }
}

// A batch with one bad line is refused whole and changes nothing.
TEST(MeshLines, ABatchWithABadLineChangesNothing) {
  const Mesh before = Rich();
  Mesh m = before;
  const std::vector<Mesh::LineCut> badCuts[] = {
      {{2, 2.5}, {1, 1.5}, {2, 3.25, 2}},  // a third part of a cell cut once
      {{1, 1.5}, {4, 4.5}},             // past the last cell
      {{0, 0.5}, {2, 2.0}},             // on a node line
      {{-1, 0.5}},
  };
  for (const auto& cuts : badCuts) EXPECT_EQ(m.InsertLines(kAxisI, cuts), kMkBadArgumentErr) << cuts.size();
  for (const std::vector<int>& lines : {std::vector<int>{2, 0}, {1, 4}, {2, 1, 2}, {3, -1}})
    EXPECT_EQ(m.DeleteLines(kAxisI, lines), kMkBadArgumentErr) << lines.size();
  EXPECT_EQ(m.Validate(), "");
  EXPECT_TRUE(SameMesh(m, before));
  EXPECT_EQ(m.vertices.size(), before.vertices.size());
  EXPECT_EQ(m.segments.size(), before.segments.size());
}

}  // namespace
}  // namespace mkh
