// The vertex walk's canonical order, and the reclaiming of dead records.
#include <gtest/gtest.h>

#include <vector>

#include "model/fixtures.h"

namespace mkh {
namespace {

// A vertex on the piece (axis, line, piece), half way along it.
VertexId AddVertex(Mesh* m, Axis axis, int line, int piece) {
  SegRef s{m->PieceOf(axis, line, piece).segments.back(), false};
  EXPECT_EQ(m->InsertKnots(s, 0, 1), kMkNoErr);
  EXPECT_EQ(m->KnotToVertex(s, 0), kMkNoErr);
  return m->SegEnd(s);
}

std::vector<Pt> WalkPoints(const Mesh& m) {
  std::vector<Pt> at;
  for (VertexId v = m.FirstVertex(); v != kNoVertex; v = m.NextVertex(v)) at.push_back(m.vertices[v].at);
  return at;
}

std::vector<VertexId> Walk(const Mesh& m) {
  std::vector<VertexId> ids;
  for (VertexId v = m.FirstVertex(); v != kNoVertex; v = m.NextVertex(v)) ids.push_back(v);
  return ids;
}

// Vertices made in an order unlike their places: the walk still goes nodes
// row by row, then the rows' vertices, then the columns', as a loaded file
// numbers them; a reclaim numbers them in that order.
TEST(MeshWalk, FollowsTheGridNotTheOrderOfMaking) {
  Mesh m = mktest::BentGrid(2, 2);
  VertexId column = AddVertex(&m, kAxisJ, 0, 1);
  VertexId row1 = AddVertex(&m, kAxisI, 1, 0);
  VertexId row0b = AddVertex(&m, kAxisI, 0, 1);
  VertexId row0a = AddVertex(&m, kAxisI, 0, 0);
  ASSERT_EQ(m.Validate(), "");
  std::vector<VertexId> expected;
  for (int j = 0; j <= 2; ++j)
    for (int i = 0; i <= 2; ++i) expected.push_back(m.Node(i, j));
  for (VertexId v : {row0a, row0b, row1, column}) expected.push_back(v);
  EXPECT_EQ(Walk(m), expected);

  std::vector<Pt> before = WalkPoints(m);
  m.Reclaim();
  ASSERT_EQ(m.Validate(), "");
  std::vector<VertexId> numbered;
  for (VertexId v = 1; v <= m.liveCount; ++v) numbered.push_back(v);
  EXPECT_EQ(Walk(m), numbered);
  EXPECT_EQ(WalkPoints(m), before);
}

// Standing on a vertex that became a knot, the walk goes on from its place;
// a dead record costs the walk nothing.
TEST(MeshWalk, GoesOnFromAGoneVertexAtItsPlace) {
  Mesh m = mktest::BentGrid(3, 1);
  VertexId first = AddVertex(&m, kAxisI, 0, 0);
  VertexId second = AddVertex(&m, kAxisI, 0, 2);
  VertexId third = AddVertex(&m, kAxisJ, 3, 0);
  SegRef back;
  ASSERT_TRUE(m.SegmentAt(first, 0, &back));
  ASSERT_EQ(m.VertexToKnot(SegRef{back.id, false}), kMkNoErr);
  ASSERT_FALSE(m.Alive(first));
  EXPECT_EQ(m.NextVertex(first), second);
  EXPECT_EQ(m.NextVertex(second), third);
  EXPECT_EQ(m.NextVertex(third), kNoVertex);
  EXPECT_EQ(m.Validate(), "");
}

// Many knot and vertex round trips leave dead records; a reclaim drops them,
// keeps the shape, the colours and the selection, and the ids start at 1.
TEST(MeshRecords, ReclaimDropsDeadRecordsAndKeepsTheMesh) {
  Mesh m = mktest::BentGrid(3, 2);
  mktest::PaintNodes(&m);
  m.Select(m.Node(1, 1), true);
  for (int trip = 0; trip < 40; ++trip) {
    VertexId v = AddVertex(&m, Axis(trip % 2), trip % 3, trip % 2);
    SegRef back;
    ASSERT_TRUE(m.SegmentAt(v, 0, &back));
    ASSERT_EQ(m.VertexToKnot(SegRef{back.id, false}), kMkNoErr);
  }
  VertexId kept = AddVertex(&m, kAxisJ, 2, 1);
  m.vertices[kept].color = GrayColor(0.25f);
  m.Select(kept, true);
  ASSERT_GT(m.DeadVertices(), m.liveCount);
  Mesh before = m;

  m.ReclaimIfIdle();
  ASSERT_EQ(m.Validate(), "");
  EXPECT_EQ(m.DeadVertices(), 0u);
  EXPECT_EQ(m.DeadSegments(), 0u);
  EXPECT_EQ(m.vertices.size(), m.liveCount + 1);
  EXPECT_EQ(m.selectedCount, 2u);
  EXPECT_EQ(WalkPoints(m), WalkPoints(before));
  for (int axis = kAxisI; axis <= kAxisJ; ++axis)
    for (int line = 0; line < m.LineCount(Axis(axis)); ++line)
      for (int piece = 0; piece < m.PieceCount(Axis(axis)); ++piece)
        EXPECT_EQ(m.PieceControls(Axis(axis), line, piece), before.PieceControls(Axis(axis), line, piece));
  VertexId now = kNoVertex;
  for (const PieceAnchor& a : m.columns[2][1].points)
    if (a.vertex != kNoVertex) now = a.vertex;
  ASSERT_TRUE(m.Alive(now));
  EXPECT_EQ(m.vertices[now].color.c[0], 0.25f);
  EXPECT_TRUE(m.vertices[now].selected);
}

// While a handle pins the mesh no id changes; the last one let go reclaims.
TEST(MeshRecords, PinnedMeshKeepsItsIdsUntilTheLastUnpin) {
  Mesh m;
  m.InitGrid(4, 4);
  m.Pin();
  m.Pin();
  VertexId corner = m.Node(4, 4);
  for (int k = 0; k < 3; ++k) m.InitGrid(2, 2);
  m.ReclaimIfIdle();
  EXPECT_FALSE(m.Alive(corner));
  EXPECT_GT(m.Node(0, 0), corner);
  m.Unpin();
  EXPECT_GT(m.Node(0, 0), corner);
  m.Unpin();
  EXPECT_EQ(m.Node(0, 0), 1u);
  EXPECT_EQ(m.vertices.size(), 10u);
  EXPECT_EQ(m.Validate(), "");
  Mesh copy = m;  // a copy is pinned by nobody
  EXPECT_EQ(copy.Pins(), 0u);
}

TEST(MeshColor, SetColorClampsEveryComponent) {
  Mesh m;
  m.InitGrid(1, 1);
  m.SetColor(m.Node(0, 0), MkColor{kMkFourColor, {1.5f, -0.25f, 0.5f, 2}});
  const MkColor& c = m.vertices[m.Node(0, 0)].color;
  EXPECT_EQ(c.kind, kMkFourColor);
  EXPECT_EQ(c.c[0], 1.0f);
  EXPECT_EQ(c.c[1], 0.0f);
  EXPECT_EQ(c.c[2], 0.5f);
  EXPECT_EQ(c.c[3], 1.0f);
}

}  // namespace
}  // namespace mkh
