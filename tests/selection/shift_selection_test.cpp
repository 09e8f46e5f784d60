// The selection shift on small meshes, written as pictures of node states.
#include <gtest/gtest.h>

#include <string>

#include "ops/selection/shift_selection.h"
#include "palette/dispatch.h"
#include "support/plugin_fixture.h"

namespace {

using ShiftTest = mktest::PluginTest;

// Node states row by row from j = 0, one character per node from i = 0
// ('1' selected), rows separated by spaces: "100 000" is node (0, 0) alone.
std::string Picture(const mkh::Mesh& mesh) {
  std::string picture;
  for (int j = 0; j <= mesh.jSize; ++j) {
    if (j) picture += ' ';
    for (int i = 0; i <= mesh.iSize; ++i) picture += mesh.vertices[mesh.Node(i, j)].selected ? '1' : '0';
  }
  return picture;
}

// Sets each node to the drawn state, clearing as well as selecting, and leaves non-node vertices
// alone. The index steps once per node and once more per row to pass the space: with iSize 2, row
// 1 starts at character 4. A picture that is too short throws from at().
void SelectPicture(mkh::Mesh& mesh, const std::string& picture) {
  size_t at = 0;
  for (int j = 0; j <= mesh.jSize; ++j, ++at)
    for (int i = 0; i <= mesh.iSize; ++i, ++at) mesh.Select(mesh.Node(i, j), picture.at(at) == '1');
}

// Sizes count cells, so a picture has jSize + 1 groups of iSize + 1 characters.
struct ShiftCase {
  int iSize, jSize;
  int32_t di, dj;
  const char* before;
  const char* after;
};

class ShiftSelectionTest : public mktest::PluginTest, public ::testing::WithParamInterface<ShiftCase> {};

// Node (i, j) takes the state that (i - di, j - dj) had before the shift, wrapped around the line.
// With di = 1 the row "001" becomes "100": node 0 takes the state of node 2.
TEST_P(ShiftSelectionTest, EveryNodeTakesItsPredecessorsState) {
  const ShiftCase& c = GetParam();
  mkh::Art* art = AddMesh(c.iSize, c.jSize);
  SelectPicture(art->mesh, c.before);
  EXPECT_EQ(mkp::ShiftSelection(c.di, c.dj), kMkNoErr);
  ExpectNoLiveHandles();
  EXPECT_EQ(Picture(art->mesh), c.after);
}

// The wrap runs over the nodes of a line, one more than its cells: four for iSize 3, where "0101"
// becomes "1010". With two nodes on a line, a step either way gives the same swap.
INSTANTIATE_TEST_SUITE_P(
    Directions, ShiftSelectionTest,
    ::testing::Values(ShiftCase{2, 2, 1, 0, "100 001 010", "010 100 001"},   // I, last wraps to first
                      ShiftCase{2, 2, -1, 0, "100 001 010", "001 010 100"},  // I'
                      ShiftCase{2, 2, 0, 1, "100 000 000", "000 100 000"},   // J
                      ShiftCase{2, 2, 0, 1, "010 000 001", "001 010 000"},   // J, top wraps to bottom
                      ShiftCase{2, 2, 0, 1, "001 000 010", "010 001 000"},
                      ShiftCase{2, 2, 0, -1, "100 000 000", "000 000 100"},  // J'
                      ShiftCase{2, 1, 0, -1, "110 011", "011 110"},          // one cell high: a swap
                      ShiftCase{1, 1, 1, 0, "10 01", "01 10"},               // one cell wide: a swap
                      ShiftCase{3, 1, 1, 0, "1100 0101", "0110 1010"},
                      ShiftCase{2, 2, 1, 0, "111 111 111", "111 111 111"},
                      ShiftCase{2, 2, -1, 0, "000 000 000", "000 000 000"},
                      ShiftCase{2, 2, 0, 0, "100 010 001", "100 010 001"}));

TEST_F(ShiftTest, ShiftLeavesNonNodeVerticesAsTheyWere) {
  mkh::Art* art = AddMesh(2, 1);
  const mkh::VertexId kept = AddRowVertex(art, 0, 0);
  const mkh::VertexId idle = AddRowVertex(art, 1, 1);
  art->mesh->Select(kept, true);
  // This writes node states only, so the vertex selected just above stays selected.
  SelectPicture(art->mesh, "100 000");
  EXPECT_EQ(mkp::ShiftSelection(1, 0), kMkNoErr);
  ExpectNoLiveHandles();
  EXPECT_EQ(Picture(art->mesh), "010 000");
  // The selected vertex must neither be cleared nor move on with the nodes, and the idle one must
  // not pick up a state.
  EXPECT_TRUE(art->mesh->vertices[kept].selected);
  EXPECT_FALSE(art->mesh->vertices[idle].selected);
}

TEST_F(ShiftTest, ShiftOfAWhollySelectedMeshKeepsItWhole) {
  mkh::Art* art = AddMesh(2, 2);
  AddRowVertex(art, 0, 1);
  doc.SetSelected(*art, true);
  // Each node's predecessor is selected, wrapped or not, so the shift has nothing to clear.
  EXPECT_EQ(mkp::ShiftSelection(0, -1), kMkNoErr);
  ExpectNoLiveHandles();
  EXPECT_TRUE(art->mesh->HasAll());
}

TEST_F(ShiftTest, ShiftNeedsExactlyOneSelectedMesh) {
  mkh::Art* first = AddMesh(2, 1);
  mkh::Art* second = AddMesh(2, 1);
  SelectPicture(first->mesh, "100 000");
  SelectPicture(second->mesh, "001 000");
  // With two meshes selected the shift still returns kMkNoErr but changes neither, so the pictures
  // are what shows that it did nothing.
  EXPECT_EQ(mkp::ShiftSelection(1, 0), kMkNoErr);
  ExpectNoLiveHandles();
  EXPECT_EQ(Picture(first->mesh), "100 000");
  EXPECT_EQ(Picture(second->mesh), "001 000");

  // Clearing the nodes is enough to leave the first mesh as the one selected, since this mesh has
  // no other vertices. The same call now moves "100" to "010".
  SelectPicture(second->mesh, "000 000");
  EXPECT_EQ(mkp::ShiftSelection(1, 0), kMkNoErr);
  ExpectNoLiveHandles();
  EXPECT_EQ(Picture(first->mesh), "010 000");
  EXPECT_EQ(Picture(second->mesh), "000 000");
}

// Ctrl chooses the J axis and alt reverses the direction. Each click starts from the result of the
// one before, so the order matters: the selected node goes from (1, 1) to (2, 1), (2, 2), (1, 2)
// and back to (1, 1), without wrapping.
TEST_F(ShiftTest, TheButtonShiftsInEachDirection) {
  mkh::Art* art = AddMesh(2, 2);
  SelectPicture(art->mesh, "000 010 000");
  mkp::RunDispatchEntry(166, 0, 0);  // I
  EXPECT_EQ(Picture(art->mesh), "000 001 000");
  mkp::RunDispatchEntry(166, 0, 0x40);  // J
  EXPECT_EQ(Picture(art->mesh), "000 000 001");
  mkp::RunDispatchEntry(166, 0x80, 0);  // I'
  EXPECT_EQ(Picture(art->mesh), "000 000 010");
  mkp::RunDispatchEntry(166, 0x80, 0x40);  // J'
  EXPECT_EQ(Picture(art->mesh), "000 010 000");
  ExpectNoLiveHandles();
}

}  // namespace
