// Grid lines, segments and point markers of a mesh drawn as path art.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "ops/visual/mesh_to_paths.h"
#include "frame/suites.h"
#include "palette/dispatch.h"
#include "support/line_vertex_fixture.h"
#include "visual_ops/visual_fixture.h"

namespace {

using mkh::Art;
using mkh::Pt;
using mktest::kGridStroke;
using mktest::kMarkerStroke;
using mktest::kTol;

// The controls of a whole grid line, node to node through every vertex and
// knot, read from the model.
std::vector<Pt> LineControls(const mkh::Mesh& mesh, mkh::Axis axis, int line) {
  std::vector<Pt> all;
  for (int piece = 0; piece < mesh.PieceCount(axis); ++piece) {
    const std::vector<Pt> controls = mesh.PieceControls(axis, line, piece);
    all.insert(all.end(), controls.begin() + (all.empty() ? 0 : 1), controls.end());
  }
  return all;
}

// Every line (rows, then columns) or every segment in the walk's order.
std::vector<std::vector<Pt>> WalkLines(const mkh::Mesh& mesh) {
  std::vector<std::vector<Pt>> lines;
  for (mkh::Axis axis : {mkh::kAxisI, mkh::kAxisJ})
    for (int line = 0; line < mesh.LineCount(axis); ++line) lines.push_back(LineControls(mesh, axis, line));
  return lines;
}
std::vector<std::vector<Pt>> WalkSegments(const mkh::Mesh& mesh) {
  std::vector<std::vector<Pt>> segments;
  for (mkh::Axis axis : {mkh::kAxisI, mkh::kAxisJ})
    for (int line = 0; line < mesh.LineCount(axis); ++line)
      for (int piece = 0; piece < mesh.PieceCount(axis); ++piece)
        for (mkh::SegmentId s : mesh.PieceOf(axis, line, piece).segments)
          segments.push_back(mesh.SegControls(mkh::SegRef{s, false}));
  return segments;
}

class MeshToPathsTest : public mktest::VisualTest {
 protected:
  // The paths of a group against the chains they draw, created in walk order
  // and so lying in reverse order, the last one on top.
  void ExpectPathsOnChains(const Art* group, std::vector<std::vector<Pt>> chains) {
    std::reverse(chains.begin(), chains.end());
    ASSERT_EQ(group->children.size(), chains.size());
    for (size_t k = 0; k < chains.size(); ++k) {
      SCOPED_TRACE("path " + std::to_string(k) + " from the top");
      ExpectAnchorsOnControls(group->children[k], chains[k]);
    }
  }
};

// The cases the operation names: a plain 2 x 2 mesh gives three lines each
// way of three anchors, and twelve segments of two.
TEST_F(MeshToPathsTest, PlainGridGivesOneThreeAnchorPathPerLineAndOneTwoAnchorPathPerSegment) {
  Art* mesh = AddMesh(2, 2);
  doc.SetSelected(*mesh, true);
  EXPECT_EQ(mkp::MeshToLinePaths(), kMkNoErr);
  EXPECT_EQ(mkp::MeshToSegmentPaths(), kMkNoErr);
  ExpectNoLiveHandles();

  const Art* segments = Above(mesh);
  ASSERT_NE(segments, nullptr);
  const Art* lines = Above(segments);
  ASSERT_NE(lines, nullptr);
  EXPECT_EQ(lines->name, "MeshGridTL");
  EXPECT_EQ(segments->name, "MeshGrid");
  EXPECT_EQ(AnchorCounts(lines), std::vector<size_t>(6, 3));
  EXPECT_EQ(AnchorCounts(segments), std::vector<size_t>(12, 2));
  ExpectPathsOnChains(lines, WalkLines(mesh->mesh));
  ExpectPathsOnChains(segments, WalkSegments(mesh->mesh));
  ExpectStrokes(lines, kGridStroke);
  ExpectStrokes(segments, kGridStroke);
}

// Row 0 of the one-cell mesh holds a vertex and a knot: one path of four
// anchors along it; as segments, node to vertex (two anchors) and vertex to
// node through the knot (three). Nodes of a line that are not its ends (here
// on a 3 x 2 mesh with vertices on an interior row) do not end it.
TEST_F(MeshToPathsTest, VerticesKnotsAndInnerNodesStayInsideTheirLine) {
  Art* small = AddMeshWithVertexAndKnot();
  EXPECT_EQ(mkp::MeshToLinePaths(), kMkNoErr);
  EXPECT_EQ(mkp::MeshToSegmentPaths(), kMkNoErr);
  ExpectNoLiveHandles();
  const Art* segments = Above(small);
  const Art* lines = Above(segments);
  EXPECT_EQ(AnchorCounts(lines), (std::vector<size_t>{2, 2, 2, 4}));  // columns 1, 0, rows 1, 0
  EXPECT_EQ(AnchorCounts(segments), (std::vector<size_t>{2, 2, 2, 3, 2}));
  ExpectPathsOnChains(lines, WalkLines(small->mesh));
  ExpectPathsOnChains(segments, WalkSegments(small->mesh));
  const auto& row = lines->children.back()->path.anchors;
  EXPECT_PT_NEAR(row[1].at, (Pt{5, 0}), kTol);    // the vertex
  EXPECT_PT_NEAR(row[2].at, small->mesh->rows[0][0].points[1].at, kTol);  // the knot

  doc.SetSelected(*small, false);
  Art* wide = AddMesh(3, 2);
  mktest::AddLineVertices(wide->mesh, mkh::kAxisI, 1, 1, 2);
  mktest::AddLineVertices(wide->mesh, mkh::kAxisJ, 2, 0, 1);
  doc.SetSelected(*wide, true);
  EXPECT_EQ(mkp::MeshToLinePaths(), kMkNoErr);
  ExpectNoLiveHandles();
  const Art* wideLines = Above(wide);
  EXPECT_EQ(AnchorCounts(wideLines), (std::vector<size_t>{3, 4, 3, 3, 4, 6, 4}));
  ExpectPathsOnChains(wideLines, WalkLines(wide->mesh));
}

// Markers of the one-cell mesh: its four nodes, one vertex and one knot;
// each vertex's handles (8 at the corners, 2 at the vertex) as points and
// lines from the vertex; the segments' inner handle ends (2 on each plain
// segment, 4 on the one with the knot) with a line from each anchor.
TEST_F(MeshToPathsTest, PointMarkersSortEveryPointAndHandleIntoSevenGroups) {
  Art* mesh = AddMeshWithVertexAndKnot();
  EXPECT_EQ(mkp::MeshToPointMarkers(), kMkNoErr);
  ExpectNoLiveHandles();
  const Art* top = Above(mesh);
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->name, "MeshPoints");
  EXPECT_EQ(ChildNames(top), (std::vector<std::string>{"LinesToControls", "LinesToPoints", "Controls", "Points",
                                                       "Knots", "Verticies", "Nodes"}));
  const std::map<std::string, size_t> counts{{"Nodes", 4},  {"Verticies", 1},      {"Knots", 1},
                                             {"Points", 12}, {"Controls", 10},      {"LinesToPoints", 12},
                                             {"LinesToControls", 10}};
  for (const auto& [name, count] : counts) {
    const Art* group = Child(top, name);
    ASSERT_NE(group, nullptr) << name;
    EXPECT_EQ(group->type, mkh::kGroup);
    EXPECT_EQ(group->children.size(), count) << name;
    ExpectStrokes(group, kMarkerStroke);
    for (const Art* path : group->children)
      EXPECT_EQ(path->path.anchors.size(), name.rfind("Lines", 0) == 0 ? 2u : 1u) << name;
  }

