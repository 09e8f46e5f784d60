// AutoMesh as it stands: one path and one mesh selected, and the path goes;
// the mesh stays exactly as it was. Any other selection changes nothing.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "docfile.h"
#include "ops/topology/automesh.h"
#include "palette/dispatch.h"
#include "support/plugin_fixture.h"

namespace mktest {
namespace {

// Compares documents in their file form, so a change to anything written there fails a test
// without a check of its own.
class AutoMeshTest : public PluginTest {
 protected:
  // A 2 x 1 mesh with a coloured, moved, selected node.
  mkh::Art* AddMarkedMesh() {
    mkh::Art* art = AddMesh(2, 1);
    mkh::Mesh& m = art->mesh;
    // Values unlike those of a fresh mesh, so that rebuilding or resetting it would show in the
    // comparison.
    m.vertices[m.Node(1, 1)].color = mkh::RgbColor(0.25f, 0.5f, 1);
    m.vertices[m.Node(1, 1)].at = {12, 9};
    SelectNodes(art, {{1, 1}});
    return art;
  }

  // The file form of the document's only mesh.
  nlohmann::json MeshJson() {
    const nlohmann::json file = nlohmann::json::parse(mkh::DocumentToJson(doc));
    for (const nlohmann::json& art : file["art"])
      if (art["type"] == "mesh") return art;
    // JSON null when there is no mesh, so a mesh deleted by mistake compares unequal to the one
    // recorded before.
    return nullptr;
  }
};

TEST_F(AutoMeshTest, OnePathAndOneMeshRemovesThePath) {
  AddMarkedMesh();
  mkh::Art* path = AddSelectedPath();
  const nlohmann::json mesh = MeshJson();

  EXPECT_EQ(mkp::AutoMesh(), kMkNoErr);

  EXPECT_FALSE(path->alive);
  EXPECT_EQ(MeshJson(), mesh) << "geometry, colours and selection stay";
  ExpectNoLiveHandles();
}

TEST_F(AutoMeshTest, ButtonRunsItWhateverTheModifiers) {
  AddMarkedMesh();
  mkh::Art* path = AddSelectedPath();

  // Alt (128) and Ctrl (64) together; the path must still go.
  mkp::RunDispatchEntry(142, 128, 64);

  EXPECT_FALSE(path->alive);
  ExpectNoLiveHandles();
}

// How many selected paths and meshes a refused case starts with.
struct Selection {
  const char* name;
  int paths, meshes;
};

class AutoMeshRefusedTest : public AutoMeshTest, public ::testing::WithParamInterface<Selection> {};

TEST_P(AutoMeshRefusedTest, NothingChanges) {
  for (int k = 0; k < GetParam().meshes; ++k) AddMarkedMesh();
  for (int k = 0; k < GetParam().paths; ++k) AddSelectedPath();
  // Present in all the cases to show that unselected art is not counted: with OnlyAMesh, counting
  // it would make one path and one mesh, and the path would be removed.
  mkh::Art* unselected = AddSelectedPath();
  doc.SetSelected(*unselected, false);
  const std::string before = mkh::DocumentToJson(doc);

  // A selection that does not fit is not an error, so the unchanged document is the real check.
  EXPECT_EQ(mkp::AutoMesh(), kMkNoErr);

  EXPECT_EQ(mkh::DocumentToJson(doc), before);
  ExpectNoLiveHandles();
}

// Counts around the accepted pair of one and one: one too many or one too few of either kind, and
// nothing selected.
INSTANTIATE_TEST_SUITE_P(Counts, AutoMeshRefusedTest,
                         ::testing::Values(Selection{"TwoPathsOneMesh", 2, 1}, Selection{"OnePathNoMesh", 1, 0},
                                           Selection{"OnlyAMesh", 0, 1}, Selection{"OnePathTwoMeshes", 1, 2},
                                           Selection{"Nothing", 0, 0}),
                         [](const ::testing::TestParamInfo<Selection>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mktest
