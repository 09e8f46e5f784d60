// Which call each palette click makes: every key and modifier combination,
// through the pure table and through real clicks on the host's palette.
#include <gtest/gtest.h>

#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "adm/adm.h"
#include "frame/frame.h"
#include "palette/dispatch.h"
#include "palette/palette.h"
#include "suites/module.h"
#include "support/plugin_fixture.h"

namespace {

using mkp::Args;
using mkp::Call;
using mkp::OpId;
using O = mkp::OpId;
using Cell = std::optional<Call>;

// Compares the operation and arguments of palette clicks with one hand-written table of
// expectations. One test asks mkp::DispatchEntry directly, with picture numbers as keys. The
// others start the plugin in the test host for each test and address the palette's buttons by id;
// an observer copies each dispatched call into a vector, which Click empties before it clicks.
// Both routes read the same rows, and a cell's index is also the index of its modifier
// combination, so the two arrays must keep the same order.
Call C(OpId op, Args args = {}) { return Call{op, std::move(args)}; }
// An empty cell means that the click must dispatch nothing. That differs from a call without
// arguments, such as C(O::kMoveCornerNode), which must be dispatched exactly once.
const Cell None = std::nullopt;

// Columns: no modifier, Alt, Ctrl, Ctrl+Alt.
struct Expected {
  // Two separate numberings: button is the item id that Click and ItemById take, picture is the
  // key that DispatchEntry takes and the picture number the item shows. The first row is button
  // 1000 with key 131, so mixing them up finds no row or no item.
  int32_t button, picture;
  // Indexed like kCombinations. For button 1022, cells[1] is the Alt cell and expects kAlignPoints
  // with {1, 1}, while cells[3] is the Ctrl+Alt cell and is empty.
  Cell cells[4];
};

// Built on the first call and kept for the whole run, so the reference and the pointers ByPicture
// takes from it stay valid. The row order matters too: EveryTooltipReadsAsWritten compares its own
// list with this table row by row, so a new or moved row needs the same change there.
const std::vector<Expected>& Table() {
  // Modifiers act in different ways from row to row, which is why all four cells are written out.
  // For 1012, Alt sets the first argument to 128 and Ctrl the second to 64, so both give {128,
  // 64}; for 1014 it is Ctrl that sets the first argument, to 64, and Alt the second, to 128. Rows
  // such as 1002 ignore the modifiers, 1001 answers Ctrl+Alt with its unmodified call, and 1000
  // leaves Ctrl+Alt empty.
  static const std::vector<Expected> table = {
      {1000, 131, {C(O::kMeshToLinePaths), C(O::kMeshToSegmentPaths), C(O::kMeshToPointMarkers), None}},
      {1001, 146, {C(O::kShowMeshMarkers, {0}), C(O::kShowMeshMarkers, {1}), C(O::kShowMeshMarkers, {2}),
                   C(O::kShowMeshMarkers, {0})}},
      {1002, 147, {C(O::kMoveCornerNode), C(O::kMoveCornerNode), C(O::kMoveCornerNode), C(O::kMoveCornerNode)}},
      {1003, 132, {C(O::kKnotsToVertices), C(O::kDeleteKnotsKeepHandles), C(O::kDeleteKnots), None}},
      {1004, 145, {C(O::kVerticesToKnots), C(O::kVerticesToKnots), C(O::kVerticesToKnots), C(O::kVerticesToKnots)}},
      {1006, 135, {C(O::kShiftMeshColours, {1, 0}), C(O::kShiftMeshColours, {-1, 0}),
                   C(O::kShiftMeshColours, {0, 1}), C(O::kShiftMeshColours, {0, -1})}},
      {1007, 136, {C(O::kMirrorMeshColours, {1}), None, C(O::kMirrorMeshColours, {0}), None}},
      {1008, 140, {C(O::kRotateMeshColours, {1}), C(O::kRotateMeshColours, {0}), None, None}},
      {1009, 137, {C(O::kCloneMeshColours, {0, 0}), C(O::kCloneMeshColours, {1, 0}),
                   C(O::kCloneMeshColours, {0, 1}), C(O::kCloneMeshColours, {1, 1})}},
      {1035, 142, {C(O::kAutoMesh), C(O::kAutoMesh), C(O::kAutoMesh), C(O::kAutoMesh)}},
      {1012, 138, {C(O::kStitchMeshes, {0, 0}), C(O::kStitchMeshes, {128, 0}), C(O::kStitchMeshes, {0, 64}),
                   C(O::kStitchMeshes, {128, 64})}},
      {1013, 139, {C(O::kCutMesh, {0}), C(O::kCutMesh, {128}), C(O::kCutMesh, {0}), C(O::kCutMesh, {128})}},
      {1014, 141, {C(O::kSingleCellMeshFromPath, {0, 0}), C(O::kSingleCellMeshFromPath, {0, 128}),
                   C(O::kSingleCellMeshFromPath, {64, 0}), C(O::kSingleCellMeshFromPath, {64, 128})}},
      {1015, 144, {C(O::kCreateBrushGrid, {0}), C(O::kCreateBrushGrid, {128}), C(O::kCreateBrushGrid, {0}),
                   C(O::kCreateBrushGrid, {128})}},
      {1016, 143, {C(O::kMeshFromBrushGrid, {0}), C(O::kMeshFromBrushGrid, {128}),
                   C(O::kBrushGridPathLookup, {0}), C(O::kBrushGridPathLookup, {128})}},
      {1018, 148, {C(O::kSmoothMeshNodes, {1, 1, 0}), C(O::kSmoothMeshNodes, {1, 0, 0}),
                   C(O::kSmoothMeshNodes, {0, 1, 0}), C(O::kSmoothMeshNodes, {0, 0, 1})}},
      {1020, 149, {C(O::kApplyHandlePreset, {0, 0, 0, 0}), C(O::kApplyHandlePreset, {0, 1, 1, 0}),
                   C(O::kApplyHandlePreset, {0, 1, 0, 1}), C(O::kApplyHandlePreset, {0, 1, 1, 1})}},
      {1021, 151, {C(O::kApplyHandlePreset, {1, 0, 0, 0}), C(O::kApplyHandlePreset, {1, 1, 1, 0}),
                   C(O::kApplyHandlePreset, {1, 1, 0, 1}), C(O::kApplyHandlePreset, {1, 1, 1, 1})}},
      {1022, 152, {C(O::kAlignPoints, {1, 0}), C(O::kAlignPoints, {1, 1}), C(O::kAlignPoints, {1, 2}), None}},
      {1023, 150, {C(O::kAlignPoints, {0, 0}), C(O::kAlignPoints, {0, 1}), C(O::kAlignPoints, {0, 2}), None}},
      {1010, 153, {C(O::kPropagateMeshColours, {1, 0}), C(O::kPropagateMeshColours, {-1, 0}),
                   C(O::kPropagateMeshColours, {0, 1}), C(O::kPropagateMeshColours, {0, -1})}},
      {1025, 155, {C(O::kSelectRegionVertices, {0}), C(O::kSelectRegionVertices, {0}),
                   C(O::kSelectRegionVertices, {0}), C(O::kSelectRegionVertices, {0})}},
      {1026, 156, {C(O::kSelectRegionPerimeter, {1, 1, 0}), C(O::kSelectRegionPerimeter, {1, 0, 0}),
                   C(O::kSelectRegionPerimeter, {0, 1, 0}), C(O::kSelectRegionPerimeter, {1, 1, 0})}},
      {1030, 163, {C(O::kJoinMeshes, {0, 0, 0}), C(O::kJoinMeshes, {1, 0, 0}), C(O::kJoinMeshes, {0, 1, 0}),
                   C(O::kJoinMeshes, {1, 1, 0})}},
      {1031, 164, {C(O::kJoinMeshes, {0, 0, 1}), C(O::kJoinMeshes, {1, 0, 1}), C(O::kJoinMeshes, {0, 1, 1}),
                   C(O::kJoinMeshes, {1, 1, 1})}},
      {1011, 154, {C(O::kFillMeshWithPattern, {0, 0}), C(O::kFillMeshWithPattern, {1, 0}),
                   C(O::kFillMeshWithPattern, {0, 1}), C(O::kFillMeshWithPattern, {0, 0})}},
      {1027, 157, {C(O::kSelectRowsColumns, {1, 1, 0}), C(O::kSelectRowsColumns, {1, 0, 0}),
                   C(O::kSelectRowsColumns, {0, 1, 0}), C(O::kSelectRowsColumns, {1, 1, 0})}},
      {1028, 166, {C(O::kShiftSelection, {1, 0}), C(O::kShiftSelection, {-1, 0}), C(O::kShiftSelection, {0, 1}),
                   C(O::kShiftSelection, {0, -1})}},
      {1029, 170, {C(O::kAlignSegmentsAlongPath, {0, 1}), C(O::kAlignSegmentsAlongPath, {1, 1}),
                   C(O::kAlignSegmentsAlongPath, {0, 0}), C(O::kAlignSegmentsAlongPath, {1, 0})}},
      {1017, 169, {C(O::kCaptureRasterColours), C(O::kCaptureRasterColours), C(O::kCaptureRasterColours),
                   C(O::kCaptureRasterColours)}},
      {1019, 172, {C(O::kMakeHandlesRightAngled, {1, 1}), C(O::kMakeHandlesRightAngled, {1, 0}),
                   C(O::kMakeHandlesRightAngled, {0, 1}), None}},
      {1024, 173, {C(O::kFilterNodeSelection, {0}), C(O::kFilterNodeSelection, {1}),
                   C(O::kFilterNodeSelection, {2}), None}},
  };
  return table;
}

// One modifier combination to try. The name serves only the failure messages; the state is what
// goes into a click or is split into flags for the table.
struct Modifiers {
  const char* name;
  uint32_t state;  // as the tracker reports it
};
// The order must match the cells of Expected, because the tests use one index for both arrays.
// Ctrl+Alt is the two key bits combined, so testing either bit in it succeeds.
const Modifiers kCombinations[4] = {
    {"none", 0}, {"Alt", kMkAltKey}, {"Ctrl", kMkCtrlKey}, {"Ctrl+Alt", kMkAltKey | kMkCtrlKey}};

// Finds the row whose picture is the given key by a plain search. A key without a row gives null,
// which the table test reads as four empty cells, so a key that is missing here is still checked.
const Expected* ByPicture(int32_t picture) {
  for (const Expected& e : Table())
    if (e.picture == picture) return &e;
  return nullptr;
}

// Text for failure messages. A call with arguments {1, 2} reads as its operation number followed
// by (1, 2), one without arguments ends in (), and an empty cell reads as nothing.
std::string Describe(const Cell& cell) {
  if (!cell) return "nothing";
  std::string s = "op " + std::to_string(int(cell->op)) + " (";
  // The separator goes in front of every argument but the first, so a single argument has no
  // comma.
  for (size_t k = 0; k < cell->args.size(); ++k) s += (k ? ", " : "") + std::to_string(cell->args[k]);
  return s + ")";
}

// Equality of two cells: the same operation and the same arguments in the same order and number,
// so {0} and {0, 0} differ.
bool Same(const Cell& a, const Cell& b) {
  // Settles the cases with an empty side before the lines below dereference both: two empty cells
  // are equal, an empty and a filled one are not.
  if (!a || !b) return !a && !b;
  return a->op == b->op && a->args == b->args;
}

// Tries the pure table without a host or a palette. Keys without a row count as much as those with
// one: each of their four combinations must give nothing, so an entry added to the dispatch code
// alone fails here if its key is among those tried.
TEST(DispatchTable, EveryKeyAndModifierCombination) {
  // Keys 130 and 174 sit directly beside the lowest and highest pictures of the table, 131 and
  // 173, where a range check that is off by one would show. The other two are far away and
  // negative.
  std::vector<int32_t> keys = {130, 174, 9999, -1};
  // The upper bound is included, so the last key of the range is tried as well.
  for (int32_t key = mkp::kFirstKey; key <= mkp::kLastKey; ++key) keys.push_back(key);
  for (int32_t key : keys) {
    const Expected* expected = ByPicture(key);
    for (int c = 0; c < 4; ++c) {
      const uint32_t state = kCombinations[c].state;
      // Splits the tracker's state into one value per modifier. For Ctrl+Alt both masks leave a
      // nonzero value, for no modifier both leave zero.
      Cell got = mkp::DispatchEntry(key, state & kMkAltKey, state & kMkCtrlKey);
      Cell want = expected ? expected->cells[c] : None;
      EXPECT_TRUE(Same(got, want)) << "key " << key << " with " << kCombinations[c].name << ": got "
                                   << Describe(got) << ", want " << Describe(want);
    }
  }
}

// The palette as the host shows it after start-up, with every dispatched call recorded.
class PaletteClick : public mktest::HostTest {
 protected:
  void SetUp() override {
    // Attaches the entry point linked into this test program, so the module shares its mkp state
    // with the test. The observer set below and BindingCount depend on that.
    module.Attach(&PluginMain);
    // An assertion, because without a started plugin there is no palette to click; a failure ends
    // the set-up before the observer is installed.
    ASSERT_EQ(module.Start(host), kMkNoErr);
    // The lambda holds a pointer to this fixture and arguments arrive by reference, so the call is
    // copied into the vector. The observer must be removed before the fixture goes away.
    mkp::SetDispatchObserver([this](OpId op, const Args& args) { calls.push_back(Call{op, args}); });
  }
  void TearDown() override {
    // Comes first so that the shutdown below runs without the observer and no later dispatch can
    // reach a destroyed fixture.
    mkp::SetDispatchObserver(nullptr);
    EXPECT_EQ(module.Shutdown(host), kMkNoErr);
    // The palette holds a binding while it is up; after shutdown the count must be back at zero,
    // or the next test would start with a leftover one.
    EXPECT_EQ(mkp::BindingCount(), 0);
  }
  // One click; the calls it made.
  std::vector<Call> Click(int32_t button, uint32_t modifiers) {
    // Empties the record so that the result holds the calls of this click only. Without it the
    // counts compared by the callers would grow from click to click.
    calls.clear();
    EXPECT_TRUE(host.Click(mkp::kPaletteName, button, modifiers)) << "button " << button;
    // The depth must be zero again after every click, also after one that dispatched nothing, so
    // each entry into the application context has to be paired with an exit on every way out of
    // the handler.
    EXPECT_EQ(host.Adm().contextDepth, 0) << "button " << button << " left the application context entered";
    ExpectNoLiveHandles();
    // Returned as a copy, so a later click does not change a result the caller still holds.
    return calls;
  }
  mkh::Module module;
  std::vector<Call> calls;
};

// Sends every table row through the palette with all four combinations, 32 rows and so 128 clicks
// in one session. A click that leaves state behind can therefore disturb the ones after it. It
// checks which call is made, not what the call does to artwork.
TEST_F(PaletteClick, EachBoundButtonRunsTheCallOfItsPicture) {
  for (const Expected& e : Table()) {
    for (int c = 0; c < 4; ++c) {
      std::vector<Call> made = Click(e.button, kCombinations[c].state);
      const Cell& want = e.cells[c];
      // Catches a missing call, a second call, and a call where the cell is empty. It has to be an
      // assertion because made[0] is read below.
      ASSERT_EQ(made.size(), want ? 1u : 0u) << "button " << e.button << " with " << kCombinations[c].name;
      if (want) {
        EXPECT_TRUE(Same(made[0], want)) << "button " << e.button << " with " << kCombinations[c].name
                                         << ": got " << Describe(made[0]) << ", want " << Describe(want);
      }
    }
  }
}

// These four ids exist in the dialog but have no row in the table. They must carry no handler,
// picture or tooltip, and Click still expects the host to find and accept them, so taking them out
// of the dialog would fail here too.
TEST_F(PaletteClick, UnboundTemplateButtonsRunNothing) {
  const mkh::adm::Dialog* palette = host.Adm().DialogByName(mkp::kPaletteName);
  ASSERT_NE(palette, nullptr);
  for (int32_t button : {1005, 1032, 1033, 1034}) {
    const mkh::adm::Item* item = palette->ItemById(button);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->notify, nullptr) << button;
    EXPECT_EQ(item->picture, 0) << button;
    EXPECT_TRUE(item->tooltip.empty()) << button;
    for (const Modifiers& m : kCombinations) EXPECT_TRUE(Click(button, m.state).empty()) << button << " " << m.name;
  }
}

