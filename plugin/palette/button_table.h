// The palette's bound buttons, one row each: everything a button is.
//
// A row holds the button's id in the palette template, the id of its picture,
// its tooltip and the four calls a click makes, by the keys held: plain, Alt,
// Ctrl, Alt+Ctrl. The picture id, not the button id, is what a click
// dispatches on. Every count and list of the palette (the tooltip and
// picture resources, the dispatch, the drawings, which are checked against
// this table when the plug-in is compiled) comes from here: a new button is
// its operation, one row here and its drawing.
//
// The template's buttons 1005, 1032, 1033 and 1034 have no row: they stay
// bare and a click on them runs nothing. Tooltips are shown as they are
// ("\n" breaks a line), misspellings included.
#pragma once

#include <cstdint>
#include <iterator>

#include "mk_sdk.h"
#include "ops/handles/align_points.h"
#include "ops/handles/apply_handle_preset.h"
#include "palette/calls.h"

namespace mkp {

// An aggregate filled by position, so reordering the members means changing each row below. The
// rows are read while compiling, by the checks at the end of this header and by the tooltip copy
// in button_table.cpp, so a new member has to stay usable in a constant expression.
struct ButtonRow {
  // Looked up in the dialog by SetUpButtons, and matched again by PictureForButton against the id
  // of the clicked item.
  int32_t buttonId;
  // Does two jobs: SetUpButtons sets it for the normal, selected and disabled states alike, and
  // AnswerClick hands it to RunDispatchEntry. Changing it changes both the picture and the key the
  // click is dispatched by.
  int32_t pictureId;
  // TotalUnits and ToUnits walk the text to its zero without a null test and add one unit for the
  // terminator: a text of 10 units takes 11 in their shared array.
  const char16_t* tooltip;
  // The slot is told by position, and some tooltips list Ctrl before Alt, so place a call by its
  // key and not by the order of the text. The tooltip of button 1001 names Ctrl (axes) first and
  // Alt (corner nodes) second, yet ShowMarkers{1}, the value of kCornersOnly, stands in the second
  // slot, Alt, and ShowMarkers{2}, the value of kAxesOnly, in the third, Ctrl.
  Variants variants;  // plain, Alt, Ctrl, Alt+Ctrl
};

// The order of the rows is free: it does not follow the ids (1035 stands between 1009 and 1012),
// and SetUpButtons and Tooltip share the row's index, so both move with it. Each row fills all
// four slots: kNothing stands where a key combination has no call, as for Alt+Ctrl on button 1000,
// while a repeated call makes the keys change nothing, as on button 1002. Arguments take the form
// each operation expects: Stitch gets kMkAltKey or kMkCtrlKey where Join gets 1.
inline constexpr ButtonRow kButtonTable[] = {
    {1000, 131,
     u"Преобразовать мэш в набор путей",
     {Do(OpId::kMeshToLinePaths),
      Do(OpId::kMeshToSegmentPaths),
      Do(OpId::kMeshToPointMarkers),
      kNothing}},
    {1001, 146,
     u"Показать оси и/или угловые ноды мэша\n\n[] - оси и угловые ноды\n[Ctrl] - оси\n[Alt] - угловые ноды",
     {Do(call::ShowMarkers{0}),
      Do(call::ShowMarkers{1}),
      Do(call::ShowMarkers{2}),
      Do(call::ShowMarkers{0})}},
    {1002, 147,
     u"Переместить угловой нод",
     {Do(OpId::kMoveCornerNode),
      Do(OpId::kMoveCornerNode),
      Do(OpId::kMoveCornerNode),
      Do(OpId::kMoveCornerNode)}},
    {1003, 132,
     u"Преобразовать кноты в вертексы\n\n[] - преобразовать кноты в вертексы\n[Ctrl] - удалить кноты\n[Alt] - удалить кноты с коррекцией направляющих",
     {Do(OpId::kKnotsToVertices),
      Do(OpId::kDeleteKnotsKeepHandles),
      Do(OpId::kDeleteKnots),
      kNothing}},
    {1004, 145,
     u"Преобразовать вертексы в кноты",
     {Do(OpId::kVerticesToKnots),
      Do(OpId::kVerticesToKnots),
      Do(OpId::kVerticesToKnots),
      Do(OpId::kVerticesToKnots)}},
    {1006, 135,
     u"Сдвиг цветов мэша\n\n[] - в направлении I\n[Alt] - в направлении I'\n[Ctrl] - в направлении J\n[Ctrl]+[Alt] - в направлении J'",
     {Do(call::ShiftColours{1, 0}),
      Do(call::ShiftColours{-1, 0}),
      Do(call::ShiftColours{0, 1}),
      Do(call::ShiftColours{0, -1})}},
    {1007, 136,
     u"Отзеркаливание цветов мэша\n\n[] - в направлении I\n[Ctrl] - в направлении J",
     {Do(call::MirrorColours{1}),
      kNothing,
      Do(call::MirrorColours{0}),
      kNothing}},
    {1008, 140,
     u"Поворот цветов мэша\n\n[] - по относительной часовой\n[Alt] - против относительной часовой",
     {Do(call::RotateColours{1}),
      Do(call::RotateColours{0}),
      kNothing,
      kNothing}},
    {1009, 137,
     u"Клонирование цветов на другой мэш\n\n[] - с верхнего на нижний\n[Alt] - с нижнего на верхний\n[Ctrl] - с верхнего на нижний и сменой осей\n[Ctrl]+[Alt] - с нижнего на верхний и сменой осей",
     {Do(call::CloneColours{0, 0}),
      Do(call::CloneColours{1, 0}),
      Do(call::CloneColours{0, 1}),
      Do(call::CloneColours{1, 1})}},
    {1035, 142,
     u"АвтоМэш. В разработке :D",
     {Do(OpId::kAutoMesh),
      Do(OpId::kAutoMesh),
      Do(OpId::kAutoMesh),
      Do(OpId::kAutoMesh)}},
    {1012, 138,
     u"Сшить мэши\n\n[] - сместив вертексы друг к другу\n[Ctrl] - добавив дополнительный ряд ячеек\n[Alt] - сместив вертексы друг к другу и перекрутив\n[Ctrl]+[Alt] - добавив дополнительный ряд ячеек и перекрутив",
     {Do(call::Stitch{0, 0}),
      Do(call::Stitch{kMkAltKey, 0}),
      Do(call::Stitch{0, kMkCtrlKey}),
      Do(call::Stitch{kMkAltKey, kMkCtrlKey})}},
    {1013, 139,
     u"Разрезать мэш на два",
     {Do(call::Cut{0}),
      Do(call::Cut{kMkAltKey}),
      Do(call::Cut{0}),
      Do(call::Cut{kMkAltKey})}},
    {1014, 141,
     u"Создать одноячеечный мэш на основе пути\n\n[] - мэш серого цвета\n[Ctrl] - мэш серого цвета, путь не удаляется\n[Alt] - цвет мэша берется из пути\n[Ctrl]+[Alt] - цвет мэша берется из пути, путь не удаляется",
     {Do(call::CellFromPath{0, 0}),
      Do(call::CellFromPath{0, kMkAltKey}),
      Do(call::CellFromPath{kMkCtrlKey, 0}),
      Do(call::CellFromPath{kMkCtrlKey, kMkAltKey})}},
    {1015, 144,
     u"Создать мэшевую сетку для кисти",
     {Do(call::CreateBrushGrid{0}),
      Do(call::CreateBrushGrid{kMkAltKey}),
      Do(call::CreateBrushGrid{0}),
      Do(call::CreateBrushGrid{kMkAltKey})}},
    {1016, 143,
     u"Получить мэш из кистевой сетки",
     {Do(call::MeshFromBrushGrid{0}),
      Do(call::MeshFromBrushGrid{kMkAltKey}),
      Do(call::BrushGridPathLookup{0}),
      Do(call::BrushGridPathLookup{kMkAltKey})}},
    {1018, 148,
     u"Сгладить узлы сетки\n\n[] - все выделенные, кроме угловых нодов\n[Alt] - направляющие вдоль оси I\n[Ctrl] - направляющие вдоль оси J\n[Ctrl]+[Alt] - только выделенные угловые ноды",
     {Do(call::SmoothNodes{1, 1, 0}),
      Do(call::SmoothNodes{1, 0, 0}),
      Do(call::SmoothNodes{0, 1, 0}),
      Do(call::SmoothNodes{0, 0, 1})}},
    {1020, 149,
     u"Направляющие 1/3\n\n[] - действует на все направляющие выделенных нодов и вертексов\n[Alt] - действует только на направляющие между выделенными вертексами и нодами в направлении I\n[Ctrl] - действует только на направляющие между выделенными вертексами и нодами в направлении J\n[Ctrl]+[Alt] - действует только на направляющие между выделенными вертексами и нодами в обоих направлениях",
     {Do(call::HandlePreset{kHandlesThird, 0, 0, 0}),
      Do(call::HandlePreset{kHandlesThird, 1, 1, 0}),
      Do(call::HandlePreset{kHandlesThird, 1, 0, 1}),
      Do(call::HandlePreset{kHandlesThird, 1, 1, 1})}},
    {1021, 151,
     u"Направляющие 0\n\n[] - действует на все направляющие выделенных нодов и вертексов\n[Alt] - действует только на направляющие между выделенными вертексами и нодами в направлении I\n[Ctrl] - действует только на направляющие между выделенными вертексами и нодами в направлении J\n[Ctrl]+[Alt] - действует только на направляющие между выделенными вертексами и нодами в обоих направлениях",
     {Do(call::HandlePreset{kHandlesZero, 0, 0, 0}),
      Do(call::HandlePreset{kHandlesZero, 1, 1, 0}),
      Do(call::HandlePreset{kHandlesZero, 1, 0, 1}),
      Do(call::HandlePreset{kHandlesZero, 1, 1, 1})}},
    {1022, 152,
     u"Горизонтальное выравнивание нодов и вертексов\n\n[] - по центру\n[Alt] - по правому краю\n[Ctrl] - по левому краю",
     {Do(call::AlignPoints{kAlignY, 0}),
      Do(call::AlignPoints{kAlignY, 1}),
      Do(call::AlignPoints{kAlignY, 2}),
      kNothing}},
    {1023, 150,
     u"Вертикальное выравнивание нодов и вертексов\n\n[] - по центру\n[Alt] - по верхнему краю\n[Ctrl] - по нижнему краю",
     {Do(call::AlignPoints{kAlignX, 0}),
      Do(call::AlignPoints{kAlignX, 1}),
      Do(call::AlignPoints{kAlignX, 2}),
      kNothing}},
    {1010, 153,
     u"Распространить цвета\n\n[] - в направлении I\n[Alt] - в направлении I'\n[Ctrl] - в направлении J\n[Ctrl]+[Alt] - в направлении J'",
     {Do(call::PropagateColours{1, 0}),
      Do(call::PropagateColours{-1, 0}),
      Do(call::PropagateColours{0, 1}),
      Do(call::PropagateColours{0, -1})}},
    {1025, 155,
     u"Выделить все вертексы региона",
     {Do(call::SelectRegion{0}),
      Do(call::SelectRegion{0}),
      Do(call::SelectRegion{0}),
      Do(call::SelectRegion{0})}},
    {1026, 156,
     u"Выделить прериметр региона\n\n[] - весь периметр\n[Alt] - только в направлении I\n[Ctrl] - только в направлении J",
     {Do(call::SelectPerimeter{1, 1, 0}),
      Do(call::SelectPerimeter{1, 0, 0}),
      Do(call::SelectPerimeter{0, 1, 0}),
      Do(call::SelectPerimeter{1, 1, 0})}},
    {1030, 163,
     u"Соединить мэши сместив вертексы друг к другу\n\n[] - без перекручивания\n[Alt] - с перекручиванием\n[Ctrl] - используя вторую пару сторон без перекручивания\n[Ctrl]+[Alt] - используя вторую пару сторон с перекручиванием",
     {Do(call::Join{0, 0, 0}),
      Do(call::Join{1, 0, 0}),
      Do(call::Join{0, 1, 0}),
      Do(call::Join{1, 1, 0})}},
    {1031, 164,
     u"Соединить мэши добавив дополнительный ряд ячеек\n\n[] - без перекручивания\n[Alt] - с перекручиванием\n[Ctrl] - используя вторую пару сторон без перекручивания\n[Ctrl]+[Alt] - используя вторую пару сторон с перекручиванием",
     {Do(call::Join{0, 0, 1}),
      Do(call::Join{1, 0, 1}),
      Do(call::Join{0, 1, 1}),
      Do(call::Join{1, 1, 1})}},
    {1011, 154,
     u"Заполнить ноды выделенным паттерном\n\n[] - заполнить все ноды мэша\n[Alt] - только в направлении I\n[Ctrl] - только в направлении J",
     {Do(call::FillWithPattern{0, 0}),
      Do(call::FillWithPattern{1, 0}),
      Do(call::FillWithPattern{0, 1}),
      Do(call::FillWithPattern{0, 0})}},
    {1027, 157,
     u"Выделить все вертексы в выделенных рядах/столбцах\n\n[] - рядах(I) и столбцах(J)\n[Alt] - только рядах(I)\n[Ctrl] - только столбцах(I)",
     {Do(call::SelectRowsColumns{1, 1, 0}),
      Do(call::SelectRowsColumns{1, 0, 0}),
      Do(call::SelectRowsColumns{0, 1, 0}),
      Do(call::SelectRowsColumns{1, 1, 0})}},
    {1028, 166,
     u"Сдвиг выделения\n\n[] - в направлении I\n[Alt] - в направлении I'\n[Ctrl] - в направлении J\n[Ctrl]+[Alt] - в направлении J'",
     {Do(call::ShiftSelection{1, 0}),
      Do(call::ShiftSelection{-1, 0}),
      Do(call::ShiftSelection{0, 1}),
      Do(call::ShiftSelection{0, -1})}},
    {1029, 170,
     u"Выровнять последовательные сегменты вдоль кривой\n\n[] - в прямом порядке с выравниванием направляющих\n[Alt] - в обратном порядке с выравниванием направляющих\n[Ctrl] - в прямом порядке без выравнивания направляющих\n[Ctrl]+[Alt] - в обратном порядке без выравнивания направляющих",
     {Do(call::AlignAlongPath{0, 1}),
      Do(call::AlignAlongPath{1, 1}),
      Do(call::AlignAlongPath{0, 0}),
      Do(call::AlignAlongPath{1, 0})}},
    {1017, 169,
     u"Захват цветов с внедренного растрового объекта",
     {Do(OpId::kCaptureRasterColours),
      Do(OpId::kCaptureRasterColours),
      Do(OpId::kCaptureRasterColours),
      Do(OpId::kCaptureRasterColours)}},
    {1019, 172,
     u"Направляющие 90 град\n\n[] - воздействовать на все направляющие\n[Alt] - не воздействовать на направляющие I\n[Ctrl] - не воздействовать на направляющие J",
     {Do(call::RightAngleHandles{1, 1}),
      Do(call::RightAngleHandles{1, 0}),
      Do(call::RightAngleHandles{0, 1}),
      kNothing}},
    {1024, 173,
     u"Выделение нодов/вертексов\n\n[] - выделить только ноды\n[Alt] - выделить только вертексы\n[Ctrl] - инвертировать выделение",
     {Do(call::FilterSelection{0}),
      Do(call::FilterSelection{1}),
      Do(call::FilterSelection{2}),
      kNothing}},
};

// Deduced from the table, so a new row needs no count changed; it also sizes the array of tooltip
// starts in button_table.cpp. The cast gives the signed type that the row loops and Tooltip use.
// The rows cover the ids 1000 to 1035 except the four bare buttons: 36 - 4 = 32.
constexpr int kButtonCount = int(std::size(kButtonTable));

// The tooltip of row k as the host takes it: zero-terminated UTF-16.
const MkUnicode* Tooltip(int row);

// The dispatch key of an unbound button: outside every operation's range.
constexpr int32_t kNoPicture = 9999;
// The picture id of the first row holding buttonId, else kNoPicture.
int32_t PictureForButton(int32_t buttonId);

// The range of the table's picture ids.
constexpr int32_t SmallestPictureId() {
  // Seeded with the first row and not with 0, which would stay the smallest because the ids lie
  // above it. The first row has 131 and no later one goes below, so the result is 131.
  int32_t id = kButtonTable[0].pictureId;
  for (const ButtonRow& row : kButtonTable) id = row.pictureId < id ? row.pictureId : id;
  return id;
}
// The same scan upwards: from 131 the value rises to 146 and 147, stays there at 132, and ends at
// 173 with the last row. The range 131 to 173 holds 43 numbers for 32 rows, so an id inside it,
// such as 133, may belong to no row.
constexpr int32_t LargestPictureId() {
  int32_t id = kButtonTable[0].pictureId;
  for (const ButtonRow& row : kButtonTable) id = row.pictureId > id ? row.pictureId : id;
  return id;
}

namespace button_table_checks {

// No two rows share a button or a picture, and no picture id is the unbound key.
constexpr bool IdsAreDistinct() {
  // Compares each pair once, 32 * 31 / 2 = 496 pairs when there is no clash. With a shared button
  // id, SetUpButtons would finish with the later row while PictureForButton stops at the earlier
  // one, so the picture shown and the operation run would come from different rows. A shared
  // picture id would give two buttons one dispatch key.
  for (int a = 0; a < kButtonCount; ++a) {
    // Tested in the outer loop so that the last row is covered too, for which the inner loop has
    // no turn. A row with 9999 would look to the dispatch just like a button without a row.
    if (kButtonTable[a].pictureId == kNoPicture) return false;
    // Starting at a + 1 keeps a row from being compared with itself, which would count as a clash.
    for (int b = a + 1; b < kButtonCount; ++b)
      if (kButtonTable[a].buttonId == kButtonTable[b].buttonId ||
          kButtonTable[a].pictureId == kButtonTable[b].pictureId)
        return false;
  }
  return true;
}
static_assert(IdsAreDistinct(), "two rows of the button table share a button or a picture id");

constexpr bool EveryRowHasATooltip() {
  // The null test has to come first, because the second test reads through the pointer. Only the
  // first unit is looked at: an empty literal fails, its first unit being the terminating zero,
  // while a text of blanks passes.
  for (const ButtonRow& row : kButtonTable)
    if (!row.tooltip || !row.tooltip[0]) return false;
  return true;
}
// The loops in button_table.cpp that read the texts rely on this for non-null pointers; a row that
// breaks it stops the compilation.
static_assert(EveryRowHasATooltip(), "a row of the button table has no tooltip");

}  // namespace button_table_checks

}  // namespace mkp
