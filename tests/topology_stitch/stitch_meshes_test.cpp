// Stitching selected meshes through the palette's stitch button and its
// four modifier variants.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../topology_join/join_check.h"
#include "docfile.h"
#include "palette/dispatch.h"

namespace jointest {
namespace {

// kStitch and kJoinMove are passed as the first argument of RunDispatchEntry, which selects the
// button to run.
constexpr int kStitch = 138, kJoinMove = 163;
// Each modifier travels in its own argument, holding either its bit or 0, so the two are never
// combined into one mask here.
constexpr uint32_t kAlt = 0x80, kCtrl = 0x40;

class StitchTest : public JoinTest {
 protected:
  // Every art left in the document.
  std::vector<mkh::Art*> Left() {
    // The copy stays steady while a caller disposes of arts, as the seam colour test does in its
    // loop.
    std::vector<mkh::Art*> left;
    for (mkh::Art* art : doc.root.children) left.push_back(art);
    return left;
  }
  // Checks that exactly one art is left and that it is a mesh. It uses EXPECT and returns nullptr
  // on failure because gtest's ASSERT macros need a void function; callers therefore assert on the
  // result before using it.
  mkh::Art* OnlyMesh() {
    const std::vector<mkh::Art*> left = Left();
    EXPECT_EQ(left.size(), 1u);
    if (left.size() != 1 || left[0]->type != mkh::kMesh) return nullptr;
    EXPECT_TRUE(doc.IsSelected(*left[0]));
    EXPECT_EQ(left[0]->mesh->Validate(), "");
    return left[0];
  }
};

// Two 2 x 1 meshes, 20 x 10 units, the second to the right of the first:
// the seam is the first's side 1 from corner 1 (2, 0) to corner 2 (2, 1) and
// the second's side 3 from corner 0 (0, 0) to corner 3 (0, 1).
struct VariantCase {
  std::string name;
  uint32_t alt, ctrl;
  SourceMap first, second;  // stitched (u, v) from the first, (u, v1 + e + v) from the second
};

// gtest finds this overload by argument lookup and prints the case name instead of the raw bytes
// of the struct.
void PrintTo(const VariantCase& c, std::ostream* os) { *os << c.name; }

// Swaps the axes, so the stitched J runs along the source's I. For example, stitched (1, 2) reads
// node (2, 1) of the first mesh.
const SourceMap kAcross = [](int u, int v) { return NodeAt{v, u}; };
// Alt: the stitched I runs from the first's far end (2, 1) to its anchor (2, 0).
const SourceMap kAcrossReversed = [](int u, int v) { return NodeAt{v, 1 - u}; };

// A twist turns only the first mesh's map; the second keeps kAcross in each variant, so Alt pairs
// opposite ends of the seam.
const VariantCase kVariants[] = {
    {"Merge", 0, 0, kAcross, kAcross},
    {"MergeTwist", kAlt, 0, kAcrossReversed, kAcross},
    {"ExtraRow", 0, kCtrl, kAcross, kAcross},
    {"ExtraRowTwist", kAlt, kCtrl, kAcrossReversed, kAcross},
};

class StitchVariantTest : public StitchTest, public testing::WithParamInterface<VariantCase> {};

TEST_P(StitchVariantTest, StitchesTwoMeshesIntoOne) {
  const VariantCase& c = GetParam();
  mkh::Art* second = AddPlacedMesh(2, 1, {20, 0}, 2);
  mkh::Art* first = AddPlacedMesh(2, 1, {0, 0}, 1);
  // Gives the first mesh one vertex that is not a node, which must survive the stitch: the count
  // of 1 below checks it.
  AddRowVertex(first, 0, 1);
  doc.SetSelected(*first, true);
  doc.SetSelected(*second, true);
  // Taken after the extra vertex is added and before the button runs, because the sources are
  // expected to be gone afterwards.
  const mkh::Mesh before1 = first->mesh, before2 = second->mesh;

  mkp::RunDispatchEntry(kStitch, c.alt, c.ctrl);
  ExpectNoLiveHandles();

  EXPECT_FALSE(first->alive);
  EXPECT_FALSE(second->alive);
  mkh::Art* stitched = OnlyMesh();
  ASSERT_NE(stitched, nullptr);
  const mkh::Mesh& mesh = stitched->mesh;
  const int e = c.ctrl ? 1 : 0;
  ASSERT_EQ(mesh.iSize, 1);
  // Each source is 2 cells long across the seam, so the result has 2 + 2 = 4, or 5 when Ctrl puts
  // a row of cells between them.
  ASSERT_EQ(mesh.jSize, 4 + e);
  EXPECT_EQ(NonNodeVertices(mesh), 1u);
  {
    SCOPED_TRACE("first mesh");
    // When merging, row 2 is the averaged seam, so only rows 0 to 1 can match the source. With the
    // extra row, row 2 is still the first mesh's own side.
    ExpectRowsCopied(mesh, before1, c.first, 0, e ? 2 : 1, 0);
  }
  {
    SCOPED_TRACE("second mesh");
    // The second mesh's row 0 lands on row 2 + e. Merged, that row is the seam and the check
    // covers rows 3 to 4 with offset 2; with the extra row it covers 3 to 5 with offset 3.
    ExpectRowsCopied(mesh, before2, c.second, 2 + e + (e ? 0 : 1), 4 + e, 2 + e);
  }
  // With an extra row the two seam sides stay separate, so there is no averaged row to check.
  if (e) return;
  for (int u = 0; u <= 1; ++u) {
    SCOPED_TRACE(testing::Message() << "seam node " << u);
    // Finds the two source nodes that became one. At u = 0 these are (2, 0) and (0, 0), or with
    // the twist (2, 1) and (0, 0).
    const NodeAt n1 = c.first(u, 2), n2 = c.second(u, 0);
    EXPECT_PT_NEAR(Position(mesh, u, 2),
                   Mid(Position(before1, n1.first, n1.second), Position(before2, n2.first, n2.second)), 1e-4);
    const MkColor a = before1.vertices[before1.Node(n1.first, n1.second)].color;
    const MkColor b = before2.vertices[before2.Node(n2.first, n2.second)].color;
    // Starting from a copy keeps the first colour's kind; only the first three channels are
    // averaged, so both sources must use the same three-channel kind.
    MkColor mean = a;
    for (int k = 0; k < 3; ++k) mean.c[k] = (a.c[k] + b.c[k]) / 2;
    ExpectSameColour(mesh.vertices[mesh.Node(u, 2)].color, mean, 1e-6f);
  }
}

// The case name becomes part of the test name, so it must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Buttons, StitchVariantTest, testing::ValuesIn(kVariants),
                         [](const testing::TestParamInfo<VariantCase>& info) { return info.param.name; });

// Seam colours of different kinds are brought to one kind before they are
// averaged, by the stitch as by the join (moving vertices): whites stay
// white, blacks stay black, a grey meets a three-colour value as its
// lightness 1 - g in every channel.
struct SeamColourCase {
  std::string name;
  MkColor first, second, merged;
};

void PrintTo(const SeamColourCase& c, std::ostream* os) { *os << c.name; }

// A grey takes the other colour's kind: 0.2 becomes 0.8 in every channel, and with 0.6 gives 0.7.
// Against four colours it counts as black only, so 0.1 and 0.5 give 0.3. Four colours become three
// as 1 - (ink + black): 0.5 and 0.25 give 0.25, which averages with 1 to 0.625.
const SeamColourCase kSeamColours[] = {
    {"WhiteThreeColourMeetsWhiteGrey", mkh::RgbColor(1, 1, 1), mkh::GrayColor(0), mkh::RgbColor(1, 1, 1)},
    {"BlackGreyMeetsBlackThreeColour", mkh::GrayColor(1), mkh::RgbColor(0, 0, 0), mkh::RgbColor(0, 0, 0)},
    {"WhiteGreyMeetsWhiteThreeColour", mkh::GrayColor(0), mkh::RgbColor(1, 1, 1), mkh::RgbColor(1, 1, 1)},
    {"GreyMeetsThreeColour", mkh::GrayColor(0.2f), mkh::RgbColor(0.6f, 0.9f, 0.1f), mkh::RgbColor(0.7f, 0.85f, 0.45f)},
    {"FourColourMeetsGrey", mkh::CmykColor(0.2f, 0.4f, 0.6f, 0.1f), mkh::GrayColor(0.5f),
     mkh::CmykColor(0.1f, 0.2f, 0.3f, 0.3f)},
    {"ThreeColourMeetsFourColour", mkh::RgbColor(1, 1, 1), mkh::CmykColor(0.5f, 0, 0.25f, 0.25f),
     mkh::RgbColor(0.625f, 0.875f, 0.75f)},
};

class StitchSeamColourTest : public StitchTest, public testing::WithParamInterface<SeamColourCase> {};

TEST_P(StitchSeamColourTest, KindsAreMatchedBeforeAveraging) {
  const SeamColourCase& c = GetParam();
  for (const int key : {kStitch, kJoinMove}) {
    SCOPED_TRACE(key == kStitch ? "stitch" : "join");
    // The second round would otherwise start with the first round's result still in the document,
    // and OnlyMesh would count two arts.
    for (mkh::Art* art : Left()) doc.Dispose(art);
    mkh::Art* second = AddPlacedMesh(2, 1, {20, 0}, 2);
    mkh::Art* first = AddPlacedMesh(2, 1, {0, 0}, 1);
    // These two nodes meet at stitched node (0, 2), the one node whose colour is compared below.
    first->mesh->vertices[first->mesh->Node(2, 0)].color = c.first;
    second->mesh->vertices[second->mesh->Node(0, 0)].color = c.second;
    doc.SetSelected(*first, true);
    doc.SetSelected(*second, true);

    mkp::RunDispatchEntry(key, 0, 0);
    ExpectNoLiveHandles();
    mkh::Art* stitched = OnlyMesh();
    ASSERT_NE(stitched, nullptr);
    ExpectSameColour(stitched->mesh->vertices[stitched->mesh->Node(0, 2)].color, c.merged, 1e-6f);
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, StitchSeamColourTest, testing::ValuesIn(kSeamColours),
                         [](const testing::TestParamInfo<SeamColourCase>& info) { return info.param.name; });

// The example pair: two 3 x 2 meshes, one on top of the other.
class StitchCtrlTest : public StitchTest, public testing::WithParamInterface<uint32_t> {};

TEST_P(StitchCtrlTest, ExampleMeshesSharingASide) {
  {
    const uint32_t ctrl = GetParam();
    std::string error;
    ASSERT_TRUE(mkh::LoadDocument(std::string(MK_EXAMPLES_DIR) + "/two-meshes-sharing-a-side.mkd.json", &doc, &error))
        << error;
    std::vector<mkh::Art*> sources = Left();
    ASSERT_EQ(sources.size(), 2u);
    for (mkh::Art* art : sources) doc.SetSelected(*art, true);
    // Worked out before the button runs, while the sources still exist. Two 3 x 2 meshes give (2 +
    // 2) * 3 = 12 cells, or 15 with the extra row. Comparing the product leaves open which axis of
    // the result crosses the seam.
    const int cells = (sources[0]->mesh->jSize + sources[1]->mesh->jSize + (ctrl ? 1 : 0)) * sources[0]->mesh->iSize;

    mkp::RunDispatchEntry(kStitch, 0, ctrl);
    ExpectNoLiveHandles();
    mkh::Art* stitched = OnlyMesh();
    ASSERT_NE(stitched, nullptr);
    EXPECT_EQ(stitched->mesh->iSize * stitched->mesh->jSize, cells);
  }
}

// Alt with three meshes in a row: the chain stitches them in list order,
// removes the intermediate result and the sources, and selects the last.
TEST_P(StitchCtrlTest, ChainOfThreeInARow) {
  {
    const uint32_t ctrl = GetParam();
    // The meshes are 20 units wide and touch, covering x from 0 to 60. They are added from right
    // to left, and the leftmost comes last, like the first mesh in the pair tests.
    mkh::Art* right = AddPlacedMesh(2, 1, {40, 0}, 3);
    mkh::Art* middle = AddPlacedMesh(2, 1, {20, 0}, 2);
    mkh::Art* left = AddPlacedMesh(2, 1, {0, 0}, 1);
    for (mkh::Art* art : {left, middle, right}) doc.SetSelected(*art, true);

    mkp::RunDispatchEntry(kStitch, kAlt, ctrl);
    ExpectNoLiveHandles();
    for (mkh::Art* art : {left, middle, right}) EXPECT_FALSE(art->alive);
    mkh::Art* stitched = OnlyMesh();
    ASSERT_NE(stitched, nullptr);
    const mkh::Mesh& mesh = stitched->mesh;
    const int e = ctrl ? 1 : 0;
    // Taking the smaller and larger size makes the check independent of the result's orientation.
    // Three meshes have two seams, so the length is 6, or 8 when each seam adds a row.
    EXPECT_EQ(std::min(mesh.iSize, mesh.jSize), 1);
    EXPECT_EQ(std::max(mesh.iSize, mesh.jSize), 6 + 2 * e);
    // Dead entries can remain in the vertex list, so only live ones count. The outer sides belong
    // to no seam and must stay at 0 and 60.
    double minX = 1e9, maxX = -1e9;
    for (const mkh::Vertex& v : mesh.vertices)
      if (v.alive) minX = std::min(minX, v.at.x), maxX = std::max(maxX, v.at.x);
    EXPECT_NEAR(minX, 0, 1e-6);
    EXPECT_NEAR(maxX, 60, 1e-6);
  }
}

INSTANTIATE_TEST_SUITE_P(MergeOrExtraRow, StitchCtrlTest, testing::Values(0u, kCtrl),
                         [](const testing::TestParamInfo<uint32_t>& info) {
                           return std::string(info.param ? "ExtraRow" : "Merge");
                         });

// Selections the stitch does not take change nothing.
struct NothingCase {
  std::string name;
  int meshes;
  // The first this many meshes get selected, so it must not exceed the number of meshes.
  int selected;
  uint32_t alt;
};

void PrintTo(const NothingCase& c, std::ostream* os) { *os << c.name; }

class StitchNothingTest : public StitchTest, public testing::WithParamInterface<NothingCase> {};

TEST_P(StitchNothingTest, LeavesTheDocumentAlone) {
  const NothingCase& c = GetParam();
  std::vector<mkh::Art*> meshes;
  // The meshes touch side by side, so position gives no reason to refuse them; the selection alone
  // does.
  for (int k = 0; k < c.meshes; ++k) meshes.push_back(AddPlacedMesh(2, 1, {20.0 * k, 0}, k));
  for (int k = 0; k < c.selected; ++k) doc.SetSelected(*meshes[k], true);
  AddSelectedPath();
  std::vector<mkh::Mesh> before;
  for (mkh::Art* art : meshes) before.push_back(art->mesh);
  // Counted after the path is added, so the expected number covers whatever that call puts in the
  // document.
  const size_t count = Left().size();

  // Both Ctrl states run on the same document before anything is checked, so the cases need to
  // vary only Alt.
  for (uint32_t ctrl : {0u, kCtrl}) mkp::RunDispatchEntry(kStitch, c.alt, ctrl);
  ExpectNoLiveHandles();
  EXPECT_EQ(Left().size(), count);
  for (size_t k = 0; k < meshes.size(); ++k) {
    ASSERT_TRUE(meshes[k]->alive);
    EXPECT_EQ(meshes[k]->mesh->vertices.size(), before[k].vertices.size());
    // The tolerance of 0 demands unchanged positions, not merely close ones.
    for (size_t v = 0; v < before[k].vertices.size(); ++v)
      EXPECT_PT_NEAR(meshes[k]->mesh->vertices[v].at, before[k].vertices[v].at, 0);
  }
}

const NothingCase kNothing[] = {
    {"NoMeshSelected", 2, 0, 0},
    {"NoMeshSelectedAlt", 2, 0, kAlt},
    {"OneMeshSelected", 2, 1, 0},
    {"OneMeshSelectedAlt", 2, 1, kAlt},
};

INSTANTIATE_TEST_SUITE_P(Selections, StitchNothingTest, testing::ValuesIn(kNothing),
                         [](const testing::TestParamInfo<NothingCase>& info) { return info.param.name; });

}  // namespace
}  // namespace jointest
