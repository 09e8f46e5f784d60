// Building, checking, numbering, walking and selecting.
#include <gtest/gtest.h>

#include <functional>

#include "model/fixtures.h"
#include "support/testing.h"

namespace mkh {
namespace {

// A 3 x 2 grid has 4 x 3 = 12 nodes spaced 10 apart, which is where the expected count and
// coordinates come from. The tolerance is 0 for node positions and 1e-12 for handles, because
// thirds aren't exact in binary.
TEST(MeshGrid, InitGridMakesStraightPiecesWithThirdHandles) {
  Mesh m;
  ASSERT_EQ(m.InitGrid(3, 2), kMkNoErr);
  EXPECT_EQ(m.Validate(), "");
  EXPECT_EQ(m.liveCount, 12u);
  EXPECT_PT_NEAR(m.vertices[m.Node(3, 2)].at, (Pt{30, 20}), 0);
  // This row piece runs from (20, 10) to (30, 10), so its out handle lies a third of the way in,
  // at x = 20 + 10/3. The column piece below runs from (30, 0) to (30, 10), and its in handle lies
  // two thirds along, at y = 20/3.
  EXPECT_PT_NEAR(m.rows[1][2].out, (Pt{20 + 10.0 / 3, 10}), 1e-12);
  EXPECT_PT_NEAR(m.columns[3][0].in, (Pt{30, 20.0 / 3}), 1e-12);
  EXPECT_EQ(m.vertices[m.Node(1, 1)].color.kind, kMkThreeColor);
  EXPECT_EQ(m.vertices[m.Node(1, 1)].color.c[0], 1.0f);
  // A grid with no columns of pieces is refused with an error.
  EXPECT_NE(m.InitGrid(0, 2), kMkNoErr);
}

// Building a grid over an old one must not hand out the old ids again. An id kept from before then
// reads as dead instead of naming an unrelated new vertex or segment.
TEST(MeshGrid, InitGridRetiresOldIds) {
  Mesh m;
  m.InitGrid(1, 1);
  VertexId v = m.Node(1, 1);
  SegmentId s = m.FirstSegment();
  m.InitGrid(2, 2);
  EXPECT_FALSE(m.Alive(v));
  EXPECT_FALSE(m.SegAlive(s));
  EXPECT_GT(m.Node(0, 0), v);
  EXPECT_EQ(m.Validate(), "");
}

// What the file loader does: fill the grid directly, then Reindex.
TEST(MeshGrid, ReindexGivesMissingSegmentsAndLocations) {
  Mesh m;
  m.InitGrid(2, 1);
  // This piece is left untouched, so its segment id shows that Reindex fills in only what is
  // missing and doesn't renumber the rest.
  SegmentId kept = m.rows[0][1].segments[0];
  Piece& p = m.rows[1][0];
  VertexId v = m.NewVertex(false);
  m.vertices[v].at = {5, 11};
  m.vertices[v].selected = true;
  // The first anchor is a plain knot and carries its own point. The second leaves its point blank
  // because the position of a vertex lives in its record, set to (5, 11) above.
  p.points = {PieceAnchor{{2, 10}, {1, 10}, {3, 10}, kNoVertex}, PieceAnchor{{}, {4, 11}, {6, 11}, v}};
  p.segments.clear();
  m.Reindex();
  EXPECT_EQ(m.Validate(), "");
  // Only a vertex splits a piece: the knot stays inside the first segment, so one vertex gives two
  // segments.
  EXPECT_EQ(p.segments.size(), 2u);
  EXPECT_EQ(m.rows[0][1].segments[0], kept);
  EXPECT_EQ(m.vertices[v].axis, kAxisI);
  EXPECT_EQ(m.vertices[v].line, 1);
  // The anchor index counts knots too, so the vertex is at 1, after the knot at 0.
  EXPECT_EQ(m.vertices[v].anchor, 1);
  // The flag was written straight into the record, not through Select, so this count can only come
  // from Reindex. The live count below is the 3 x 2 nodes plus the new vertex.
  EXPECT_EQ(m.selectedCount, 1u);
  EXPECT_EQ(m.liveCount, 7u);
}

// One way to damage a good mesh, with a label to print if Validate misses it.
struct Breakage {
  const char* name;
  std::function<void(Mesh*)> apply;
};

TEST(MeshGrid, ValidateCatchesABrokenMesh) {
  const Breakage cases[] = {
      {"segment missing", [](Mesh* m) { m->rows[0][0].segments.clear(); }},
      {"segment twice", [](Mesh* m) { m->rows[0][1].segments = m->rows[0][0].segments; }},
      {"vertex without segment",
       [](Mesh* m) { m->rows[0][0].points.push_back(PieceAnchor{{5, 0}, {4, 0}, {6, 0}, m->NewVertex(false)}); }},
      {"dead vertex on a piece",
       [](Mesh* m) {
         m->rows[0][0].points.push_back(PieceAnchor{{5, 0}, {4, 0}, {6, 0}, 999});
         // A piece holds one segment more than it has vertices. Adding an id here keeps that count
         // right, so a count mismatch can't be what gives the dead vertex away.
         m->rows[0][0].segments.push_back(m->rows[0][0].segments[0]);
       }},
      {"dead node", [](Mesh* m) { m->vertices[m->Node(1, 0)].alive = false; }},
      {"node used twice", [](Mesh* m) { m->nodes[1] = m->nodes[0]; }},
      {"short row", [](Mesh* m) { m->rows[1].pop_back(); }},
      {"stale count", [](Mesh* m) { m->selectedCount = 3; }},
      {"stale location", [](Mesh* m) { m->segments[m->rows[1][0].segments[0]].piece = 1; }},
  };
  for (const Breakage& b : cases) {
    // Each case starts from a new grid, so damage from one can't hide that another goes unnoticed.
    Mesh m;
    m.InitGrid(2, 1);
    b.apply(&m);
    // Validate describes a fault in text and returns an empty string for a sound mesh. The test
    // asks only for some complaint, so the wording may change.
    EXPECT_NE(m.Validate(), "") << b.name;
  }
}

// --- segment numbering at a vertex -------------------------------------------

struct Numbering {
  int i, j;
  // For each k, the vertex the segment ends at, as (di, dj) from the node.
  std::vector<std::pair<int, int>> ends;
};

TEST(MeshNumbering, SegmentsRunMinusIMinusJPlusIPlusJ) {
  const Numbering cases[] = {
      {0, 0, {{1, 0}, {0, 1}}},                    // corner
      {2, 2, {{-1, 0}, {0, -1}}},                  // opposite corner
      {1, 0, {{-1, 0}, {1, 0}, {0, 1}}},           // border
      {0, 1, {{0, -1}, {1, 0}, {0, 1}}},           // border
      {1, 1, {{-1, 0}, {0, -1}, {1, 0}, {0, 1}}},  // interior
  };
  Mesh m;
  m.InitGrid(2, 2);
  for (const Numbering& c : cases) {
    VertexId v = m.Node(c.i, c.j);
    ASSERT_EQ(m.SegmentCount(v), int(c.ends.size())) << c.i << "," << c.j;
    for (int k = 0; k < int(c.ends.size()); ++k) {
      SegRef s;
      ASSERT_TRUE(m.SegmentAt(v, k, &s));
      EXPECT_EQ(m.SegStart(s), v);
      EXPECT_EQ(m.SegEnd(s), m.Node(c.i + c.ends[k].first, c.j + c.ends[k].second)) << c.i << "," << c.j << " k " << k;
      // Segments are stored from small to large along their axis. Seen from the node, one that
      // leads to a smaller index is therefore read in reverse.
      bool backward = c.ends[k].first < 0 || c.ends[k].second < 0;
      EXPECT_EQ(s.reversed, backward);
      Axis axis = c.ends[k].first != 0 ? kAxisI : kAxisJ;
      // SegmentIndex is the inverse of SegmentAt; its last argument is 1 for the side towards
      // smaller indices and 0 for the other.
      EXPECT_EQ(m.SegmentIndex(v, axis, backward ? 1 : 0), k);
    }
    SegRef none;
    EXPECT_FALSE(m.SegmentAt(v, int(c.ends.size()), &none));
  }
  // Nothing lies on the -I side of the first column, and a missing direction gives -1.
  EXPECT_EQ(m.SegmentIndex(m.Node(0, 0), kAxisI, 1), -1);
  // On the right border there is no +I, so +J moves up to 2, after -I at 0 and -J at 1.
  EXPECT_EQ(m.SegmentIndex(m.Node(2, 1), kAxisJ, 0), 0 + 2);
}

// A row piece of a 1 x 1 grid with a knot, a vertex and a knot.
Mesh WithVertex(VertexId* v) {
  Mesh m;
  m.InitGrid(1, 1);
  *v = m.NewVertex(false);
  m.vertices[*v].at = {5, 1};
  m.rows[0][0].points = {PieceAnchor{{2, 1}, {1, 1}, {3, 1}, kNoVertex}, PieceAnchor{{}, {4, 1}, {6, 1}, *v},
                         PieceAnchor{{8, 1}, {7, 1}, {9, 1}, kNoVertex}};
  // The grid gave this piece a single segment. Emptying the list lets Reindex make the two that
  // the new vertex calls for.
  m.rows[0][0].segments.clear();
  m.Reindex();
  // The caller's id is an index into the records, so it still names the vertex in the returned
  // mesh.
  return m;
}

TEST(MeshNumbering, NonNodeVertexHasBackwardThenForward) {
  VertexId v;
  Mesh m = WithVertex(&v);
  ASSERT_EQ(m.SegmentCount(v), 2);
  SegRef back, fwd;
  ASSERT_TRUE(m.SegmentAt(v, 0, &back));
  ASSERT_TRUE(m.SegmentAt(v, 1, &fwd));
  EXPECT_TRUE(back.reversed);
  EXPECT_FALSE(fwd.reversed);
  EXPECT_EQ(m.SegEnd(back), m.Node(0, 0));
  EXPECT_EQ(m.SegEnd(fwd), m.Node(1, 0));
  EXPECT_EQ(m.SegKnots(back.id), 1);
  EXPECT_PT_NEAR(m.SegControl(back, 1), (Pt{4, 1}), 0);  // its handle towards -I
  // Read from the vertex, the controls are (5, 1), its handle (4, 1), the knot's out handle (3, 1)
  // and the knot (2, 1), so the knot is control 3.
  EXPECT_PT_NEAR(m.SegControl(back, 3), (Pt{2, 1}), 0);  // the knot
  EXPECT_EQ(m.SegmentIndex(v, kAxisI, 1), 0);
  EXPECT_EQ(m.SegmentIndex(v, kAxisI, 0), 1);
  // A vertex inside a row piece has no column through it, so asking along J finds nothing.
  EXPECT_EQ(m.SegmentIndex(v, kAxisJ, 0), -1);
  EXPECT_EQ(m.NextAlong(m.Node(0, 0), kAxisI), v);
  EXPECT_EQ(m.NextAlong(v, kAxisI), m.Node(1, 0));
  EXPECT_EQ(m.NextAlong(v, kAxisJ), kNoVertex);
  EXPECT_EQ(m.NextAlong(m.Node(1, 0), kAxisI), kNoVertex);
}

// With knots and a non-node vertex on the pieces at a node, each node handle
// is still control 1 of the node's segment read from the node.
TEST(MeshHandles, NodeHandlesMatchTheirSegmentsOnSplitPieces) {
  Mesh m;
  m.InitGrid(2, 2);
  // Two knots go in and the first becomes a vertex, leaving this row piece split with a knot in
  // its second half. The column piece below gets a knot through a reversed reference.
  ASSERT_EQ(m.InsertKnots({m.rows[1][0].segments[0], false}, 0, 2), kMkNoErr);
  ASSERT_EQ(m.KnotToVertex({m.rows[1][0].segments[0], false}, 0), kMkNoErr);
  ASSERT_EQ(m.InsertKnots({m.columns[1][1].segments[0], true}, 0, 1), kMkNoErr);
  for (int j = 0; j <= 2; ++j)
    for (int i = 0; i <= 2; ++i) {
      const VertexId v = m.Node(i, j);
      for (int k = 0; k < m.SegmentCount(v); ++k) {
        SegRef s;
        Pt h;
        ASSERT_TRUE(m.SegmentAt(v, k, &s));
        ASSERT_TRUE(m.GetHandle(v, k, &h));
        EXPECT_PT_NEAR(h, m.SegControl(s, 1), 0) << i << ", " << j << " k " << k;
        const Pt moved = h + Pt{0.5, -0.25};
        ASSERT_TRUE(m.SetHandle(v, k, moved));
        // Writing through the handle must show up in the segment as well, which proves both calls
        // reach the same stored point.
        EXPECT_PT_NEAR(m.SegControl(s, 1), moved, 0) << i << ", " << j << " k " << k;
      }
    }
  EXPECT_EQ(m.Validate(), "");
}

TEST(MeshHandles, NodeHandlesAreThePieceEnds) {
  Mesh m;
  m.InitGrid(2, 2);
  VertexId v = m.Node(1, 1);
  Pt h;
  ASSERT_TRUE(m.GetHandle(v, 0, &h));  // -I: the in handle of the piece before
  EXPECT_PT_NEAR(h, m.rows[1][0].in, 0);
  ASSERT_TRUE(m.SetHandle(v, 3, Pt{11, 14}));  // +J
  EXPECT_PT_NEAR(m.columns[1][1].out, (Pt{11, 14}), 0);
  ASSERT_TRUE(m.SetSmooth(v, 1, true));
  EXPECT_TRUE(m.vertices[v].smoothJ);
  EXPECT_FALSE(m.vertices[v].smoothI);
  EXPECT_FALSE(m.GetHandle(v, 4, &h));
  // Moving the vertex moves its segments' end controls and nothing else.
  m.SetPoint(v, {12, 12});
  SegRef s;
  m.SegmentAt(v, 2, &s);
  EXPECT_PT_NEAR(m.SegControl(s, 0), (Pt{12, 12}), 0);
  EXPECT_PT_NEAR(m.SegControl(s, 1), m.rows[1][1].out, 0);
  // The handle is still a third along from the old position (10, 10), so SetPoint doesn't carry
  // handles with the vertex.
  EXPECT_PT_NEAR(m.rows[1][1].out, (Pt{10 + 10.0 / 3, 10}), 1e-12);
}

// The segment is read in reverse, so control 0 is its far node (1, 1) and control 3 its near node
// (0, 1). End controls have no storage of their own: setting one writes the vertex.
TEST(MeshHandles, SettingAnEndControlMovesTheVertex) {
  Mesh m;
  m.InitGrid(1, 1);
  SegRef s{m.rows[1][0].segments[0], true};
  m.SetSegControl(s, 0, {9, 9});
  EXPECT_PT_NEAR(m.vertices[m.Node(1, 1)].at, (Pt{9, 9}), 0);
  m.SetSegControl(s, 3, {1, 9});
  EXPECT_PT_NEAR(m.vertices[m.Node(0, 1)].at, (Pt{1, 9}), 0);
}

// --- the segment walk ------------------------------------------------------------

struct Where {
  Axis axis;
  int line, piece;
};

// Records the place of each segment instead of its id, so the order can be compared without
// knowing how ids are given out.
std::vector<Where> Walk(const Mesh& m) {
  std::vector<Where> out;
  for (SegmentId s = m.FirstSegment(); s != kNoSegment; s = m.NextSegment(s))
    out.push_back({m.segments[s].axis, m.segments[s].line, m.segments[s].piece});
  return out;
}

TEST(MeshWalk, RowsThenColumnsEachFromSmallToLarge) {
  Mesh m;
  m.InitGrid(2, 1);
  // A 2 x 1 grid has two rows of two pieces and three columns of one, seven segments in all.
  const Where expected[] = {{kAxisI, 0, 0}, {kAxisI, 0, 1}, {kAxisI, 1, 0}, {kAxisI, 1, 1},
                            {kAxisJ, 0, 0}, {kAxisJ, 1, 0}, {kAxisJ, 2, 0}};
  std::vector<Where> got = Walk(m);
  ASSERT_EQ(got.size(), std::size(expected));
  for (size_t k = 0; k < got.size(); ++k) {
    EXPECT_EQ(got[k].axis, expected[k].axis) << k;
    EXPECT_EQ(got[k].line, expected[k].line) << k;
    EXPECT_EQ(got[k].piece, expected[k].piece) << k;
  }
  // Backwards visits the same segments in the opposite order.
  SegmentId last = m.columns[2][0].segments[0];
  size_t steps = 0;
  for (SegmentId s = last; s != kNoSegment; s = m.PrevSegment(s)) ++steps;
  EXPECT_EQ(steps, got.size());
  EXPECT_EQ(m.PrevSegment(m.FirstSegment()), kNoSegment);
}

// The segment a caller stands on keeps its id through both a split and a merge, so a loop may edit
// the current segment and still go on with NextSegment.
TEST(MeshWalk, SurvivesKnotToVertexAndVertexToKnot) {
  Mesh m;
  m.InitGrid(2, 1);
  SegmentId s = m.NextSegment(m.FirstSegment());  // rows[0][1]
  SegRef r{s, false};
  ASSERT_EQ(m.InsertKnots(r, 0, 2), kMkNoErr);
  // Of the two knots, the first becomes the vertex that ends s. The second falls to the remainder,
  // which is why that has one knot.
  ASSERT_EQ(m.KnotToVertex(r, 0), kMkNoErr);
  // The remainder of the piece is reached next, then the next row.
  SegmentId rest = m.NextSegment(s);
  ASSERT_NE(rest, kNoSegment);
  EXPECT_EQ(m.segments[rest].piece, 1);
  EXPECT_EQ(m.SegKnots(rest), 1);
  EXPECT_EQ(m.PrevSegment(rest), s);
  EXPECT_EQ(m.NextSegment(rest), m.rows[1][0].segments[0]);
  // Absorbing the vertex again: the walk goes on after the merged segment.
  ASSERT_EQ(m.VertexToKnot(r), kMkNoErr);
  EXPECT_FALSE(m.SegAlive(rest));
  EXPECT_EQ(m.NextSegment(s), m.rows[1][0].segments[0]);
  // The absorbed id is dead, and stepping on from it ends the walk instead of resuming somewhere.
  EXPECT_EQ(m.NextSegment(rest), kNoSegment);
  EXPECT_EQ(Walk(m).size(), 7u);
  EXPECT_EQ(m.Validate(), "");
}

// --- vertices and selection -----------------------------------------------------

TEST(MeshSelection, CountsFollowSelectAndRemoval) {
  VertexId v;
  Mesh m = WithVertex(&v);
  EXPECT_TRUE(m.HasNone());
  m.Select(v, true);
  // Selecting a vertex twice must count it once.
  m.Select(v, true);
  EXPECT_EQ(m.selectedCount, 1u);
  m.SelectAll(true);
  EXPECT_TRUE(m.HasAll());
  SegRef fwd;
  m.SegmentAt(v, 1, &fwd);
  SegmentId gone = fwd.id;
  SegRef back;
  m.SegmentAt(v, 0, &back);
  // The vertex to absorb is the one at the end of the reference. The reference in back is reversed
  // and ends at the node, so the segment is passed read forwards.
  ASSERT_EQ(m.VertexToKnot(SegRef{back.id, false}), kMkNoErr);
  EXPECT_FALSE(m.Alive(v));
  EXPECT_FALSE(m.SegAlive(gone));
  // Removing a selected vertex lowers both counts from 5 to 4, so everything left is still
  // selected.
  EXPECT_TRUE(m.HasAll());
  EXPECT_EQ(m.liveCount, 4u);
  m.Select(v, false);  // a stale id changes nothing
  EXPECT_EQ(m.selectedCount, 4u);
  EXPECT_EQ(m.Validate(), "");
  // Iteration steps over the gone vertex, also when standing on it.
  EXPECT_EQ(m.NextVertex(v), kNoVertex);
  size_t seen = 0;
  for (VertexId x = m.FirstVertex(); x != kNoVertex; x = m.NextVertex(x)) ++seen;
  EXPECT_EQ(seen, 4u);
}

// --- colours along a piece -----------------------------------------------------

TEST(MeshColor, LinearBetweenConsecutiveVertices) {
  VertexId v;
  Mesh m = WithVertex(&v);  // vertex at piece parameter 1/2
  m.vertices[m.Node(0, 0)].color = GrayColor(0.2f);
  m.vertices[v].color = GrayColor(0.6f);
  m.vertices[m.Node(1, 0)].color = RgbColor(0, 1, 0);
  // The vertex sits at 1/2, so 0.25 is midway between it and the first node: (0.2 + 0.6) / 2 =
  // 0.4. Two greys mix to a grey.
  MkColor a = m.ColorOnPiece(kAxisI, 0, 0, 0.25);
  EXPECT_EQ(a.kind, kMkGrayColor);
  EXPECT_NEAR(a.c[0], 0.4, 1e-6);
  MkColor b = m.ColorOnPiece(kAxisI, 0, 0, 0.75);  // grey 0.6 -> RGB 0.4 each
  EXPECT_EQ(b.kind, kMkThreeColor);
  // Grey and RGB mix in RGB, midway again: red is (0.4 + 0) / 2 = 0.2 and green is (0.4 + 1) / 2 =
  // 0.7.
  EXPECT_NEAR(b.c[0], 0.2, 1e-6);
  EXPECT_NEAR(b.c[1], 0.7, 1e-6);
  // Each component is 1 minus ink plus black, held at 0: 1 - 0.7 = 0.3, 1 - 0.45 = 0.55, and 0.9 +
  // 0.2 exceeds 1, so blue is 0.
  MkColor c = ColorAsRgb(CmykColor(0.5f, 0.25f, 0.9f, 0.2f));
  EXPECT_NEAR(c.c[0], 0.3, 1e-6);
  EXPECT_NEAR(c.c[1], 0.55, 1e-6);
  EXPECT_NEAR(c.c[2], 0.0, 1e-6);
}

}  // namespace
}  // namespace mkh
