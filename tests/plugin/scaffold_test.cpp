// The shared steps of the operations: selected-mesh lookup rules, the
// selection box and the empty-selection rule.
#include <gtest/gtest.h>

#include <vector>

#include "mesh/mesh.h"
#include "handles.h"
#include "support/plugin_fixture.h"

namespace {

using Scaffold = mktest::PluginTest;

// Tests the helpers that the operations share for finding selected meshes, reading their selection
// and walking their vertices. BoxOf takes the route of an operation on one mesh: WithSingleMesh
// supplies the mesh, MeshStart opens it, and the box is computed from both. Its argument must
// therefore be the only selected mesh in the document, or the callback does not run.
mkp::SelectionBox BoxOf(mkh::Art* art) {
  MkArtHandle mesh = mkh::ToHandle(art);
  mkp::SelectionBox box{};
  mkp::WithSingleMesh([&](MkArtHandle selected) {
    EXPECT_EQ(selected, mesh);
    mkp::MeshStart start(selected);
    EXPECT_EQ(start.Error(), kMkNoErr);
    box = mkp::ComputeSelectionBox(selected, start);
    return start.Error();
  });
  return box;
}

// Both bounds are inclusive node indices, so a mesh one cell wide spans 0 to 1.
void ExpectBox(const mkp::SelectionBox& box, int iMin, int iMax, int jMin, int jMax) {
  EXPECT_EQ(box.iMin, iMin);
  EXPECT_EQ(box.iMax, iMax);
  EXPECT_EQ(box.jMin, jMin);
  EXPECT_EQ(box.jMax, jMax);
}

TEST_F(Scaffold, TheBoxSpansTheExtremeSelectedNodes) {
  mkh::Art* art = AddMesh(4, 3);
  SelectNodes(art, {{1, 2}, {3, 0}});
  // Nodes (1, 2) and (3, 0) give i from 1 to 3 and j from 0 to 2: each direction takes its own
  // extremes, and no corner such as (1, 0) has to be selected.
  ExpectBox(BoxOf(art), 1, 3, 0, 2);
  ExpectNoLiveHandles();
}

TEST_F(Scaffold, AWhollySelectedMeshGivesTheWholeGrid) {
  mkh::Art* art = AddMesh(1, 1);
  doc.SetSelected(*art, true);
  ExpectBox(BoxOf(art), 0, 1, 0, 1);
  ExpectNoLiveHandles();
}

TEST_F(Scaffold, OnlyNonNodeVerticesSelectedGiveAnEmptyBox) {
  mkh::Art* art = AddMesh(2, 2);
  // The selected vertex is enough for the mesh to be found, but the box counts nodes only and so
  // stays empty.
  art->mesh->Select(AddRowVertex(art, 1, 1), true);
  mkp::SelectionBox box = BoxOf(art);
  EXPECT_TRUE(box.Empty());
  ExpectNoLiveHandles();
}

TEST_F(Scaffold, TheEmptySelectionRuleSkipsOnlyAMeshWithNothingSelected) {
  mkh::Art* art = AddMesh(1, 1);
  MkArtHandle mesh = mkh::ToHandle(art);
  // Fetches the selection afresh on each call, since it changes between the checks; the scoped
  // object gives its handle back at the end, as the last check requires.
  auto empty = [&] {
    mkp::ScopedSelection selection;
    EXPECT_EQ(mkp::MeshGetSelection(mesh, selection.Out()), kMkNoErr);
    return mkp::SelectionIsEmpty(selection.Get());
  };
  EXPECT_TRUE(empty());
  SelectNodes(art, {{0, 1}});
  EXPECT_FALSE(empty());
  doc.SetSelected(*art, true);
  EXPECT_FALSE(empty());
  ExpectNoLiveHandles();
}

TEST_F(Scaffold, TheDriverVisitsEverySelectedMeshFrontFirstAndTheRuleWantsOne) {
  mkh::Art* back = AddMesh(1, 1);
  mkh::Art* front = AddMesh(1, 1);
  AddSelectedPath();
  SelectNodes(back, {{0, 0}});
  SelectNodes(front, {{1, 1}});
  std::vector<MkArtHandle> visited;
  EXPECT_EQ(mkp::ForEachSelectedMesh([&](MkArtHandle mesh) {
              visited.push_back(mesh);
              // Both meshes are still visited and the driver returns success, so an operation
              // cannot report a failure through this return value.
              return kMkBadArgumentErr;  // a failing mesh does not stop the others
            }),
            kMkNoErr);
  EXPECT_EQ(visited, (std::vector<MkArtHandle>{mkh::ToHandle(front),
                                                mkh::ToHandle(back)}));
  int runs = 0;
  EXPECT_EQ(mkp::WithSingleMesh([&](MkArtHandle) {
              ++runs;
              return kMkNoErr;
            }),
            kMkNoErr);
  // With two meshes selected the callback is skipped, and that too counts as success.
  EXPECT_EQ(runs, 0);
  ExpectNoLiveHandles();
}

TEST_F(Scaffold, TheVertexWalkVisitsEveryVertexOnce) {
  mkh::Art* art = AddMesh(2, 1);
  AddRowVertex(art, 1, 1);
  SelectNodes(art, {{0, 0}});
  int nodes = 0, others = 0;
  EXPECT_EQ(mkp::ForEachVertex(mkh::ToHandle(art),
                               [&](MkMeshVertex v) { ++(mkp::VertexIsNode(v) ? nodes : others); }),
            kMkNoErr);
  // Two by one cells have 3 x 2 = 6 nodes, and the added vertex is the one other. Only one node is
  // selected, so the walk does not depend on the selection.
  EXPECT_EQ(nodes, 6);
  EXPECT_EQ(others, 1);
  ExpectNoLiveHandles();
}

}  // namespace
