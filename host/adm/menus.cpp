// The AI Menu and AI Notifier Suites over the host's lists.
#include "menus.h"

#include <cstring>

#include "adm.h"
#include "access.h"

namespace mkh {
namespace adm {
namespace {

using suites::Guard;


State* S() { return CurrentState(); }

MkErr MenuAddItem(MkPluginRef plugin, const char* key, const MkMenuItemData* data, int32_t options,
                  MkMenuItemRef* item) {
  return Guard([&] {
    State* s = S();
    if (!s) return MkErr(kMkBadHandleErr);
    if (!data || !data->itemText || !item) return MkErr(kMkBadArgumentErr);
    auto m = std::make_unique<MenuItem>();
    m->plugin = plugin;
    m->options = options;
    // The record is filled before it is listed, so a key or group that cannot be read leaves the
    // list and *item untouched.
    if (!ReadText(key, &m->key) || !ReadText(data->groupName, &m->group)) return MkErr(kMkBadArgumentErr);
    // One length byte, then the characters.
    m->text.assign(reinterpret_cast<const char*>(data->itemText + 1), data->itemText[0]);
    *item = Ref(m.get());
    // Moving the unique_ptr hands over ownership but leaves the record at its address, so the
    // reference just given out still matches the listed item.
    s->menuItems.push_back(std::move(m));
    return MkErr(kMkNoErr);
  });
}

// Looks a reference up in the state's list, so it is never dereferenced before it is found there.
// The callers test the result as a truth value, which relies on kMkNoErr being zero.
MkErr WithMenuItem(MkMenuItemRef ref, MenuItem** out) {
  State* s = S();
  if (!s) return kMkBadHandleErr;
  *out = s->FindMenuItem(ref);
  return *out ? kMkNoErr : kMkBadHandleErr;
}

MkErr MenuCheckItem(MkMenuItemRef item, MkBool checked) {
  return Guard([&] {
    MenuItem* m = nullptr;
    if (MkErr err = WithMenuItem(item, &m)) return err;
    m->checked = checked != 0;
    return MkErr(kMkNoErr);
  });
}

MkErr MenuIsItemChecked(MkMenuItemRef item, MkBool* checked) {
  return Guard([&] {
    MenuItem* m = nullptr;
    // The reference is checked before the output pointer: an unknown item with a null checked
    // gives kMkBadHandleErr.
    if (MkErr err = WithMenuItem(item, &m)) return err;
    if (!checked) return MkErr(kMkBadArgumentErr);
    *checked = m->checked;
    return MkErr(kMkNoErr);
  });
}

// Filled by position, so the order must follow the fields of MkMenuSuite.
const MkMenuSuite kMenuTable = {MenuAddItem, MenuCheckItem, MenuIsItemChecked};

MkErr NotifierAdd(MkPluginRef plugin, const char* name, const char* type, MkAppNotifierRef* notifier) {
  return Guard([&] {
    State* s = S();
    if (!s) return MkErr(kMkBadHandleErr);
    if (!notifier) return MkErr(kMkBadArgumentErr);
    auto n = std::make_unique<AppNotifier>();
    n->plugin = plugin;
    // As in MenuAddItem, a text that cannot be read returns before *notifier is written or the
    // list grows.
    if (!ReadText(name, &n->name) || !ReadText(type, &n->type)) return MkErr(kMkBadArgumentErr);
    *notifier = Ref(n.get());
    s->appNotifiers.push_back(std::move(n));
    return MkErr(kMkNoErr);
  });
}

const MkNotifierSuite kAppNotifierTable = {NotifierAdd};

}  // namespace

const MkMenuSuite& MenuSuite() { return kMenuTable; }
const MkNotifierSuite& AppNotifierSuite() { return kAppNotifierTable; }

}  // namespace adm
}  // namespace mkh
