// Joins and stitches of two meshes through the palette, in several layouts,
// each tried under all 8 x 8 ways the host can number the two grids: the
// seam is chosen by where the corners lie, so the new mesh must be the same
// picture whatever the numbering.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "join_check.h"
#include "palette/dispatch.h"

namespace jointest {
namespace {

constexpr int kJoinMove = 163, kJoinExtraRow = 164, kStitch = 138;
constexpr uint32_t kAlt = 0x80, kCtrl = 0x40;

// One mesh of a layout: a x b cells spanning w x h units from origin.
struct Placed {
  int a, b;
  double w, h;
  mkh::Pt origin;
};

struct Layout {
  std::string name;
  Placed first, second;
  bool vertices;       // a non-node vertex and a knot off the seam
  int along, across;   // the merged mesh: along x across cells, I along the seam
};

const Layout kLayouts[] = {
    {"SideBySide", {2, 1, 20, 10, {0, 0}}, {2, 1, 20, 10, {20, 0}}, true, 1, 4},
    {"Stacked", {3, 2, 30, 20, {0, 0}}, {3, 2, 30, 20, {0, 20}}, true, 3, 4},
    // The side of one cell is divided into three to meet three.
    {"OneCellMeetsThree", {3, 1, 30, 10, {0, 0}}, {1, 2, 30, 20, {0, 10}}, false, 3, 3},
    {"TwoCellsMeetFour", {2, 2, 20, 20, {0, 0}}, {2, 4, 20, 20, {20, 0}}, false, 4, 4},
    // Grids of more than 16 x 16 nodes, which the copy takes in tiles.
    {"StackedLargerThanATile", {18, 17, 180, 170, {0, 0}}, {18, 17, 180, 170, {0, 170}}, true, 18, 34},
};

struct Variant {
  std::string name;
  int key;
  uint32_t alt, ctrl;
  int extraRow;
};

// The second pair of sides (Ctrl on the join buttons) is left out: which
// side is second depends on which end of the seam anchors it, a tie that the
// numbering decides.
const Variant kVariants[] = {
    {"JoinMove", kJoinMove, 0, 0, 0},         {"JoinMoveTwist", kJoinMove, kAlt, 0, 0},
    {"JoinExtraRow", kJoinExtraRow, 0, 0, 1}, {"JoinExtraRowTwist", kJoinExtraRow, kAlt, 0, 1},
    {"Stitch", kStitch, 0, 0, 0},             {"StitchExtraRow", kStitch, 0, kCtrl, 1},
    {"StitchTwist", kStitch, kAlt, 0, 0},
};

void PrintTo(const Layout& l, std::ostream* os) { *os << l.name; }
void PrintTo(const Variant& v, std::ostream* os) { *os << v.name; }

class JoinLayoutTest : public JoinTest, public testing::WithParamInterface<std::tuple<Layout, Variant>> {
 protected:
  mkh::Art* Build(const Placed& p, int tag, bool vertices) {
    mkh::Art* art = AddSizedMesh(p.a, p.b, p.w, p.h, p.origin, tag);
    mkh::Mesh& m = art->mesh;
    if (vertices) {
      const mkh::VertexId v = AddRowVertex(art, 0, p.b);
      m.vertices[v].color = mkh::RgbColor(0.125f * tag, 0.25f, 0.875f);
      EXPECT_EQ(m.InsertKnots({m.columns[0][0].segments.front(), false}, 0, 1), kMkNoErr);
    }
    return art;
  }
};

TEST_P(JoinLayoutTest, SamePictureHoweverTheGridsAreNumbered) {
  const auto& [layout, variant] = GetParam();
  mkh::Mesh reference;
  for (int turns = 0; turns < 64; ++turns) {
    SCOPED_TRACE(testing::Message() << "first mesh turn " << turns % 8 << ", second mesh turn " << turns / 8);
    for (mkh::Art* art : std::vector<mkh::Art*>(doc.root.children.begin(), doc.root.children.end())) doc.Dispose(art);
    mkh::Art* second = Build(layout.second, 2, layout.vertices);
    mkh::Art* first = Build(layout.first, 1, layout.vertices);
    const std::vector<mkh::Mesh> sources = {first->mesh, second->mesh};
    first->mesh = Renumbered(first->mesh, turns % 8);
    second->mesh = Renumbered(second->mesh, turns / 8);
    ASSERT_EQ(first->mesh->Validate(), "");
    ASSERT_EQ(second->mesh->Validate(), "");
    doc.SetSelected(*first, true);
    doc.SetSelected(*second, true);

    mkp::RunDispatchEntry(variant.key, variant.alt, variant.ctrl);
    ExpectNoLiveHandles();

    ASSERT_EQ(doc.root.children.size(), 1u) << "the sources are replaced by one mesh";
    mkh::Art* joined = doc.root.children.front();
    ASSERT_EQ(joined->type, mkh::kMesh);
    EXPECT_TRUE(doc.IsSelected(*joined));
    ASSERT_EQ(joined->mesh->Validate(), "");
    if (turns > 0) {
      ASSERT_TRUE(SameUpToNumbering(joined->mesh, reference, 1e-3));
      continue;
    }
    reference = joined->mesh;
    ASSERT_EQ(reference.iSize, layout.along);
    ASSERT_EQ(reference.jSize, layout.across + variant.extraRow);
    // With a new row of cells, untwisted, every node of both sources is a
    // node of the result (merged seams move to the midpoints).
    if (variant.alt || !variant.extraRow) continue;
    for (const mkh::Mesh& source : sources)
      for (int j = 0; j <= source.jSize; ++j)
        for (int i = 0; i <= source.iSize; ++i) {
          const mkh::Pt p = Position(source, i, j);
          bool found = false;
          for (int v = 0; v <= reference.jSize && !found; ++v)
            for (int u = 0; u <= reference.iSize && !found; ++u) {
              const mkh::Pt q = Position(reference, u, v);
              found = std::hypot(q.x - p.x, q.y - p.y) < 1e-4;
            }
          EXPECT_TRUE(found) << "no node at (" << p.x << ", " << p.y << ")";
        }
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, JoinLayoutTest, testing::Combine(testing::ValuesIn(kLayouts), testing::ValuesIn(kVariants)),
                         [](const testing::TestParamInfo<std::tuple<Layout, Variant>>& info) {
                           return std::get<0>(info.param).name + std::get<1>(info.param).name;
                         });

}  // namespace
}  // namespace jointest
