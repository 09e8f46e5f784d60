#include "palette/palette.h"

#include "frame/boundary.h"
#include "frame/frame.h"
#include "palette/buttons.h"
#include "palette/context.h"

namespace mkp {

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
    return kMkNoErr;
  });
}

void OnPaletteDestroy(MkDialogRef) {
  Guarded([&] {
    if (!Globals()) return kMkBadHandleErr;
    PluginGlobals& globals = *Globals();
    globals.palette = nullptr;
    gSuites.access->AccessReleasePlugin(globals.pluginAccess);
    globals.pluginAccess = nullptr;
    UnbindSuites(globals.basicSuite);
    return kMkNoErr;
  });
}

}  // namespace mkp