  const mkh::Mesh& m = mesh->mesh;
  EXPECT_PT_NEAR(Child(top, "Verticies")->children[0]->path.anchors[0].at, (Pt{5, 0}), kTol);
  EXPECT_PT_NEAR(Child(top, "Knots")->children[0]->path.anchors[0].at, m.rows[0][0].points[1].at, kTol);
  // Each line to a vertex's handle runs from the vertex to the handle end the
  // matching point marks; the handle lines of the segment walk start on anchors.
  const Art* controls = Child(top, "Controls");
  const Art* lines = Child(top, "LinesToControls");
  for (size_t k = 0; k < lines->children.size(); ++k) {
    const auto& line = lines->children[k]->path.anchors;
    EXPECT_PT_NEAR(line[1].at, controls->children[k]->path.anchors[0].at, kTol);
    EXPECT_PT_NEAR(line[0].in, line[0].at, 0);
    EXPECT_PT_NEAR(line[1].out, line[1].at, 0);
  }
  std::vector<Pt> anchors;
  for (mkh::VertexId v = m.FirstVertex(); v; v = m.NextVertex(v)) anchors.push_back(m.vertices[v].at);
  anchors.push_back(m.rows[0][0].points[1].at);
  for (const Art* path : Child(top, "LinesToPoints")->children) {
    const Pt from = path->path.anchors[0].at;
    EXPECT_TRUE(std::any_of(anchors.begin(), anchors.end(),
                            [&](Pt a) { return std::hypot(a.x - from.x, a.y - from.y) < kTol; }))
        << from.x << ", " << from.y;
  }
}

