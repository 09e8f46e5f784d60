// Handle accounting: live counts by kind, released, foreign and stale handles.
#include <algorithm>
#include <cmath>
#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "suites/fixture.h"
#include "handles.h"

namespace {

using mktest::SuitesTest;

// Checks that handles are counted, that misuse is answered with the right error, and that the mesh
// records behind them are cleaned up. The pool is tested on its own first: an address it never
// handed out is a bad handle, while one given back is a released handle. The later tests go
// through the suites and change the mesh or the document under handles still held, which must then
// answer "gone" or keep their meaning. The last part looks into the host's mesh model to see when
// dead records are dropped.
TEST(HandlePool, ReusesReleasedRecordsLastAndRecognisesOnlyItsOwn) {
  mkh::HandlePool<mkh::VertexHandle, mkh::kVertexTag> pool;
  std::vector<mkh::VertexHandle*> taken;
  for (int k = 0; k < 200; ++k) taken.push_back(pool.Acquire());  // several slabs
  EXPECT_EQ(pool.Live(), 200);
  mkh::VertexHandle* found = nullptr;
  EXPECT_EQ(pool.Find(taken[150], &found), kMkNoErr);
  EXPECT_EQ(found, taken[150]);
  // One byte into a live record: lying within a slab is not enough, the address must be the start
  // of a record.
  const char* inside = reinterpret_cast<const char*>(taken[150]) + 1;
  EXPECT_EQ(pool.Find(inside, &found), kMkBadHandleErr);
  int local = 0;
  EXPECT_EQ(pool.Find(&local, &found), kMkBadHandleErr);

  EXPECT_EQ(pool.Release(taken[3]), kMkNoErr);
  EXPECT_EQ(pool.Release(taken[3]), kMkReleasedErr);
  EXPECT_EQ(pool.Find(taken[3], &found), kMkReleasedErr);
  for (mkh::VertexHandle* h : taken) {
    // Already released above; a second release would return kMkReleasedErr.
    if (h == taken[3]) continue;
    EXPECT_EQ(pool.Release(h), kMkNoErr);
  }
  EXPECT_EQ(pool.Live(), 0);
  // The first release is reused first, but only after the slab's unused records.
  mkh::VertexHandle* again = pool.Acquire();
  // A count of 0 means the record is new, not one of the 200. This relies on the last slab still
  // having unused records after 200 acquisitions.
  EXPECT_EQ(std::count(taken.begin(), taken.end(), again), 0);
}

TEST_F(SuitesTest, LiveCountsByKindGoBackToZero) {
  MkArtHandle m = NewMesh(2, 2);
  ASSERT_EQ(art->ArtSetAttributes(m, kMkArtSelected, 1), kMkNoErr);
  MkMeshSelection s = nullptr;
  // Two separate vertex handles, one from a node lookup and one from the iterator, hence the
  // vertex count of 2 below.
  MkMeshVertex v = nullptr, it = nullptr;
  MkMeshSegment g = nullptr;
  MkArtList list = nullptr;
  int32_t found = 0;
  MkArtMatchSpec spec{kMkMeshArt, kMkArtSelected, kMkArtSelected};
  ASSERT_EQ(mesh->MeshGetSelection(m, &s), kMkNoErr);
  ASSERT_EQ(mesh->MeshGetNode(m, 1, 1, &v), kMkNoErr);
  ASSERT_EQ(mesh->MeshFirstVertex(m, &it), kMkNoErr);
  ASSERT_EQ(vx->VertexGetSegment(v, 0, &g), kMkNoErr);
  ASSERT_EQ(match->FindMatchingArt(&spec, 1, &list, &found), kMkNoErr);
  ASSERT_EQ(found, 1);
  EXPECT_EQ((*list)[0], m);

  std::map<std::string, int> expected{{"art list", 1}, {"selection", 1}, {"vertex", 2}, {"segment", 1}};
  // Compares whole maps, so a further kind listed here would fail even with a count of zero. The
  // mesh's own art handle is not counted.
  EXPECT_EQ(host.LiveHandles(), expected);
  EXPECT_EQ(host.LiveHandleCount(), 5);

  EXPECT_EQ(memory->DisposeArtList(list), kMkNoErr);
  EXPECT_EQ(sel->SelectionRelease(s), kMkNoErr);
  EXPECT_EQ(vx->VertexRelease(v), kMkNoErr);
  EXPECT_EQ(vx->VertexRelease(it), kMkNoErr);
  EXPECT_EQ(seg->SegmentRelease(g), kMkNoErr);
  EXPECT_EQ(host.LiveHandleCount(), 0);
  // Kinds may stay listed after their last release, so each count is checked instead of expecting
  // an empty map.
  for (const auto& [kind, count] : host.LiveHandles()) EXPECT_EQ(count, 0) << kind;

  // Released, and of the wrong kind.
  EXPECT_EQ(vx->VertexRelease(v), kMkReleasedErr);
  EXPECT_EQ(memory->DisposeArtList(list), kMkReleasedErr);
  MkRealPoint p;
  EXPECT_EQ(vx->VertexGetPoint(v, &p), kMkReleasedErr);
  // The vertex handle is already released, yet the segment call answers "bad handle": it only
  // recognises handles of its own kind.
  EXPECT_EQ(seg->SegmentRelease(reinterpret_cast<MkMeshSegment>(v)), kMkBadHandleErr);
  EXPECT_EQ(vx->VertexGetPoint(reinterpret_cast<MkMeshVertex>(m), &p), kMkBadHandleErr);
  int32_t i = 0, j = 0;
  // The address of a local variable stands for a handle the host never gave out.
  EXPECT_EQ(mesh->MeshGetSize(reinterpret_cast<MkArtHandle>(&p), &i, &j), kMkBadHandleErr);
}

TEST_F(SuitesTest, MeshCallsRefuseArtThatIsNotAMesh) {
  MkArtHandle p = nullptr;
  ASSERT_EQ(art->ArtCreate(kMkPathArt, kMkPlaceAboveAll, nullptr, &p), kMkNoErr);
  int32_t i = 0, j = 0;
  MkMeshVertex v = nullptr;
  // The handle is valid art but of the wrong type, and that gives the same error as an unknown
  // handle.
  EXPECT_EQ(mesh->MeshGetSize(p, &i, &j), kMkBadHandleErr);
  EXPECT_EQ(mesh->MeshFirstVertex(p, &v), kMkBadHandleErr);
  EXPECT_EQ(mesh->MeshInitGrid(p, 1, 1), kMkBadHandleErr);
  // The refused MeshFirstVertex must not leave a vertex handle behind.
  EXPECT_EQ(host.LiveHandleCount(), 0);
}

// Handles obtained before a change to the mesh or the document, and the call
// made through them after it.
struct StaleCase {
  // Also becomes the test name once spaces are stripped, so descriptions must still differ from
  // each other after that.
  const char* what;
  // Runs first and must succeed; only the result of the call after it is compared with expected.
  std::function<MkErr(SuitesTest&, MkArtHandle m, MkMeshVertex v, MkMeshSegment s)> change;
  std::function<MkErr(SuitesTest&, MkArtHandle m, MkMeshVertex v, MkMeshSegment s)> call;
  MkErr expected;
};

// v is the vertex at the end of s, a non-node vertex made from the only knot of
// the first segment of row 0.
class StaleHandles : public SuitesTest, public ::testing::WithParamInterface<StaleCase> {};

// Builds the same mesh for each case, takes a vertex and a segment handle, applies the change and
// then uses the old handles.
TEST_P(StaleHandles, AnswerAnErrorInsteadOfCrashing) {
  const StaleCase& c = GetParam();
  MkArtHandle m = NewMesh(2, 2);
  MkMeshSegment s = nullptr;
  MkMeshVertex v = nullptr;
  ASSERT_EQ(mesh->MeshFirstSegment(m, &s), kMkNoErr);
  ASSERT_EQ(seg->SegmentInsertKnots(s, 0, 1), kMkNoErr);
  // The knot splits the segment in two, and s keeps the first part, whose end is the new vertex.
  ASSERT_EQ(seg->SegmentKnotToVertex(s, 0), kMkNoErr);
  ASSERT_EQ(seg->SegmentGetEndVertex(s, &v), kMkNoErr);
  // A node could not be merged back into a knot, so the setup has to yield a vertex that is not
  // one.
  ASSERT_FALSE(vx->VertexIsNode(v));
  ASSERT_EQ(c.change(*this, m, v, s), kMkNoErr);
  EXPECT_EQ(c.call(*this, m, v, s), c.expected);
  // Handles must still be released by their holder, even when the art or vertex they named is
  // gone.
  EXPECT_EQ(vx->VertexRelease(v), kMkNoErr);
  EXPECT_EQ(seg->SegmentRelease(s), kMkNoErr);
  EXPECT_EQ(host.LiveHandleCount(), 0);
}

MkErr Dispose(SuitesTest& t, MkArtHandle m, MkMeshVertex, MkMeshSegment) { return t.art->ArtDispose(m); }
// Keeps the art but replaces its whole grid: m stays valid while v and s go stale.
MkErr Regrid(SuitesTest& t, MkArtHandle m, MkMeshVertex, MkMeshSegment) { return t.mesh->MeshInitGrid(m, 3, 3); }
// Turns the vertex at the end of s back into a knot. The vertex is gone, but s lives on as the
// joined segment.
MkErr MergeAway(SuitesTest& t, MkArtHandle, MkMeshVertex, MkMeshSegment s) { return t.seg->SegmentVertexToKnot(s); }

MkErr GetPoint(SuitesTest& t, MkArtHandle, MkMeshVertex v, MkMeshSegment) {
  MkRealPoint p;
  return t.vx->VertexGetPoint(v, &p);
}
MkErr CountKnots(SuitesTest& t, MkArtHandle, MkMeshVertex, MkMeshSegment s) {
  int32_t k;
  return t.seg->SegmentCountKnots(s, &k);
}
MkErr GetSize(SuitesTest& t, MkArtHandle m, MkMeshVertex, MkMeshSegment) {
  int32_t i, j;
  return t.mesh->MeshGetSize(m, &i, &j);
}
// Moves the handle itself forward, which must work even though the vertex it stood on was removed.
MkErr WalkOn(SuitesTest& t, MkArtHandle, MkMeshVertex v, MkMeshSegment) { return t.vx->VertexNext(v); }

// The handle that made v a knot denotes the merged segment: one knot again.
MkErr MergedKnots(SuitesTest& t, MkArtHandle, MkMeshVertex, MkMeshSegment s) {
  int32_t k = -1;
  MkErr err = t.seg->SegmentCountKnots(s, &k);
  // One knot was inserted, made a vertex and made a knot again, so the count must be 1. A wrong
  // count is turned into an error so that it fails the comparison with kMkNoErr.
  return err != kMkNoErr ? err : (k == 1 ? kMkNoErr : kMkBadArgumentErr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StaleHandles,
    ::testing::Values(StaleCase{"vertex of disposed art", Dispose, GetPoint, kMkGoneErr},
                      StaleCase{"segment of disposed art", Dispose, CountKnots, kMkGoneErr},
                      StaleCase{"disposed art itself", Dispose, GetSize, kMkGoneErr},
                      StaleCase{"vertex made a knot", MergeAway, GetPoint, kMkGoneErr},
                      StaleCase{"the merged segment lives on", MergeAway, MergedKnots, kMkNoErr},
                      StaleCase{"an iterator walks on from a removed vertex", MergeAway, WalkOn, kMkNoErr},
                      StaleCase{"vertex of the old grid", Regrid, GetPoint, kMkGoneErr},
                      StaleCase{"segment of the old grid", Regrid, CountKnots, kMkGoneErr}),
    [](const ::testing::TestParamInfo<StaleCase>& info) {
      std::string name;
      // gtest does not accept spaces in parameterised test names: "vertex made a knot" becomes
      // "vertexmadeaknot".
      for (const char* p = info.param.what; *p; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
      return name;
    });

TEST_F(SuitesTest, SegmentWalkEndsPastEitherEndAndKeepsDirection) {
  MkArtHandle m = NewMesh(1, 1);
  MkMeshSegment s = nullptr;
  ASSERT_EQ(mesh->MeshFirstSegment(m, &s), kMkNoErr);
  int steps = 0;
  // The limit of 100 makes a walk that never reports its end fail on the step count instead of
  // hanging.
  while (!seg->SegmentAtEnd(s) && steps < 100) {
    ASSERT_EQ(seg->SegmentNext(s), kMkNoErr);
    ++steps;
  }
  EXPECT_EQ(steps, 4);  // two rows and two columns of one piece each
  MkMeshSegment back = nullptr;
  ASSERT_EQ(mesh->MeshFirstSegment(m, &back), kMkNoErr);
  ASSERT_EQ(seg->SegmentReverse(back), kMkNoErr);
  // Next still goes forward through the mesh, from row 0 to row 1; the reversal only swaps the
  // ends of the segment it arrives at.
  ASSERT_EQ(seg->SegmentNext(back), kMkNoErr);
  MkMeshVertex start = nullptr, node = nullptr;
  ASSERT_EQ(seg->SegmentGetStartVertex(back, &start), kMkNoErr);
  ASSERT_EQ(mesh->MeshGetNode(m, 1, 1, &node), kMkNoErr);
  EXPECT_TRUE(vx->VertexIsSame(start, node));  // row 1 read from its larger end
  ASSERT_EQ(seg->SegmentPrev(back), kMkNoErr);
  // The first step back returns to row 0, the second leaves the mesh at the front, which also
  // counts as the end.
  ASSERT_EQ(seg->SegmentPrev(back), kMkNoErr);
  EXPECT_TRUE(seg->SegmentAtEnd(back));
  // start and node name the same vertex but are two handles, so each needs its own release.
  for (MkMeshVertex v : {start, node}) vx->VertexRelease(v);
  for (MkMeshSegment g : {s, back}) seg->SegmentRelease(g);
  EXPECT_EQ(host.LiveHandleCount(), 0);
}

TEST_F(SuitesTest, MeshLineCallsRefuseArgumentsOffTheGrid) {
  MkArtHandle m = NewMesh(2, 2);
  struct Case {
    MkReal u, v;
  };
  // A point picks a line only if exactly one coordinate is a whole number inside the grid. (1, 1)
  // lies on two lines, (0.5, 0.5), (1.5, 0.5) and (0.5, 1.25) on none, and (0, 0.5) and (2, 0.5)
  // on the border, which cannot be deleted.
  for (Case c : {Case{1, 1}, Case{0.5f, 0.5f}, Case{1.5f, 0.5f}, Case{0, 0.5f}, Case{2, 0.5f}, Case{0.5f, 1.25f}})
    EXPECT_EQ(mesh->MeshDeleteLineAt(m, c.u, c.v), kMkBadArgumentErr) << c.u << ", " << c.v;
  // 1 is already a line, 0 is the border, and -0.5 and 2.5 lie outside the 2 x 2 grid.
  for (MkReal at : {1.0f, 0.0f, -0.5f, 2.5f})
    EXPECT_EQ(mesh->MeshInsertLineI(m, at), kMkBadArgumentErr) << at;
  int32_t i = 0, j = 0;
  // The refused calls must have left the grid as it was.
  ASSERT_EQ(mesh->MeshGetSize(m, &i, &j), kMkNoErr);
  EXPECT_EQ(i, 2);
  EXPECT_EQ(j, 2);
  EXPECT_EQ(mesh->MeshInsertLineJ(m, 1.25f), kMkNoErr);
  // The insertion takes j from 2 to 3; deleting the line at u = 1 takes i from 2 to 1.
  EXPECT_EQ(mesh->MeshDeleteLineAt(m, 1, 0.5f), kMkNoErr);
  ASSERT_EQ(mesh->MeshGetSize(m, &i, &j), kMkNoErr);
  EXPECT_EQ(i, 1);
  EXPECT_EQ(j, 3);
}

// --- dead records over a long session ---------------------------------------

class RecordsTest : public SuitesTest {
 protected:
  // One knot made a vertex and back on the first segment, all handles let go.
  void RoundTrip(MkArtHandle m) {
    // An ASSERT that fails in here ends only this helper, not the test that called it.
    MkMeshSegment s = nullptr;
    ASSERT_EQ(mesh->MeshFirstSegment(m, &s), kMkNoErr);
    ASSERT_EQ(seg->SegmentInsertKnots(s, 0, 1), kMkNoErr);
    ASSERT_EQ(seg->SegmentKnotToVertex(s, 0), kMkNoErr);
    ASSERT_EQ(seg->SegmentVertexToKnot(s), kMkNoErr);
    // Takes the knot out again so that the segment starts each round with the same number of
    // knots.
    ASSERT_EQ(seg->SegmentDeleteKnots(s, 0, 1), kMkNoErr);
    ASSERT_EQ(seg->SegmentRelease(s), kMkNoErr);
  }
  // Reads the host's own mesh behind the handle, because the suites do not show dead records.
  const mkh::Mesh& Model(MkArtHandle m) { return reinterpret_cast<mkh::Art*>(m)->mesh; }
};

// Knot and vertex round trips and regrids leave dead records; once no handle
// holds an id of the mesh, they are dropped as soon as they outnumber the live.
TEST_F(RecordsTest, DeadRecordsNeverOutnumberTheLiveOnceHandlesAreLetGo) {
  MkArtHandle m = NewMesh(3, 3);
  for (int k = 0; k < 64; ++k) RoundTrip(m);
  // Each round trip leaves dead records, so without any cleanup 64 rounds would exceed the 4 x 4 =
  // 16 live vertices.
  EXPECT_LE(Model(m).DeadVertices(), Model(m).liveCount);
  EXPECT_LE(Model(m).DeadSegments(), Model(m).liveSegments);
  for (int k = 0; k < 64; ++k) ASSERT_EQ(mesh->MeshInitGrid(m, 8, 8), kMkNoErr);
  // With no more dead than live records, the total is at most twice the live count, plus one to
  // spare. An 8 x 8 grid has 81 vertices, so at most 163 records may remain after 64 regrids.
  EXPECT_LE(Model(m).vertices.size(), 2 * Model(m).liveCount + 1);
  EXPECT_LE(Model(m).segments.size(), 2 * Model(m).liveSegments + 1);
  // Validate returns an empty string for a consistent mesh; dropping records must not leave links
  // to the old ids.
  EXPECT_EQ(Model(m).Validate(), "");
  EXPECT_EQ(host.LiveHandleCount(), 0);
}

// A handle held through all of it still names its vertex, and a vertex
// removed meanwhile still answers "gone" rather than naming another.
TEST_F(RecordsTest, HeldHandlesKeepTheirVerticesMeaning) {
  MkArtHandle m = NewMesh(3, 3);
  MkMeshVertex corner = nullptr, gone = nullptr;
  ASSERT_EQ(mesh->MeshGetNode(m, 3, 3, &corner), kMkNoErr);
  // Unusual coordinates, so that a handle which came to name another vertex would read a different
  // point.
  MkRealPoint moved{31, 32};
  ASSERT_EQ(vx->VertexSetPoint(corner, &moved), kMkNoErr);
  MkMeshSegment s = nullptr;
  ASSERT_EQ(mesh->MeshFirstSegment(m, &s), kMkNoErr);
  ASSERT_EQ(seg->SegmentInsertKnots(s, 0, 1), kMkNoErr);
  ASSERT_EQ(seg->SegmentKnotToVertex(s, 0), kMkNoErr);
  // Taken while the vertex exists; the next call merges it away and leaves this handle pointing at
  // a dead record.
  ASSERT_EQ(seg->SegmentGetEndVertex(s, &gone), kMkNoErr);
  ASSERT_EQ(seg->SegmentVertexToKnot(s), kMkNoErr);
  ASSERT_EQ(seg->SegmentRelease(s), kMkNoErr);
  // Each round lets go of its own segment handle, but corner and gone still hold ids of the mesh,
  // so the dead records pile up.
  for (int k = 0; k < 64; ++k) RoundTrip(m);
  MkRealPoint at{};
  ASSERT_EQ(vx->VertexGetPoint(corner, &at), kMkNoErr);
  EXPECT_EQ(at.h, 31);
  EXPECT_EQ(at.v, 32);
  EXPECT_EQ(vx->VertexGetPoint(gone, &at), kMkGoneErr);
  EXPECT_GT(Model(m).DeadVertices(), Model(m).liveCount);  // nothing dropped while held
  EXPECT_EQ(vx->VertexRelease(gone), kMkNoErr);
  // This is the last handle on the mesh, so its release is what lets the dead records go; no
  // further edit is needed.
  EXPECT_EQ(vx->VertexRelease(corner), kMkNoErr);
  EXPECT_EQ(Model(m).DeadVertices(), 0u);
  EXPECT_EQ(Model(m).Validate(), "");
  EXPECT_EQ(host.LiveHandleCount(), 0);
}

// What is set is what is read back and what a file saves: components
// outside 0 .. 1 are clamped when set, NaN is refused.
TEST_F(SuitesTest, ColoursAreClampedWhenSet) {
  MkArtHandle m = NewMesh(1, 1);
  MkMeshVertex v = nullptr;
  ASSERT_EQ(mesh->MeshGetNode(m, 0, 0, &v), kMkNoErr);
  // 1.25 becomes 1, -0.5 becomes 0 and 0.5 stays as it is.
  const MkColor wild{kMkThreeColor, {1.25f, -0.5f, 0.5f, 0}};
  ASSERT_EQ(vx->VertexSetColor(v, &wild), kMkNoErr);
  MkColor got{};
  ASSERT_EQ(vx->VertexGetColor(v, &got), kMkNoErr);
  EXPECT_EQ(got.c[0], 1.0f);
  EXPECT_EQ(got.c[1], 0.0f);
  EXPECT_EQ(got.c[2], 0.5f);
  // NaN has no nearest value in the range, so the call fails instead of storing a clamped colour.
  const MkColor nan{kMkGrayColor, {std::nanf(""), 0, 0, 0}};
  EXPECT_EQ(vx->VertexSetColor(v, &nan), kMkBadArgumentErr);
  EXPECT_EQ(vx->VertexRelease(v), kMkNoErr);

  // The fixture does not bind this suite, so the test acquires it here and releases it at the end.
  const auto* style = mktest::Bind<MkPathStyleSuite>(host, kMkPathStyleSuite, kMkPathStyleSuiteVersion);
  MkArtHandle p = nullptr;
  ASSERT_EQ(art->ArtCreate(kMkPathArt, kMkPlaceAboveAll, nullptr, &p), kMkNoErr);
  // Fill and stroke are clamped separately: the gray 2 becomes 1, and the stroke's 0.5, -1, 3,
  // 0.25 becomes 0.5, 0, 1, 0.25.
  MkPathStyle set{1, MkColor{kMkGrayColor, {2, 0, 0, 0}}, 1, MkColor{kMkFourColor, {0.5f, -1, 3, 0.25f}}, 1, 0};
  ASSERT_EQ(style->PathSetStyle(p, &set), kMkNoErr);
  MkPathStyle read{};
  ASSERT_EQ(style->PathGetStyle(p, &read), kMkNoErr);
  EXPECT_EQ(read.fillColor.c[0], 1.0f);
  EXPECT_EQ(read.strokeColor.c[0], 0.5f);
  EXPECT_EQ(read.strokeColor.c[1], 0.0f);
  EXPECT_EQ(read.strokeColor.c[2], 1.0f);
  EXPECT_EQ(read.strokeColor.c[3], 0.25f);
  EXPECT_EQ(host.Basic()->ReleaseSuite(kMkPathStyleSuite, kMkPathStyleSuiteVersion), kMkNoErr);
  EXPECT_EQ(host.LiveHandleCount(), 0);
}

}  // namespace
