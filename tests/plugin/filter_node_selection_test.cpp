// The node/vertex selection filter on meshes of the workbench host.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ops/selection/filter_node_selection.h"
#include "support/plugin_fixture.h"

namespace {

using mkh::VertexId;

// Runs mkp::FilterNodeSelection on meshes in the test host and compares the selected vertices
// before and after. The filter gets only a mode and finds its meshes through the document's
// selection, so each test first selects vertices, then filters, then reads the host mesh directly.
// Results are sets of vertex ids, which makes the order of the vertices irrelevant. Ids belong to
// one mesh, so each mesh is compared with a set of its own.
std::set<VertexId> SelectedOf(const mkh::Mesh& mesh) {
  std::set<VertexId> selected;
  for (VertexId v = 1; v < mesh.vertices.size(); ++v)
    if (mesh.Alive(v) && mesh.vertices[v].selected) selected.insert(v);
  return selected;
}

std::set<VertexId> AllOf(const mkh::Mesh& mesh) {
  std::set<VertexId> all;
  // Starts at id 1 and asks Alive, as SelectedOf does, so slot 0 and dead slots stay out of both
  // sets and the two can be compared.
  for (VertexId v = 1; v < mesh.vertices.size(); ++v)
    if (mesh.Alive(v)) all.insert(v);
  return all;
}

// A 2 x 2 mesh with two non-node vertices, on the bottom row and on the top row.
class FilterTest : public mktest::PluginTest {
 protected:
  void SetUp() override {
    PluginTest::SetUp();
    // Two by two cells give 3 x 3 = 9 nodes; with the two vertices added below the mesh has 11 in
    // all.
    art = AddMesh(2, 2);
    v0 = AddRowVertex(art, 0, 0);
    v1 = AddRowVertex(art, 1, 2);
  }
  VertexId Node(int i, int j) const { return art->mesh->Node(i, j); }
  // Only adds to the selection and never clears it, so a second call extends the first.
  void Select(const std::set<VertexId>& points) {
    for (VertexId v : points) art->mesh->Select(v, true);
  }
  std::set<VertexId> Selected() const { return SelectedOf(art->mesh); }
  // Runs the filter and checks it returned 0 and left no handle behind.
  void Filter(int32_t mode) {
    // Holds for every mode the tests pass, also for unknown ones and with nothing selected: doing
    // nothing counts as success.
    EXPECT_EQ(mkp::FilterNodeSelection(mode), kMkNoErr);
    ExpectNoLiveHandles();
  }

  mkh::Art* art = nullptr;
  VertexId v0 = 0, v1 = 0;
};

TEST_F(FilterTest, KeepNodesLeavesExactlyTheSelectedNodes) {
  Select({Node(0, 0), Node(1, 1), v0});
  Filter(mkp::kKeepNodes);
  EXPECT_EQ(Selected(), (std::set<VertexId>{Node(0, 0), Node(1, 1)}));
}

TEST_F(FilterTest, KeepVerticesLeavesExactlyTheSelectedNonNodeVertices) {
  Select({Node(0, 0), Node(2, 2), v0});
  Filter(mkp::kKeepVertices);
  EXPECT_EQ(Selected(), (std::set<VertexId>{v0}));
}

TEST_F(FilterTest, KeepNodesWithOnlyVerticesSelectedClearsTheMesh) {
  Select({v0, v1});
  Filter(mkp::kKeepNodes);
  EXPECT_TRUE(Selected().empty());
  // Once its last selected vertex is gone, the mesh must no longer count as selected in the
  // document either.
  EXPECT_FALSE(doc.IsSelected(*art));
}

TEST_F(FilterTest, InvertTogglesEveryVertexAndTwiceRestores) {
  const std::set<VertexId> before = {Node(0, 0), Node(2, 1), v1};
  Select(before);
  Filter(mkp::kInvertSelection);
  std::set<VertexId> inverted;
  // Builds the expected complement by hand: 3 of the 11 vertices start selected, so 8 must be
  // selected after one inversion and the same 3 after two.
  for (VertexId v : AllOf(art->mesh))
    if (!before.count(v)) inverted.insert(v);
  EXPECT_EQ(Selected(), inverted);
  Filter(mkp::kInvertSelection);
  EXPECT_EQ(Selected(), before);
}

TEST_F(FilterTest, InvertOnAWhollySelectedMeshDeselectsEverything) {
  doc.SetSelected(*art, true);
  // Confirms that selecting the art selects all its vertices; otherwise an empty result below
  // would prove little.
  ASSERT_EQ(Selected(), AllOf(art->mesh));
  Filter(mkp::kInvertSelection);
  EXPECT_TRUE(Selected().empty());
}

TEST_F(FilterTest, AnotherModeChangesNothing) {
  const std::set<VertexId> before = {Node(1, 0), v0};
  Select(before);
  // The dispatch table passes modes 0, 1 and 2, so 3 is the first one past them. The selection is
  // not renewed between the rounds, so each round also relies on the one before having changed
  // nothing.
  for (int32_t mode : {-1, 3, 128}) {
    Filter(mode);
    EXPECT_EQ(Selected(), before) << "mode " << mode;
  }
}

TEST_F(FilterTest, EachSelectedMeshIsFilteredOnItsOwn) {
  mkh::Art* other = AddMesh(1, 1);
  const VertexId w = AddRowVertex(other, 0, 1);
  Select({Node(0, 0), v0});
  other->mesh->Select(other->mesh->Node(1, 1), true);
  other->mesh->Select(w, true);
  Filter(mkp::kKeepVertices);
  EXPECT_EQ(Selected(), (std::set<VertexId>{v0}));
  EXPECT_EQ(SelectedOf(other->mesh), (std::set<VertexId>{w}));
}

TEST_F(FilterTest, UnselectedMeshAndSelectedPathAreLeftAlone) {
  mkh::Art* path = AddSelectedPath();
  mkh::Art* idle = AddMesh(1, 1);
  Select({Node(1, 1)});
  Filter(mkp::kInvertSelection);
  // Inverting a mesh without any selection would select all of it, so an empty set shows that it
  // was skipped.
  EXPECT_TRUE(SelectedOf(idle->mesh).empty());
  for (const mkh::PathAnchor& anchor : path->path.anchors) EXPECT_TRUE(anchor.selected);
  // One of 11 vertices was selected, so 10 remain, which proves that the filter did run on the
  // selected mesh.
  EXPECT_EQ(Selected().size(), AllOf(art->mesh).size() - 1);
}

TEST_F(FilterTest, NothingSelectedChangesNothing) {
  // Mode 2 is the telling one: inversion must not turn an empty selection into a full one.
  for (int32_t mode : {0, 1, 2}) {
    Filter(mode);
    EXPECT_TRUE(Selected().empty()) << "mode " << mode;
  }
}

}  // namespace