// Point markers follow the host's vertex walk; a save and a load between
// two clicks must not change the order of the art they make. The vertices
// are made in an order unlike their places on the grid.
TEST_F(MeshToPathsTest, PointMarkersComeInTheSameOrderAfterASaveAndLoad) {
  Art* mesh = AddMesh(2, 2);
  AddRowVertex(mesh, 1, 2);
  AddRowVertex(mesh, 0, 1);
  AddRowVertex(mesh, 1, 0);
  AddRowVertex(mesh, 0, 0);
  doc.SetSelected(*mesh, true);
  const std::string saved = mkh::DocumentToJson(doc);
  auto markers = [&] {
    EXPECT_EQ(mkp::MeshToPointMarkers(), kMkNoErr);
    ExpectNoLiveHandles();
    std::vector<Pt> at;
    const Art* top = doc.root.children.front();
    for (const char* name : {"Nodes", "Verticies"})
      for (const Art* path : Child(top, name)->children) at.push_back(path->path.anchors[0].at);
    return at;
  };
  const std::vector<Pt> before = markers();
  std::string error;
  ASSERT_TRUE(mkh::ParseDocument(saved, &doc, &error)) << error;
  const std::vector<Pt> after = markers();
  ASSERT_EQ(after.size(), before.size());
  for (size_t k = 0; k < before.size(); ++k) EXPECT_PT_NEAR(after[k], before[k], 0) << "marker " << k;
}

// A one-cell mesh without extra points: the counts the operation names.
TEST_F(MeshToPathsTest, PlainCellGivesFourNodesAndEightOfEachHandleMarker) {
  Art* mesh = AddMesh(1, 1);
  doc.SetSelected(*mesh, true);
  EXPECT_EQ(mkp::MeshToPointMarkers(), kMkNoErr);
  ExpectNoLiveHandles();
  const Art* top = Above(mesh);
  std::vector<size_t> sizes;
  for (const Art* group : top->children) sizes.push_back(group->children.size());
  EXPECT_EQ(sizes, (std::vector<size_t>{8, 8, 8, 8, 0, 0, 4}));
}

// Every button cell of the two marker buttons against the groups it puts
// above the mesh, top first; the mesh and everything else stay as they were
// and nothing new is selected.
struct Click {
  int32_t key;
  uint32_t alt, ctrl;
  std::vector<std::string> groups;
};

class ButtonTest : public mktest::VisualTest, public ::testing::WithParamInterface<Click> {};

TEST_P(ButtonTest, AddsOnlyItsGroupsAboveTheMesh) {
  const Click& c = GetParam();
  Art* other = AddSelectedPath();
  Art* mesh = AddMeshWithVertexAndKnot();
  mesh->mesh->Select(mesh->mesh->Node(0, 0), false);
  const std::string before = mkh::DocumentToJson(doc);

  mkp::RunDispatchEntry(c.key, c.alt, c.ctrl);
  ExpectNoLiveHandles();
  EXPECT_EQ(mkp::DispatchEntry(c.key, c.alt, c.ctrl).has_value(), !c.groups.empty());
  EXPECT_EQ(NamesAbove(mesh), c.groups);
  EXPECT_EQ(doc.FindSelected(mkh::kGroup).size(), 0u);
  EXPECT_EQ(doc.FindSelected(mkh::kPath), std::vector<Art*>{other});
  for (const Art* a : doc.root.children) {
    if (a == mesh) break;
    EXPECT_EQ(a->type, mkh::kGroup) << a->name;
  }
  EXPECT_EQ(JsonWithoutArtAbove(mesh), before);
}

constexpr uint32_t kAlt = 0x80, kCtrl = 0x40;

