// What every colour operation on one mesh shares: the single-mesh rule, the
// empty selection box, and the palette buttons that run each variant.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "colour_fixture.h"
#include "ops/colour/clone_mesh_colours.h"
#include "ops/colour/fill_mesh_with_pattern.h"
#include "ops/colour/mirror_mesh_colours.h"
#include "ops/colour/propagate_mesh_colours.h"
#include "ops/colour/rotate_mesh_colours.h"
#include "ops/colour/shift_mesh_colours.h"
#include "palette/dispatch.h"

namespace colourtest {
namespace {

// Puts the colour operations through two tables of named calls. The first table's shift, mirror,
// rotation, propagation and fill variants share three tests of what must stay unchanged, and a
// separate test checks that bad directions are refused. The second table pairs a palette key and
// its modifiers with a direct call: both run on equal fresh meshes, and the colours and selections
// they leave must agree. No expected grids are written out here; a state is compared with an
// earlier one or with that of the other run.
struct Variant {
  const char* name;
  std::function<MkErr()> run;
};
void PrintTo(const Variant& c, std::ostream* os) { *os << c.name; }

// CloneMeshColours has no entry because it works on two meshes: TwoSelectedMeshesChangeNothing
// would fail for it, as its second mesh's row of three nodes would be copied onto the first.
const Variant kSingleMeshVariants[] = {
    {"ShiftI", [] { return mkp::ShiftMeshColours(1, 0); }},
    {"ShiftIBack", [] { return mkp::ShiftMeshColours(-1, 0); }},
    {"ShiftJ", [] { return mkp::ShiftMeshColours(0, 1); }},
    {"ShiftJBack", [] { return mkp::ShiftMeshColours(0, -1); }},
    {"MirrorI", [] { return mkp::MirrorMeshColours(1); }},
    {"MirrorJ", [] { return mkp::MirrorMeshColours(0); }},
    {"RotateClockwise", [] { return mkp::RotateMeshColours(1); }},
    {"RotateCounterClockwise", [] { return mkp::RotateMeshColours(0); }},
    {"PropagateI", [] { return mkp::PropagateMeshColours(1, 0); }},
    {"PropagateIBack", [] { return mkp::PropagateMeshColours(-1, 0); }},
    {"PropagateJ", [] { return mkp::PropagateMeshColours(0, 1); }},
    {"PropagateJBack", [] { return mkp::PropagateMeshColours(0, -1); }},
    {"Fill", [] { return mkp::FillMeshWithPattern(0, 0); }},
    {"FillOnlyAlongI", [] { return mkp::FillMeshWithPattern(1, 0); }},
    {"FillOnlyAlongJ", [] { return mkp::FillMeshWithPattern(0, 1); }},
};

// WithParamInterface adds only the parameter; TestWithParam would bring in a second testing::Test
// base beside the one ColourTest already has.
class SingleMeshRuleTest : public ColourTest, public ::testing::WithParamInterface<Variant> {};

// Only non-node vertices selected: the selection box is empty.
TEST_P(SingleMeshRuleTest, OnlyNonNodeVerticesSelectedChangesNothing) {
  mkh::Art* art = AddCodedMesh(2, 2);
  // One vertex is selected and the other is not, so a flag changed in either direction would show.
  const mkh::VertexId first = AddMarkedVertex(art, 0, 1, true);
  const mkh::VertexId second = AddMarkedVertex(art, 1, 2, false);
  const Grid before = Codes(art);
  Run(GetParam().run);
  EXPECT_EQ(Codes(art), before);
  EXPECT_TRUE(SelectedNodes(art).empty());
  ExpectVertexKept(art, first, true);
  ExpectVertexKept(art, second, false);
}

// Run expects kMkNoErr, so a second selected mesh is not an error: the operation returns normally
// and leaves colours and selections as they were.
TEST_P(SingleMeshRuleTest, TwoSelectedMeshesChangeNothing) {
  mkh::Art* first = AddCodedMesh(2, 2);
  mkh::Art* second = AddCodedMesh(2, 2, 100);
  Select(first, {{0, 0}, {2, 2}});
  Select(second, {{0, 1}, {2, 1}});
  const Grid firstBefore = Codes(first), secondBefore = Codes(second);
  Run(GetParam().run);
  EXPECT_EQ(Codes(first), firstBefore);
  EXPECT_EQ(Codes(second), secondBefore);
  EXPECT_EQ(SelectedNodes(first), (Nodes{{0, 0}, {2, 2}}));
  EXPECT_EQ(SelectedNodes(second), (Nodes{{0, 1}, {2, 1}}));
}

// An unselected mesh beside the selected one is never touched.
TEST_P(SingleMeshRuleTest, UnselectedMeshIsLeftAlone) {
  mkh::Art* idle = AddCodedMesh(2, 2, 100);
  mkh::Art* art = AddCodedMesh(2, 2);
  Select(art, {{0, 0}, {1, 2}});
  const Grid idleBefore = Codes(idle);
  Run(GetParam().run);
  EXPECT_EQ(Codes(idle), idleBefore);
  EXPECT_TRUE(SelectedNodes(idle).empty());
}

INSTANTIATE_TEST_SUITE_P(Variants, SingleMeshRuleTest, ::testing::ValuesIn(kSingleMeshVariants),
                         [](const ::testing::TestParamInfo<Variant>& info) { return std::string(info.param.name); });

// Calls the operations directly instead of through Run, which would demand kMkNoErr. The whole
// mesh is selected, so the refusal comes from the arguments and not from an empty box.
TEST_F(ColourTest, DirectionArgumentsOtherThanOneStepAreRefused) {
  mkh::Art* art = AddCodedMesh(2, 2);
  Select(art, Block(0, 2, 0, 2));
  const Grid before = Codes(art);
  // No step, a diagonal and two double steps. Only the first entry names std::pair: it fixes the
  // list's element type, to which the bare braces convert.
  for (auto [di, dj] : {std::pair{0, 0}, {1, 1}, {2, 0}, {0, -2}}) {
    EXPECT_EQ(mkp::ShiftMeshColours(di, dj), kMkBadArgumentErr);
    EXPECT_EQ(mkp::PropagateMeshColours(di, dj), kMkBadArgumentErr);
  }
  ExpectNoLiveHandles();
  EXPECT_EQ(Codes(art), before);
}

// --- the palette buttons ------------------------------------------------------

constexpr uint32_t kAlt = 0x80, kCtrl = 0x40;

struct Button {
  const char* name;
  int32_t key;
  uint32_t alt, ctrl;
  std::function<MkErr()> direct;  // the call the click must make
};
void PrintTo(const Button& c, std::ostream* os) { *os << c.name; }

// MirrorAlt and RotateCtrl pair with a lambda that only returns kMkNoErr, so those clicks must
// leave both meshes unchanged. FillCtrlAlt expects the same call as plain Fill: with both
// modifiers neither restriction applies.
const Button kButtons[] = {
    {"Shift", 135, 0, 0, [] { return mkp::ShiftMeshColours(1, 0); }},
    {"ShiftAlt", 135, kAlt, 0, [] { return mkp::ShiftMeshColours(-1, 0); }},
    {"ShiftCtrl", 135, 0, kCtrl, [] { return mkp::ShiftMeshColours(0, 1); }},
    {"ShiftCtrlAlt", 135, kAlt, kCtrl, [] { return mkp::ShiftMeshColours(0, -1); }},
    {"Mirror", 136, 0, 0, [] { return mkp::MirrorMeshColours(1); }},
    {"MirrorCtrl", 136, 0, kCtrl, [] { return mkp::MirrorMeshColours(0); }},
    {"MirrorAlt", 136, kAlt, 0, [] { return MkErr(kMkNoErr); }},
    {"Clone", 137, 0, 0, [] { return mkp::CloneMeshColours(0, 0); }},
    {"CloneAlt", 137, kAlt, 0, [] { return mkp::CloneMeshColours(1, 0); }},
    {"CloneCtrl", 137, 0, kCtrl, [] { return mkp::CloneMeshColours(0, 1); }},
    {"CloneCtrlAlt", 137, kAlt, kCtrl, [] { return mkp::CloneMeshColours(1, 1); }},
    {"Rotate", 140, 0, 0, [] { return mkp::RotateMeshColours(1); }},
    {"RotateAlt", 140, kAlt, 0, [] { return mkp::RotateMeshColours(0); }},
    {"RotateCtrl", 140, 0, kCtrl, [] { return MkErr(kMkNoErr); }},
    {"Propagate", 153, 0, 0, [] { return mkp::PropagateMeshColours(1, 0); }},
    {"PropagateAlt", 153, kAlt, 0, [] { return mkp::PropagateMeshColours(-1, 0); }},
    {"PropagateCtrl", 153, 0, kCtrl, [] { return mkp::PropagateMeshColours(0, 1); }},
    {"PropagateCtrlAlt", 153, kAlt, kCtrl, [] { return mkp::PropagateMeshColours(0, -1); }},
    {"Fill", 154, 0, 0, [] { return mkp::FillMeshWithPattern(0, 0); }},
    {"FillAlt", 154, kAlt, 0, [] { return mkp::FillMeshWithPattern(1, 0); }},
    {"FillCtrl", 154, 0, kCtrl, [] { return mkp::FillMeshWithPattern(0, 1); }},
    {"FillCtrlAlt", 154, kAlt, kCtrl, [] { return mkp::FillMeshWithPattern(0, 0); }},
};

class ButtonTest : public ColourTest, public ::testing::WithParamInterface<Button> {
 protected:
  // Two meshes whose selections tell every variant apart: the upper one's
  // box 0..2 x 0..1 on 3 x 3 cells with a few nodes selected; the lower one
  // is selected only for cloning.
  struct State {
    // RunOnFreshMeshes fills these fields by position, upper before lower; a swapped pair would
    // still compile.
    Grid upper, lower;
    Nodes upperSelected, lowerSelected;
  };
  State RunOnFreshMeshes(const std::function<void()>& click) {
    mkh::Art* lower = AddCodedMesh(3, 3, 100);
    mkh::Art* upper = AddCodedMesh(3, 3);
    Select(upper, {{0, 0}, {2, 1}, {1, 0}});
    // Other keys need a single selected mesh or they do nothing. For cloning, the upper box has
    // extents 2 x 1 and the lower 1 x 2, so the block is 2 x 2 nodes unswapped, but min(2, 2) + 1
    // = 3 by min(1, 1) + 1 = 2 swapped.
    if (GetParam().key == 137) Select(lower, {{1, 1}, {2, 3}});
    click();
    ExpectNoLiveHandles();
    // Read before the meshes are deselected, so that the selections compared are those the click
    // left.
    State state{Codes(upper), Codes(lower), SelectedNodes(upper), SelectedNodes(lower)};
    // The meshes stay in the document for the second run. Left selected, they would count beside
    // the new pair, and the operations would refuse to act on too many meshes.
    doc.SetSelected(*upper, false);
    doc.SetSelected(*lower, false);
    return state;
  }
};

// Shows only that a click reaches the right call with the right arguments; what that call does to
// the colours is not judged here.
TEST_P(ButtonTest, ClickRunsItsVariant) {
  const Button& b = GetParam();
  const State clicked = RunOnFreshMeshes([&] { mkp::RunDispatchEntry(b.key, b.alt, b.ctrl); });
  const State direct = RunOnFreshMeshes([&] { EXPECT_EQ(b.direct(), kMkNoErr); });
  EXPECT_EQ(clicked.upper, direct.upper);
  EXPECT_EQ(clicked.lower, direct.lower);
  EXPECT_EQ(clicked.upperSelected, direct.upperSelected);
  EXPECT_EQ(clicked.lowerSelected, direct.lowerSelected);
}

// GoogleTest builds test names from these strings, so a new entry's name must be unique in its
// table and hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Buttons, ButtonTest, ::testing::ValuesIn(kButtons),
                         [](const ::testing::TestParamInfo<Button>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace colourtest
