// Which meshes joining takes, what it leaves, and where the joined mesh goes.
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "join_check.h"
#include "ops/topology/join_meshes.h"

namespace jointest {
namespace {

// Every node position and colour and every line's controls equal.
void ExpectUnchanged(const mkh::Mesh& got, const mkh::Mesh& want) {
  ASSERT_EQ(got.iSize, want.iSize);
  ASSERT_EQ(got.jSize, want.jSize);
  ExpectRowsCopied(got, want, [](int u, int v) { return NodeAt{u, v}; }, 0, want.jSize, 0);
}

class JoinSelectionTest : public JoinTest {
 protected:
  // From the top down: an unselected mesh, the first and second meshes
  // (stacked, the first's side 2 on the second's side 0), and a third mesh
  // away from both.
  void SetUp() override {
    JoinTest::SetUp();
    third = AddPlacedMesh(2, 2, {100, 100}, 3);
    second = AddPlacedMesh(3, 2, {0, 20}, 2);
    first = AddPlacedMesh(3, 2, {0, 0}, 1);
    top = AddPlacedMesh(1, 1, {-50, 0}, 4);
  }
  void Snapshot() {
    before.clear();
    for (mkh::Art* art : {top, first, second, third}) before.push_back(art->mesh);
  }
  void ExpectNothingChanged() {
    EXPECT_EQ(doc.root.children, (std::deque<mkh::Art*>{top, first, second, third}));
    const mkh::Art* arts[] = {top, first, second, third};
    for (size_t k = 0; k < 4; ++k) ExpectUnchanged(arts[k]->mesh, before[k]);
  }

  mkh::Art *top = nullptr, *first = nullptr, *second = nullptr, *third = nullptr;
  std::vector<mkh::Mesh> before;
};

TEST_F(JoinSelectionTest, FewerThanTwoSelectedMeshesChangeNothing) {
  const struct {
    const char* name;
    std::vector<mkh::Art*> selected;
  } cases[] = {{"none", {}}, {"first only", {first}}, {"second only", {second}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (mkh::Art* art : doc.root.children) doc.SetSelected(*art, false);
    for (mkh::Art* art : c.selected) doc.SetSelected(*art, true);
    Snapshot();
    for (int extraRow : {0, 1}) {
      EXPECT_EQ(mkp::JoinMeshes(0, 0, extraRow), kMkNoErr);
      EXPECT_EQ(mkp::JoinMeshes(1, 1, extraRow), kMkNoErr);
    }
    ExpectNothingChanged();
    for (mkh::Art* art : c.selected) EXPECT_TRUE(art->mesh->HasAll());
    ExpectNoLiveHandles();
  }
}

// Of three selected meshes the two front-most are joined; the joined mesh
// takes the first's place, and the third stays as it was, still selected.
TEST_F(JoinSelectionTest, ThirdSelectedMeshStays) {
  for (mkh::Art* art : {first, second, third}) doc.SetSelected(*art, true);
  Snapshot();
  ASSERT_EQ(mkp::JoinMeshes(0, 0, 1), kMkNoErr);
  ExpectNoLiveHandles();

  ASSERT_EQ(doc.root.children.size(), 3u);
  mkh::Art* joined = doc.root.children[1];
  EXPECT_EQ(doc.root.children[0], top);
  EXPECT_EQ(doc.root.children[2], third);
  EXPECT_FALSE(first->alive);
  EXPECT_FALSE(second->alive);
  EXPECT_EQ(joined->mesh->iSize, 3);
  EXPECT_EQ(joined->mesh->jSize, 5);
  EXPECT_TRUE(joined->mesh->HasAll());
  EXPECT_TRUE(third->mesh->HasAll());
  EXPECT_FALSE(doc.IsSelected(*top));
  ExpectUnchanged(third->mesh, before[3]);
  ExpectUnchanged(top->mesh, before[0]);
}

// A selected mesh without cells has no side to divide into the other's
// cells: the join is refused and nothing changes.
TEST_F(JoinSelectionTest, MeshWithoutCellsIsRefused) {
  mkh::Art* empty = nullptr;
  ASSERT_EQ(doc.Create(mkh::kMesh, kMkPlaceAbove, first, &empty), kMkNoErr);
  doc.SetSelected(*empty, true);
  doc.SetSelected(*first, true);
  Snapshot();
  for (int extraRow : {0, 1}) EXPECT_EQ(mkp::JoinMeshes(0, 0, extraRow), kMkBadArgumentErr);
  ExpectNoLiveHandles();
  EXPECT_EQ(doc.root.children, (std::deque<mkh::Art*>{top, empty, first, second, third}));
  EXPECT_TRUE(first->mesh->HasAll());
  ExpectUnchanged(first->mesh, before[1]);
}

}  // namespace
}  // namespace jointest
