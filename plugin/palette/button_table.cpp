// The button table's tooltips in the host's form.
#include "palette/button_table.h"

#include <cstddef>

namespace mkp {

namespace {

// The host takes its own 16-bit code units: the rows' texts are copied into
// one array of them, each followed by its terminating zero, when the
// plug-in is compiled.
constexpr size_t TotalUnits() {
  size_t n = 0;
  for (const ButtonRow& row : kButtonTable) {
    for (const char16_t* c = row.tooltip; *c; ++c) ++n;
    ++n;
  }
  return n;
}

struct TooltipUnits {
  MkUnicode units[TotalUnits()];
  size_t start[kButtonCount];
};

constexpr TooltipUnits ToUnits() {
  TooltipUnits all{};
  size_t k = 0;
  for (int row = 0; row < kButtonCount; ++row) {
    all.start[row] = k;
    for (const char16_t* c = kButtonTable[row].tooltip; *c; ++c) all.units[k++] = MkUnicode(*c);
    all.units[k++] = 0;
  }
  return all;
}

constexpr TooltipUnits kTooltipUnits = ToUnits();

}  // namespace

const MkUnicode* Tooltip(int row) { return &kTooltipUnits.units[kTooltipUnits.start[row]]; }

int32_t PictureForButton(int32_t buttonId) {
  for (const ButtonRow& row : kButtonTable)
    if (row.buttonId == buttonId) return row.pictureId;
  return kNoPicture;
}

}  // namespace mkp