INSTANTIATE_TEST_SUITE_P(Cells, ButtonTest,
                         ::testing::Values(Click{131, 0, 0, {"MeshGridTL"}}, Click{131, kAlt, 0, {"MeshGrid"}},
                                           Click{131, 0, kCtrl, {"MeshPoints"}}, Click{131, kAlt, kCtrl, {}},
                                           Click{146, 0, 0, {"Coords", "Corner Nodes"}},
                                           Click{146, kAlt, 0, {"Corner Nodes"}}, Click{146, 0, kCtrl, {"Coords"}},
                                           Click{146, kAlt, kCtrl, {"Coords", "Corner Nodes"}}));

// With no mesh selected nothing is drawn; with two, each gets its group
// directly above it.
TEST_F(MeshToPathsTest, DrawsForEachSelectedMeshAndNothingWithoutOne) {
  Art* a = AddMesh(1, 1);
  Art* b = AddMesh(2, 1);
  AddSelectedPath();
  EXPECT_EQ(mkp::MeshToLinePaths(), kMkNoErr);
  EXPECT_EQ(mkp::MeshToSegmentPaths(), kMkNoErr);
  EXPECT_EQ(mkp::MeshToPointMarkers(), kMkNoErr);
  ExpectNoLiveHandles();
  EXPECT_EQ(doc.root.children.size(), 3u);

  doc.SetSelected(*a, true);
  doc.SetSelected(*b, true);
  EXPECT_EQ(mkp::MeshToSegmentPaths(), kMkNoErr);
  ExpectNoLiveHandles();
  ASSERT_NE(Above(a), nullptr);
  ASSERT_NE(Above(b), nullptr);
  EXPECT_EQ(Above(a)->name, "MeshGrid");
  EXPECT_EQ(Above(b)->name, "MeshGrid");
  EXPECT_EQ(Above(a)->children.size(), 4u);
  EXPECT_EQ(Above(b)->children.size(), 7u);
}

// A style write that fails ends the line and segment paths on that mesh with
// its code, the group keeping the paths made so far (the failed one with the
// host's style); the markers look past their failures.
const MkPathStyleSuite* gRealStyle = nullptr;
int gStyleWrites = 0, gFailingWrite = 0;
MkErr CountingSetStyle(MkArtHandle art, const MkPathStyle* style) {
  if (++gStyleWrites >= gFailingWrite) return kMkBadArgumentErr;
  return gRealStyle->PathSetStyle(art, style);
}

struct FailCase {
  const char* name;
  MkErr (*perMesh)(MkArtHandle);
  int failingWrite;
  MkErr result;
  size_t paths;  // in the group, or in all marker groups together
};

class FailingStyleTest : public mktest::VisualTest, public ::testing::WithParamInterface<FailCase> {};

TEST_P(FailingStyleTest, EndsOrGoesOnAsItsVariantSays) {
  const FailCase& c = GetParam();
  Art* mesh = AddMesh(2, 2);
  gRealStyle = mkp::gSuites.pathStyle;
  const MkPathStyleSuite failing{gRealStyle->PathGetStyle, CountingSetStyle};
  gStyleWrites = 0;
  gFailingWrite = c.failingWrite;
  mkp::gSuites.pathStyle = &failing;
  const MkErr result = c.perMesh(reinterpret_cast<MkArtHandle>(mesh));
  mkp::gSuites.pathStyle = gRealStyle;
  ExpectNoLiveHandles();

  EXPECT_EQ(result, c.result);
  const Art* group = Above(mesh);
  ASSERT_NE(group, nullptr);
  size_t paths = 0;
  for (const Art* child : group->children) paths += child->type == mkh::kGroup ? child->children.size() : 1;
  EXPECT_EQ(paths, c.paths);
  if (c.result != kMkNoErr) {
    EXPECT_EQ(group->children.front()->style.cap, 0) << "the failed path keeps the host's style";
    ExpectStroke(group->children.back(), kGridStroke);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Variants, FailingStyleTest,
    ::testing::Values(FailCase{"Lines", mkp::LinePathsOfMesh, 3, kMkBadArgumentErr, 3},
                      FailCase{"Segments", mkp::SegmentPathsOfMesh, 5, kMkBadArgumentErr, 5},
                      // 9 nodes, 24 handles, 12 segments of 2 inner controls and 2 lines
                      FailCase{"Markers", mkp::PointMarkersOfMesh, 1, kMkNoErr, 9 + 24 * 2 + 12 * 4}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