// Shows that the type of the notification decides whether a call is made, and not just the item
// and the modifiers.
TEST_F(PaletteClick, OtherNotificationsGetOnlyTheDefaultHandling) {
  mkh::adm::Dialog* palette = host.Adm().DialogByName(mkp::kPaletteName);
  ASSERT_NE(palette, nullptr);
  mkh::adm::Item* filter = palette->ItemById(1024);
  ASSERT_NE(filter, nullptr);
  // A real click on 1024 with Ctrl dispatches kFilterNodeSelection with {2}. The same item and
  // modifier with a tracking notification must dispatch nothing, and must still leave the context
  // depth at zero.
  host.Adm().Notify(filter, "ADM Notifier Type Tracked", kMkCtrlKey);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(host.Adm().contextDepth, 0);
  ExpectNoLiveHandles();
}

// Checks how the palette looks after start-up without clicking: each bound button is visible, has
// a handler, and shows the same picture in its normal, selected and disabled state.
TEST_F(PaletteClick, ButtonsShowTheirPictureInEveryStateAndTheirTooltip) {
  const mkh::adm::Dialog* palette = host.Adm().DialogByName(mkp::kPaletteName);
  ASSERT_NE(palette, nullptr);
  for (const Expected& e : Table()) {
    const mkh::adm::Item* item = palette->ItemById(e.button);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->visible) << e.button;
    EXPECT_EQ(item->picture, e.picture) << e.button;
    EXPECT_EQ(item->selectedPicture, e.picture) << e.button;
    EXPECT_EQ(item->disabledPicture, e.picture) << e.button;
    EXPECT_NE(item->notify, nullptr) << e.button;
    // Here every tooltip only has to be present; the two texts below sample the conversion, and
    // the next test compares all of them.
    EXPECT_FALSE(item->tooltip.empty()) << e.button;
  }
  // Texts reach the host as UTF-16 with real line breaks.
  EXPECT_EQ(palette->ItemById(1000)->tooltip, u"Преобразовать мэш в набор путей");
  // This text has a blank line and single line breaks, so a backslash and a letter n left
  // unconverted would make it differ.
  EXPECT_EQ(palette->ItemById(1024)->tooltip,
            u"Выделение нодов/вертексов\n\n[] - выделить только ноды\n[Alt] - выделить только вертексы\n"
            u"[Ctrl] - инвертировать выделение");
  ExpectNoLiveHandles();
}

