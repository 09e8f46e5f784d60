// The menu item that shows and hides the palette, and the notifier that
// creates the palette once the host application has started.
#include <cstring>

#include "frame/frame.h"
#include "entry/ui.h"
#include "palette/palette.h"

namespace mkp {

namespace {

// The item text as the menu suite takes it: one length byte, then the characters.
struct LengthPrefixed {
  unsigned char bytes[64];
  explicit LengthPrefixed(const char* text) {
    size_t n = std::strlen(text);
    if (n > sizeof bytes - 1) n = sizeof bytes - 1;
    bytes[0] = static_cast<unsigned char>(n);
    std::memcpy(bytes + 1, text, n);
  }
};

MkBool PaletteVisible() {
  PluginGlobals* globals = Globals();
  return globals && gSuites.dialog->DialogIsVisible(globals->palette) ? 1 : 0;
}

}  // namespace

MkErr AddPluginMenuItem(const MkMessageData& message) {
  const LengthPrefixed text(kMenuKey);
  const MkMenuItemData data = {kMenuGroup, text.bytes};
  return gSuites.menu->MenuAddItem(message.self, kMenuKey, &data, kMkMenuWantsUpdate, &Globals()->menuItem);
}

MkErr AddStartupNotifier(const MkMessageData& message) {
  return gSuites.appNotifier->NotifierAdd(message.self, kNotifierName, kMkApplicationStartedNotifier,
                                          &Globals()->notifier);
}

MkErr OnMenuGo(const MkMenuMessage& message) {
  PluginGlobals* globals = Globals();
  if (!globals || message.menuItem != globals->menuItem) return kMkNoErr;
  gSuites.dialog->DialogShow(globals->palette, !PaletteVisible());
  return kMkNoErr;
}

MkErr OnMenuUpdate(const MkMenuMessage& message) {
  gSuites.menu->MenuCheckItem(static_cast<MkMenuItemRef>(message.menuItem), PaletteVisible());
  return kMkNoErr;
}

MkErr OnNotify(const MkNotifierMessage& message) {
  PluginGlobals* globals = Globals();
  if (globals && message.notifier == globals->notifier) CreatePalette(message.d);
  return kMkNoErr;
}

}  // namespace mkp
