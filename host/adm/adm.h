// The dialog manager stand-in of the workbench host: dialogs and their items,
// notifiers, the tracker's modifier state, the application context, and the
// memory blocks and access references the plug-in takes from the host.
//
// Invariants:
// - Every dialog, item, notifier and access reference handed out is in the
//   matching live set until it is destroyed; a reference that is not in the
//   set is refused (never dereferenced), so stale references cannot crash.
// - An item belongs to exactly one dialog and dies with it.
// - modifiers is the modifier state of the event being delivered (0 outside
//   a click); contextDepth counts ContextPush calls not yet popped.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "menus.h"
#include "prefs.h"
#include "mk_sdk.h"

namespace mkh {
namespace adm {

// A dialog's items come from its template among the plug-in's resources
// (adm/resources.h); the push button with this id is the OK button.
constexpr int32_t kOkItem = 1;

enum class ItemKind { kPushButton, kPicturePushButton, kStaticText };

struct Dialog;

struct Item {
  int32_t id = 0;
  ItemKind kind = ItemKind::kPushButton;
  int32_t picture = 0, selectedPicture = 0, disabledPicture = 0;
  MkItemNotifyProc notify = nullptr;
  std::u16string tooltip;
  std::string text;
  bool visible = true;
  MkADMRect bounds{};
  Dialog* dialog = nullptr;
};

struct Dialog {
  std::string name;
  std::string title;  // the template's title; empty without a template
  int32_t templateId = 0;
  int32_t style = 0;
  std::vector<std::unique_ptr<Item>> items;  // in template order
  void* userData = nullptr;
  MkDialogDestroyProc destroy = nullptr;
  bool visible = true;
  MkADMRect bounds{};
  MkPluginRef plugin = nullptr;
  std::string groupName;
  int32_t groupPosition = 0;
  bool modal = false;
  bool ended = false;  // a modal run was ended (OK pressed)
  int32_t result = 0;  // the item that ended it
  bool destroying = false;

  Item* ItemById(int32_t id) const;
};

struct Notifier {
  std::string type;
};

struct Access {
  MkPluginRef plugin = nullptr;
  int count = 0;
};

struct State {
  State() = default;
  ~State();
  State(const State&) = delete;
  State& operator=(const State&) = delete;

  std::vector<std::unique_ptr<Dialog>> dialogs;  // in creation order
  std::unordered_set<const void*> liveDialogs, liveItems, liveNotifiers;
  uint32_t modifiers = 0;
  int contextDepth = 0;
  std::unordered_map<void*, std::string> blocks;  // allocated block -> debug name
  std::map<MkPluginRef, std::unique_ptr<Access>> access;
  std::vector<std::string>* log = nullptr;  // the host's log
  // The resources of the plug-in the host runs (templates, strings, tooltips, pictures).
  const MkResourceTable* resources = nullptr;
  std::vector<std::unique_ptr<MenuItem>> menuItems;        // in the order added
  std::vector<std::unique_ptr<AppNotifier>> appNotifiers;  // in the order added
  Preferences prefs;

  MenuItem* FindMenuItem(MkMenuItemRef ref) const;
  AppNotifier* FindAppNotifier(MkAppNotifierRef ref) const;

  // A dialog with the items of its template (not yet initialised); a
  // template the resources do not hold gives a dialog without items.
  Dialog* NewDialog(MkPluginRef plugin, const std::string& name, int32_t templateId, int32_t style,
                    void* userData);
  // Calls the destroy procedure, then frees the dialog and its items.
  void DestroyDialog(Dialog* d);
  // Live objects behind references, or null.
  Dialog* FindDialog(MkDialogRef ref) const;
  Item* FindItem(MkItemRef ref) const;
  Notifier* FindNotifier(MkNotifierRef ref) const;
  Dialog* DialogByName(const std::string& name) const;

  // Delivers one notification of type to item: its notify procedure, or the
  // default handling when it has none; modifiers hold for the event only.
  void Notify(Item* item, const std::string& type, uint32_t eventModifiers);
  // The host's own handling: a push button with the OK id ends a modal dialog.
  void DefaultNotify(Item* item);
  // A click as Host::Click describes it.
  bool Click(const std::string& dialogName, int32_t itemId, uint32_t eventModifiers);
};

inline MkDialogRef Ref(Dialog* d) { return reinterpret_cast<MkDialogRef>(d); }
inline MkItemRef Ref(Item* i) { return reinterpret_cast<MkItemRef>(i); }
inline MkNotifierRef Ref(Notifier* n) { return reinterpret_cast<MkNotifierRef>(n); }

// The suite tables of the stand-in.
const MkADMDialogSuite& DialogSuite();
const MkADMItemSuite& ItemSuite();
const MkADMNotifierSuite& NotifierSuite();
const MkADMTrackerSuite& TrackerSuite();
const MkADMDialogGroupSuite& DialogGroupSuite();
const MkADMBasicSuite& BasicSuite();
const MkContextSuite& ContextSuite();
const MkBlocksSuite& BlocksSuite();
const MkAccessSuite& AccessSuite();

// The dialog-manager state of the current host, or null when there is none.
State* CurrentState();

// A zero-terminated text from the plug-in, refused (false) when null or not
// terminated within the first limit bytes.
bool ReadText(const char* text, std::string* out, size_t limit = size_t(1) << 16);

}  // namespace adm
}  // namespace mkh