// Every bound button's tooltip as the user reads it, character for
// character, misspellings included, in the order of the button table.
TEST_F(PaletteClick, EveryTooltipReadsAsWritten) {
  // A list of its own, written out instead of taken from the plugin, so a change to a tooltip
  // there needs the same change here.
  const struct {
    int32_t button;
    std::u16string tooltip;
  } tooltips[] = {
      {1000, u"Преобразовать мэш в набор путей"},
      {1001, u"Показать оси и/или угловые ноды мэша\n\n[] - оси и угловые ноды\n[Ctrl] - оси\n[Alt] - угловые ноды"},
      {1002, u"Переместить угловой нод"},
      {1003, u"Преобразовать кноты в вертексы\n\n[] - преобразовать кноты в вертексы\n[Ctrl] - удалить кноты\n[Alt] - удалить кноты с коррекцией направляющих"},
      {1004, u"Преобразовать вертексы в кноты"},
      {1006, u"Сдвиг цветов мэша\n\n[] - в направлении I\n[Alt] - в направлении I'\n[Ctrl] - в направлении J\n[Ctrl]+[Alt] - в направлении J'"},
      {1007, u"Отзеркаливание цветов мэша\n\n[] - в направлении I\n[Ctrl] - в направлении J"},
      {1008, u"Поворот цветов мэша\n\n[] - по относительной часовой\n[Alt] - против относительной часовой"},
      {1009, u"Клонирование цветов на другой мэш\n\n[] - с верхнего на нижний\n[Alt] - с нижнего на верхний\n[Ctrl] - с верхнего на нижний и сменой осей\n[Ctrl]+[Alt] - с нижнего на верхний и сменой осей"},
      {1035, u"АвтоМэш. В разработке :D"},
      {1012, u"Сшить мэши\n\n[] - сместив вертексы друг к другу\n[Ctrl] - добавив дополнительный ряд ячеек\n[Alt] - сместив вертексы друг к другу и перекрутив\n[Ctrl]+[Alt] - добавив дополнительный ряд ячеек и перекрутив"},
      {1013, u"Разрезать мэш на два"},
      {1014, u"Создать одноячеечный мэш на основе пути\n\n[] - мэш серого цвета\n[Ctrl] - мэш серого цвета, путь не удаляется\n[Alt] - цвет мэша берется из пути\n[Ctrl]+[Alt] - цвет мэша берется из пути, путь не удаляется"},
      {1015, u"Создать мэшевую сетку для кисти"},
      {1016, u"Получить мэш из кистевой сетки"},
      {1018, u"Сгладить узлы сетки\n\n[] - все выделенные, кроме угловых нодов\n[Alt] - направляющие вдоль оси I\n[Ctrl] - направляющие вдоль оси J\n[Ctrl]+[Alt] - только выделенные угловые ноды"},
      {1020, u"Направляющие 1/3\n\n[] - действует на все направляющие выделенных нодов и вертексов\n[Alt] - действует только на направляющие между выделенными вертексами и нодами в направлении I\n[Ctrl] - действует только на направляющие между выделенными вертексами и нодами в направлении J\n[Ctrl]+[Alt] - действует только на направляющие между выделенными вертексами и нодами в обоих направлениях"},
      {1021, u"Направляющие 0\n\n[] - действует на все направляющие выделенных нодов и вертексов\n[Alt] - действует только на направляющие между выделенными вертексами и нодами в направлении I\n[Ctrl] - действует только на направляющие между выделенными вертексами и нодами в направлении J\n[Ctrl]+[Alt] - действует только на направляющие между выделенными вертексами и нодами в обоих направлениях"},
      {1022, u"Горизонтальное выравнивание нодов и вертексов\n\n[] - по центру\n[Alt] - по правому краю\n[Ctrl] - по левому краю"},
      {1023, u"Вертикальное выравнивание нодов и вертексов\n\n[] - по центру\n[Alt] - по верхнему краю\n[Ctrl] - по нижнему краю"},
      {1010, u"Распространить цвета\n\n[] - в направлении I\n[Alt] - в направлении I'\n[Ctrl] - в направлении J\n[Ctrl]+[Alt] - в направлении J'"},
      {1025, u"Выделить все вертексы региона"},
      {1026, u"Выделить прериметр региона\n\n[] - весь периметр\n[Alt] - только в направлении I\n[Ctrl] - только в направлении J"},
      {1030, u"Соединить мэши сместив вертексы друг к другу\n\n[] - без перекручивания\n[Alt] - с перекручиванием\n[Ctrl] - используя вторую пару сторон без перекручивания\n[Ctrl]+[Alt] - используя вторую пару сторон с перекручиванием"},
      {1031, u"Соединить мэши добавив дополнительный ряд ячеек\n\n[] - без перекручивания\n[Alt] - с перекручиванием\n[Ctrl] - используя вторую пару сторон без перекручивания\n[Ctrl]+[Alt] - используя вторую пару сторон с перекручиванием"},
      {1011, u"Заполнить ноды выделенным паттерном\n\n[] - заполнить все ноды мэша\n[Alt] - только в направлении I\n[Ctrl] - только в направлении J"},
      {1027, u"Выделить все вертексы в выделенных рядах/столбцах\n\n[] - рядах(I) и столбцах(J)\n[Alt] - только рядах(I)\n[Ctrl] - только столбцах(I)"},
      {1028, u"Сдвиг выделения\n\n[] - в направлении I\n[Alt] - в направлении I'\n[Ctrl] - в направлении J\n[Ctrl]+[Alt] - в направлении J'"},
      {1029, u"Выровнять последовательные сегменты вдоль кривой\n\n[] - в прямом порядке с выравниванием направляющих\n[Alt] - в обратном порядке с выравниванием направляющих\n[Ctrl] - в прямом порядке без выравнивания направляющих\n[Ctrl]+[Alt] - в обратном порядке без выравнивания направляющих"},
      {1017, u"Захват цветов с внедренного растрового объекта"},
      {1019, u"Направляющие 90 град\n\n[] - воздействовать на все направляющие\n[Alt] - не воздействовать на направляющие I\n[Ctrl] - не воздействовать на направляющие J"},
      {1024, u"Выделение нодов/вертексов\n\n[] - выделить только ноды\n[Alt] - выделить только вертексы\n[Ctrl] - инвертировать выделение"},
  };
  const mkh::adm::Dialog* palette = host.Adm().DialogByName(mkp::kPaletteName);
  ASSERT_NE(palette, nullptr);
  // Checked before the loop because Table() is indexed with the row numbers of this list; a
  // shorter table would be read past its end.
  ASSERT_EQ(std::size(tooltips), Table().size());
  for (size_t row = 0; row < std::size(tooltips); ++row) {
    // Ties the two lists together by position, so a button that is missing, doubled or out of
    // order in one of them is reported with its row.
    EXPECT_EQ(tooltips[row].button, Table()[row].button) << "row " << row;
    const mkh::adm::Item* item = palette->ItemById(tooltips[row].button);
    ASSERT_NE(item, nullptr) << tooltips[row].button;
    EXPECT_EQ(item->tooltip, tooltips[row].tooltip) << "button " << tooltips[row].button;
  }
  ExpectNoLiveHandles();
}

}  // namespace
