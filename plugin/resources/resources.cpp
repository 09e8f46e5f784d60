// The table of every resource of the module, made once on first use.
#include "resources/resources.h"

#include <cstring>
#include <vector>

#include "frame/boundary.h"
#include "palette/button_table.h"

namespace mkp {

namespace {

// The length in bytes without the closing zero: a text of two units gives n = 2 and 4 bytes, an
// empty one 0. text must not be null.
int32_t Utf16Bytes(const MkUnicode* text) {
  int32_t n = 0;
  while (text[n]) ++n;
  return 2 * n;
}

// Rows hold addresses, so what they point at has to outlive the table. The about dialog and the
// first string share the id 16050 and differ by type.
std::vector<MkResource> BuildTable() {
  std::vector<MkResource> table;
  table.push_back({kMkPropertyListResource, kMkPropertyListId, kPropertyList, kPropertyListSize});
  table.push_back({kMkDialogResource, 16050, &AboutTemplate(), int32_t(sizeof(MkDialogTemplate))});
  table.push_back({kMkDialogResource, 16051, &ErrorTemplate(), int32_t(sizeof(MkDialogTemplate))});
  table.push_back({kMkDialogResource, 16107, &PaletteTemplate(), int32_t(sizeof(MkDialogTemplate))});
  for (int k = 0; k < kStringCount; ++k)
    table.push_back({kMkStringResource, kStringListFirst + k, kStrings[k], int32_t(std::strlen(kStrings[k]))});
  for (int row = 0; row < kButtonCount; ++row)
    table.push_back({kMkTooltipResource, kButtonTable[row].buttonId, Tooltip(row), Utf16Bytes(Tooltip(row))});
  // Pictures are drawn when the host first asks for one (see mk_resources.h).
  static const MkPictureSource kSource = {DrawPicture};
  table.push_back({kMkPictureSourceResource, 0, &kSource, int32_t(sizeof kSource)});
  // PictureStorage gives the address without drawing, so building the table paints nothing.
  for (int k = 0; k < kPictureCount; ++k)
    table.push_back({kMkPictureResource, kPictureIds[k], PictureStorage(k), kPictureBytes});
  return table;
}

}  // namespace

}  // namespace mkp

extern "C" __attribute__((visibility("default"))) const MkResourceTable* MkPluginResources(void) {
  try {
    // The vector comes first because the table keeps its data pointer; being const, it never
    // reallocates.
    static const std::vector<MkResource> resources = mkp::BuildTable();
    static const MkResourceTable table = {int32_t(resources.size()), resources.data()};
    return &table;
  } catch (...) {
    // Exceptions must not cross the C interface. A failed initialisation leaves the static unset,
    // so the next call builds again.
    return nullptr;
  }
}
