// Choosing the seam of two meshes from their corner distances and node
// selections.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "join_fixture.h"
#include "ops/topology/find_join_corners.h"

namespace jointest {
namespace {

using Nodes = std::vector<std::pair<int, int>>;

// One mesh of a case: its size, where node (0, 0) lies, and what of it is
// selected (the listed nodes, everything, or one non-node vertex).
struct MeshSpec {
  int a = 3, b = 2;
  mkh::Pt origin{0, 0};
  Nodes selected;
  bool all = false;
  bool vertexOnly = false;
};

struct Case {
  std::string name;
  MeshSpec first, second;
  mkp::JoinCorners expected;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class FindJoinCornersTest : public JoinTest, public testing::WithParamInterface<Case> {
 protected:
  mkh::Art* Build(const MeshSpec& spec) {
    mkh::Art* art = AddPlacedMesh(spec.a, spec.b, spec.origin, 0);
    for (auto [i, j] : spec.selected) art->mesh->Select(art->mesh->Node(i, j), true);
    if (spec.all) art->mesh->SelectAll(true);
    if (spec.vertexOnly) art->mesh->Select(AddRowVertex(art, 0, 0), true);
    return art;
  }
};

// Two 3 x 2 meshes (30 x 20 units); `Above` puts the second on top of the
// first, the first's corners 3 and 2 on the second's corners 0 and 1.
const mkh::Pt kAbove{0, 20}, kRight{30, 0}, kSame{0, 0};
MeshSpec At(mkh::Pt origin) {
  MeshSpec s;
  s.origin = origin;
  return s;
}
MeshSpec With(MeshSpec s, Nodes selected) {
  s.selected = std::move(selected);
  return s;
}
MeshSpec All(MeshSpec s) {
  s.all = true;
  return s;
}

const Case kCases[] = {
    // (2, 1) is found before the equally near (3, 0).
    {"StackedNothingSelected", At(kSame), At(kAbove), {2, 1, 3, 0, 1, 2}},
    {"StackedWhollySelected", All(At(kSame)), All(At(kAbove)), {2, 1, 3, 0, 1, 2}},
    // Every corner pair at distance 0 ties: the lowest numbers win twice.
    {"CoincidentMeshesTie", At(kSame), At(kSame), {0, 0, 1, 1, 3, 3}},
    // Side 2 of the first and side 0 of the second, though the meshes touch
    // along the first's side 1.
    {"SelectedSidesWinOverDistance", With(At(kSame), {{1, 2}}), With(At(kRight), {{2, 0}}), {2, 0, 3, 1, 1, 3}},
    // A corner with a side that does not touch it: the side's corners count.
    {"CornerOffTheMarkedSideIsDropped", With(At(kSame), {{0, 0}, {1, 2}}), With(At(kRight), {{2, 0}}),
     {2, 0, 3, 1, 1, 3}},
    // Only corner 0 of the first: it is the anchor; its neighbours are the
    // candidates for the far end, (1, 1) found before the equally near (3, 3).
    {"SelectedCornerIsTheAnchor", With(At(kSame), {{0, 0}}), At(kAbove), {0, 0, 1, 1, 3, 3}},
    // Interior nodes mark nothing: as with nothing selected.
    {"InteriorNodesMarkNothing", With(At(kSame), {{1, 1}, {2, 1}}), At(kAbove), {2, 1, 3, 0, 1, 2}},
    {"NonNodeVertexMarksNothing", At(kSame), [] { MeshSpec s = At(kAbove); s.vertexOnly = true; return s; }(),
     {2, 1, 3, 0, 1, 2}},
    // A mesh one cell wide: its short sides have no inner nodes, so the
    // selected corners of side 2 alone take part.
    {"OneCellWideCornersOnly",
     [] { MeshSpec s = With(At(kSame), {{0, 2}, {1, 2}}); s.a = 1; return s; }(), At(kAbove), {3, 0, 2, 1, 0, 3}},
    // A selected node inside side 1 (i = 1 of a 1 x 2 mesh) marks that side.
    {"OneCellWideLongSide",
     [] { MeshSpec s = With(At(kSame), {{1, 1}}); s.a = 1; return s; }(), At(kAbove), {2, 0, 1, 1, 3, 3}},
};

TEST_P(FindJoinCornersTest, ChoosesTheSeam) {
  const Case& c = GetParam();
  mkh::Art* first = Build(c.first);
  mkh::Art* second = Build(c.second);
  mkp::JoinCorners got{-1, -1, -1, -1, -1, -1};
  EXPECT_EQ(mkp::FindJoinCorners(H(first), H(second), &got), kMkNoErr);
  EXPECT_EQ(got.corner1, c.expected.corner1);
  EXPECT_EQ(got.corner2, c.expected.corner2);
  EXPECT_EQ(got.end1, c.expected.end1);
  EXPECT_EQ(got.end2, c.expected.end2);
  EXPECT_EQ(got.otherEnd1, c.expected.otherEnd1);
  EXPECT_EQ(got.otherEnd2, c.expected.otherEnd2);
  ExpectNoLiveHandles();
}

INSTANTIATE_TEST_SUITE_P(Cases, FindJoinCornersTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
}  // namespace jointest
