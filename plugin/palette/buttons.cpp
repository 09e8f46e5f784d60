/*
 * Dresses each bound palette button from its table row and answers its clicks. SetUpButtons
 * installs OnButtonNotify on the items; when the host calls it, AnswerClick turns the item's id
 * into a picture id and passes it with the held keys to RunDispatchEntry.
 */
#include "palette/buttons.h"

#include "frame/boundary.h"
#include "palette/button_table.h"
#include "palette/context.h"
#include "palette/dispatch.h"

namespace mkp {

void SetUpButtons(MkDialogRef dialog) {
  const MkADMItemSuite& items = *gSuites.item;
  for (int row = 0; row < kButtonCount; ++row) {
    const ButtonRow& button = kButtonTable[row];
    MkItemRef item = nullptr;
    gSuites.dialog->DialogGetItem(dialog, button.buttonId, &item);
    items.ItemShow(item, 1);
    items.ItemSetPicture(item, button.pictureId, nullptr);
    items.ItemSetSelectedPicture(item, button.pictureId, nullptr);
    items.ItemSetDisabledPicture(item, button.pictureId, nullptr);
    items.ItemSetNotifyProc(item, OnButtonNotify);
    items.ItemSetTooltip(item, Tooltip(row));
  }
}

namespace {

// The modifier state of the current event masked with one key's bit.
uint32_t ModifierFlag(uint32_t mask) {
  uint32_t modifiers = 0;
  gSuites.tracker->TrackerGetModifiers(nullptr, &modifiers);
  return modifiers & mask;
}

void AnswerClick(MkItemRef item, MkNotifierRef notifier) {
  MkDialogRef dialog = nullptr;
  gSuites.item->ItemGetDialog(item, &dialog);
  MkPluginRef plugin = nullptr;
  gSuites.dialog->DialogGetPlugin(dialog, &plugin);
  // Needs the plug-in found through the dialog above, and lives to the end of the function, so the
  // dispatched operation runs within it.
  ScopedContext context(plugin);

  // Runs for each notification; only a user change goes on to the dispatch.
  gSuites.item->ItemDefaultNotify(item, notifier);
  if (!gSuites.notifier->NotifierIsType(notifier, kMkUserChangedNotifier)) return;
  uint32_t alt = ModifierFlag(kMkAltKey);
  uint32_t ctrl = ModifierFlag(kMkCtrlKey);
  int32_t id = 0;
  gSuites.item->ItemGetId(item, &id);
  // An id without a row arrives as kNoPicture; alt and ctrl are masked bits, not 0 or 1.
  RunDispatchEntry(PictureForButton(id), alt, ctrl);
}

}  // namespace

void OnButtonNotify(MkItemRef item, MkNotifierRef notifier) {
  Guarded([&] {
    AnswerClick(item, notifier);
    return kMkNoErr;
  });
}

}  // namespace mkp
