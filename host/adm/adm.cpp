/*
 * Keeps the dialogs, items and notifiers of the dialog manager and delivers clicks to them.
 * NewDialog builds a dialog from its resource template and enters it and its items in the live
 * sets; FindDialog, FindItem and FindNotifier consult those sets before casting a reference back
 * to a pointer, and DestroyDialog takes the entries out. Click looks up a visible dialog by name
 * and hands the item to Notify, which runs the item's procedure, or DefaultNotify without one,
 * under the event's modifiers.
 */
#include "adm.h"

#include "resources.h"
#include "host.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace mkh {
namespace adm {
namespace {

ItemKind KindOfClass(const char* className) {
  const std::string c = className ? className : "";
  if (c == "ADM Picture Push Button Type") return ItemKind::kPicturePushButton;
  if (c == "Static") return ItemKind::kStaticText;
  return ItemKind::kPushButton;
}

// The items of the dialog's template, in template order, with their bounds
// in the host's units (one dialog unit each).
void FillTemplate(Dialog* d, const MkResourceTable* resources) {
  const MkDialogTemplate* t = DialogTemplate(resources, d->templateId);
  if (!t) return;
  d->title = t->title ? t->title : "";
  d->bounds = {0, 0, t->width, t->height};
  for (int32_t k = 0; k < t->itemCount; ++k) {
    const MkDialogItemTemplate& it = t->items[k];
    auto item = std::make_unique<Item>();
    item->id = it.id;
    item->kind = KindOfClass(it.className);
    item->text = it.text ? it.text : "";
    // Turns position and size into two corners: x 10, y 20, width 50, height 14 gives {10, 20, 60,
    // 34}.
    item->bounds = {it.x, it.y, it.x + it.width, it.y + it.height};
    item->dialog = d;
    d->items.push_back(std::move(item));
  }
}

// Restores the modifier state when an event has been delivered, on every path.
struct EventModifiers {
  State* s;
  uint32_t saved;
  // The old value is saved before the body overwrites it, so an event delivered inside another
  // gives the outer one its modifiers back.
  EventModifiers(State* state, uint32_t now) : s(state), saved(state->modifiers) { s->modifiers = now; }
  ~EventModifiers() { s->modifiers = saved; }
};

}  // namespace

Item* Dialog::ItemById(int32_t id) const {
  for (const auto& item : items)
    if (item->id == id) return item.get();
  return nullptr;
}

State::~State() {
  for (auto& [block, name] : blocks) std::free(block);
}

Dialog* State::NewDialog(MkPluginRef plugin, const std::string& name, int32_t templateId, int32_t style,
                         void* userData) {
  auto d = std::make_unique<Dialog>();
  d->name = name;
  d->templateId = templateId;
  d->style = style;
  d->userData = userData;
  d->plugin = plugin;
  FillTemplate(d.get(), resources);
  Dialog* raw = d.get();
  liveDialogs.insert(raw);
  for (const auto& item : raw->items) liveItems.insert(item.get());
  dialogs.push_back(std::move(d));
  return raw;
}

void State::DestroyDialog(Dialog* d) {
  // The set is asked first because d may already be freed; the flag stops a destroy procedure that
  // destroys its own dialog from recursing.
  if (!liveDialogs.count(d) || d->destroying) return;
  d->destroying = true;
  if (d->destroy) d->destroy(Ref(d));
  ApplyPendingLines();  // back in the host's own code
  // Only now do the references die: during the destroy procedure they still resolve. They must
  // leave the sets before the erase below frees the memory.
  for (const auto& item : d->items) liveItems.erase(item.get());
  liveDialogs.erase(d);
  auto it = std::find_if(dialogs.begin(), dialogs.end(), [d](const auto& p) { return p.get() == d; });
  if (it != dialogs.end()) dialogs.erase(it);
}

Dialog* State::FindDialog(MkDialogRef ref) const {
  return ref && liveDialogs.count(ref) ? reinterpret_cast<Dialog*>(ref) : nullptr;
}

Item* State::FindItem(MkItemRef ref) const {
  return ref && liveItems.count(ref) ? reinterpret_cast<Item*>(ref) : nullptr;
}

Notifier* State::FindNotifier(MkNotifierRef ref) const {
  return ref && liveNotifiers.count(ref) ? reinterpret_cast<Notifier*>(ref) : nullptr;
}

MenuItem* State::FindMenuItem(MkMenuItemRef ref) const {
  for (const auto& m : menuItems)
    if (Ref(m.get()) == ref) return m.get();
  return nullptr;
}

AppNotifier* State::FindAppNotifier(MkAppNotifierRef ref) const {
  for (const auto& n : appNotifiers)
    if (Ref(n.get()) == ref) return n.get();
  return nullptr;
}

Dialog* State::DialogByName(const std::string& name) const {
  for (const auto& d : dialogs)
    if (d->name == name && !d->destroying) return d.get();
  return nullptr;
}

void State::Notify(Item* item, const std::string& type, uint32_t eventModifiers) {
  auto notifier = std::make_unique<Notifier>();
  notifier->type = type;
  liveNotifiers.insert(notifier.get());
  // Declared after notifier, so it is destroyed first: the reference leaves the live set before
  // the notifier is freed.
  struct Forget {
    State* s;
    const void* n;
    ~Forget() { s->liveNotifiers.erase(n); }
  } forget{this, notifier.get()};
  EventModifiers mods(this, eventModifiers);
  // The procedure may destroy the item's dialog: item is not touched after it.
  if (item->notify) item->notify(Ref(item), Ref(notifier.get()));
  else DefaultNotify(item);
  ApplyPendingLines();  // back in the host's own code
}

void State::DefaultNotify(Item* item) {
  Dialog* d = item->dialog;
  // Only marks the dialog; DialogModal reads ended and result after the notification and does the
  // destroying.
  if (item->kind == ItemKind::kPushButton && item->id == kOkItem && d->modal) {
    d->ended = true;
    d->result = item->id;
  }
}

bool State::Click(const std::string& dialogName, int32_t itemId, uint32_t eventModifiers) {
  Dialog* d = DialogByName(dialogName);
  // A hidden dialog cannot be clicked, as on screen.
  if (!d || !d->visible) return false;
  Item* item = d->ItemById(itemId);
  if (!item) return false;
  Notify(item, kMkUserChangedNotifier, eventModifiers);
  return true;
}

State* CurrentState() {
  Host* h = Host::Current();
  return h ? &h->Adm() : nullptr;
}

bool ReadText(const char* text, std::string* out, size_t limit) {
  if (!text) return false;
  size_t n = strnlen(text, limit);
  // strnlen stops at limit, so equality means no terminator was found. With the default of 65536
  // the longest accepted text has 65535 bytes; on refusal out is unchanged.
  if (n == limit) return false;
  out->assign(text, n);
  return true;
}

}  // namespace adm
}  // namespace mkh
