// The palette's life: created by the application-started notification,
// initialised by the host while it makes the dialog, destroyed at shut-down.
//
// The docking state lives in the host's preferences under the palette's name:
// the group and position code are read when the palette is made (with the
// defaults below when nothing is stored) and all five keys are written, in a
// fixed order, when it is destroyed.
#include "palette/palette.h"

#include "frame/boundary.h"
#include "frame/frame.h"
#include "palette/buttons.h"
#include "palette/context.h"

namespace mkp {

namespace {

// The docking state is kept under the palette's name.
constexpr const char* kSection = kPaletteName;
// The default location is a rectangle of this size against the bottom-right
// corner of the layout area, lifted by kLocationLift; nothing moves the palette to it.
constexpr int32_t kLocationWidth = 244, kLocationHeight = 110, kLocationLift = 6;

constexpr int32_t kGroupNameSize = 256;

struct Docking {
  char group[kGroupNameSize];
  int32_t code;
};

Docking ReadDocking() {
  Docking docking{};
  gSuites.lib->LibCopyText(docking.group, kDefaultDockGroup, kGroupNameSize);
  gSuites.preference->PrefGetText(kSection, kDockGroupKey, docking.group, kGroupNameSize);
  docking.code = kDefaultDockCode;
  gSuites.preference->PrefGetInteger(kSection, kDockCodeKey, &docking.code);
  return docking;
}

// The stored location, worked out and not applied: the palette keeps the
// place the host gives it.
MkADMRect ReadLocation(MkDialogRef dialog) {
  MkADMRect bounds{}, area{};
  gSuites.dialog->DialogGetBounds(dialog, &bounds);
  gSuites.admBasic->BasicGetLayoutBounds(&area);
  MkIntPoint at = {area.right - (bounds.right - bounds.left), area.bottom - (bounds.bottom - bounds.top)};
  gSuites.preference->PrefGetPoint(kSection, kLocationKey, &at);
  const int32_t top = at.v - kLocationLift;
  return {at.h, top, at.h + kLocationWidth, top + kLocationHeight};
}

void WriteDocking(MkDialogRef dialog) {
  char group[kGroupNameSize] = {};
  int32_t code = 0;
  gSuites.dialogGroup->DialogGroupGetInfo(dialog, group, kGroupNameSize, &code);
  MkADMRect bounds{};
  gSuites.dialog->DialogGetBounds(dialog, &bounds);
  const MkBool visible = gSuites.dialog->DialogIsVisible(dialog);
  const MkPreferenceSuite& prefs = *gSuites.preference;
  prefs.PrefSetInteger(kSection, kDockCodeKey, code);
  prefs.PrefSetText(kSection, kDockGroupKey, group);
  prefs.PrefSetPoint(kSection, kLocationKey, {bounds.left, bounds.top});
  prefs.PrefSetPoint(kSection, kSizeKey, {bounds.right - bounds.left, bounds.bottom - bounds.top});
  prefs.PrefSetBoolean(kSection, kVisibleKey, visible);
}

}  // namespace

MkErr CreatePalette(const MkMessageData& message) {
  PluginGlobals* globals = Globals();
  if (!globals || globals->palette) return kMkNoErr;
  // The palette's own hold on the binding is taken with this basic suite.
  globals->basicSuite = message.basic;
  MkDialogRef dialog = nullptr;
  gSuites.dialog->DialogCreate(message.self, kPaletteName, kPaletteTemplate, kPaletteStyle, OnPaletteInit, nullptr,
                               0, &dialog);
  globals->palette = dialog;
  return kMkNoErr;
}

MkErr OnPaletteInit(MkDialogRef dialog) {
  return Guarded([&] {
    if (!Globals()) return kMkBadHandleErr;
    PluginGlobals& globals = *Globals();
    MkPluginRef plugin = nullptr;
    gSuites.dialog->DialogGetPlugin(dialog, &plugin);
    ScopedContext context(plugin);
    gSuites.access->AccessAcquirePlugin(plugin, &globals.pluginAccess);
    BindSuites(globals.basicSuite);
    gSuites.dialog->DialogSetDestroyProc(dialog, OnPaletteDestroy);
    SetUpButtons(dialog);
    const Docking docking = ReadDocking();
    ReadLocation(dialog);
    gSuites.dialogGroup->DialogGroupSetInfo(dialog, docking.group, docking.code);
    return kMkNoErr;
  });
}

void OnPaletteDestroy(MkDialogRef dialog) {
  Guarded([&] {
    if (!Globals()) return kMkBadHandleErr;
    PluginGlobals& globals = *Globals();
    WriteDocking(dialog);
    globals.palette = nullptr;
    gSuites.access->AccessReleasePlugin(globals.pluginAccess);
    globals.pluginAccess = nullptr;
    UnbindSuites(globals.basicSuite);
    return kMkNoErr;
  });
}

}  // namespace mkp
