// The dialog manager, context, blocks and access suites over adm::State.
// Every reference is looked up in the live sets before it is used.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "adm.h"
#include "resources.h"
#include "access.h"

namespace mkh {
namespace adm {
namespace {

using suites::Guard;
using suites::GuardBool;

// Texts from the plug-in are read up to this many bytes or code units.
constexpr size_t kMaxText = 1 << 16;
// Largest block the blocks suite hands out.
constexpr size_t kMaxBlock = size_t(1) << 30;
// The host's palette layout area.
constexpr MkADMRect kLayoutBounds = {0, 0, 1920, 1080};

State* S() { return CurrentState(); }


// Needs size of at least 1, since 0 would wrap around in the subtraction; both callers refuse
// less. Longer text is cut to fit: "Palette" into 4 bytes becomes "Pal" and the terminator.
void CopyOut(const std::string& text, char* buffer, int32_t size) {
  size_t n = std::min(text.size(), size_t(size) - 1);
  std::memcpy(buffer, text.data(), n);
  buffer[n] = 0;
}

// Success implies that a host is current, which is why callers go on to use S() without testing it
// again.
MkErr WithDialog(MkDialogRef ref, Dialog** d) {
  State* s = S();
  if (!s) return kMkBadHandleErr;
  *d = s->FindDialog(ref);
  return *d ? kMkNoErr : kMkBadHandleErr;
}

MkErr WithItem(MkItemRef ref, Item** item) {
  State* s = S();
  if (!s) return kMkBadHandleErr;
  *item = s->FindItem(ref);
  return *item ? kMkNoErr : kMkBadHandleErr;
}

// --- ADM Dialog Suite ---------------------------------------------------------

// A dialog made from its template and initialised; on a failed initialisation
// it is destroyed again and the failure returned.
MkErr MakeDialog(MkPluginRef plugin, const char* name, int32_t templateId, int32_t style, MkDialogInitProc init,
                 void* userData, bool modal, Dialog** out) {
  State* s = S();
  if (!s) return kMkBadHandleErr;
  std::string n;
  if (!ReadText(name, &n)) return kMkBadArgumentErr;
  Dialog* d = s->NewDialog(plugin, n, templateId, style, userData);
  // Set before the initialisation runs, so that a default OK notification sent from inside it
  // already counts as ending the dialog.
  d->modal = modal;
  MkErr err = init ? init(Ref(d)) : kMkNoErr;
  if (err != kMkNoErr) {
    // If the initialisation destroyed the dialog itself before failing, d is no longer in the live
    // set and this call does nothing.
    s->DestroyDialog(d);
    return err;
  }
  *out = d;
  // Success does not mean that d still exists, because the initialisation may have destroyed it.
  // Callers must pass it through FindDialog before reading it.
  return kMkNoErr;
}

MkErr DialogCreate(MkPluginRef plugin, const char* name, int32_t templateId, int32_t style, MkDialogInitProc init,
                   void* userData, int32_t /*options*/, MkDialogRef* dialog) {
  return Guard([&] {
    // The lambda's return type is deduced, so all its returns must agree; the MkErr casts bring
    // the constants in line with the returned err.
    if (!dialog) return MkErr(kMkBadArgumentErr);
    *dialog = nullptr;
    Dialog* d = nullptr;
    if (MkErr err = MakeDialog(plugin, name, templateId, style, init, userData, false, &d)) return err;
    // The initialisation may already have destroyed it.
    *dialog = S()->FindDialog(Ref(d)) ? Ref(d) : nullptr;
    return MkErr(kMkNoErr);
  });
}

// "dialog: TITLE: TEXT: ..." with the texts of the dialog's static items
// (the dialog's name stands for a missing title).
std::string DescribeModal(const Dialog& d) {
  // A title "Join" with static texts "Pick one" and "" gives "dialog: Join: Pick one"; empty texts
  // add nothing.
  std::string line = "dialog: " + (d.title.empty() ? d.name : d.title);
  for (const auto& item : d.items)
    if (item->kind == ItemKind::kStaticText && !item->text.empty()) line += ": " + item->text;
  return line;
}

// In batch use a modal dialog is recorded and closed as if OK were pressed.
MkErr DialogModal(MkPluginRef plugin, const char* name, int32_t templateId, int32_t style, MkDialogInitProc init,
                  void* userData, int32_t /*options*/, int32_t* result) {
  return Guard([&] {
    State* s = S();
    Dialog* d = nullptr;
    if (MkErr err = MakeDialog(plugin, name, templateId, style, init, userData, true, &d)) return err;
    // The initialisation may have destroyed the dialog. That counts as success, but result is left
    // unwritten, so a caller should set it beforehand.
    if (!s->FindDialog(Ref(d))) return MkErr(kMkNoErr);
    if (s->log) s->log->push_back(DescribeModal(*d));
    // Runs the plug-in's own OK procedure if there is one. In that case ended is set only if the
    // procedure passes the event on to ItemDefaultNotify.
    if (Item* ok = d->ItemById(kOkItem)) s->Notify(ok, kMkUserChangedNotifier, 0);
    // Looked up again because the notify procedure may have destroyed the dialog; d must not be
    // read before this test.
    if (!s->FindDialog(Ref(d))) return MkErr(kMkNoErr);
    // Reached without an OK item, with one that is not a plain push button, or with a procedure
    // that did not use the default handling. The result is then still 1, as for a pressed OK.
    if (!d->ended) {
      d->ended = true;
      d->result = kOkItem;
    }
    // Must come before DestroyDialog, which frees d. A null result means the caller does not want
    // the value.
    if (result) *result = d->result;
    s->DestroyDialog(d);
    return MkErr(kMkNoErr);
  });
}

MkErr DialogDestroy(MkDialogRef dialog) {
  return Guard([&] {
    Dialog* d = nullptr;
    // A second destroy of a finished dialog gets the bad handle error here. One made from within
    // the destroy procedure still finds the dialog live, and State::DestroyDialog then returns
    // without doing anything.
    if (MkErr err = WithDialog(dialog, &d)) return err;
    S()->DestroyDialog(d);
    return MkErr(kMkNoErr);
  });
}

MkErr DialogGetItem(MkDialogRef dialog, int32_t itemId, MkItemRef* item) {
  return Guard([&] {
    Dialog* d = nullptr;
    if (MkErr err = WithDialog(dialog, &d)) return err;
    if (!item) return MkErr(kMkBadArgumentErr);
    Item* found = d->ItemById(itemId);
    *item = found ? Ref(found) : nullptr;
    // An unknown id is an error and also sets *item to null, so no old reference survives in the
    // caller's variable.
    return found ? MkErr(kMkNoErr) : MkErr(kMkBadArgumentErr);
  });
}

MkErr DialogGetPlugin(MkDialogRef dialog, MkPluginRef* plugin) {
  return Guard([&] {
    Dialog* d = nullptr;
    if (MkErr err = WithDialog(dialog, &d)) return err;
    if (!plugin) return MkErr(kMkBadArgumentErr);
    *plugin = d->plugin;
    return MkErr(kMkNoErr);
  });
}

MkErr DialogGetUserData(MkDialogRef dialog, void** userData) {
  return Guard([&] {
    Dialog* d = nullptr;
    if (MkErr err = WithDialog(dialog, &d)) return err;
    if (!userData) return MkErr(kMkBadArgumentErr);
    *userData = d->userData;
    return MkErr(kMkNoErr);
  });
}

MkErr DialogSetDestroyProc(MkDialogRef dialog, MkDialogDestroyProc proc) {
  return Guard([&] {
    Dialog* d = nullptr;
    if (MkErr err = WithDialog(dialog, &d)) return err;
    // Replaces any earlier procedure; null removes it, since DestroyDialog tests the pointer
    // before calling.
    d->destroy = proc;
    return MkErr(kMkNoErr);
  });
}

MkErr DialogShow(MkDialogRef dialog, MkBool show) {
  return Guard([&] {
    Dialog* d = nullptr;
    if (MkErr err = WithDialog(dialog, &d)) return err;
    // Hiding makes State::Click refuse the dialog, but DialogModal still sends its OK
    // notification, as it does not look at this flag.
    d->visible = show != 0;
    return MkErr(kMkNoErr);
  });
}

MkBool DialogIsVisible(MkDialogRef dialog) {
  return GuardBool(0, [&] {
    Dialog* d = nullptr;
    // There is no error to return here, so an unknown reference reads the same as a hidden dialog.
    return WithDialog(dialog, &d) == kMkNoErr && d->visible;
  });
}

MkErr DialogGetBounds(MkDialogRef dialog, MkADMRect* bounds) {
  return Guard([&] {
    Dialog* d = nullptr;
    if (MkErr err = WithDialog(dialog, &d)) return err;
    // The rectangle is the one FillTemplate set, with its origin at 0, 0; a dialog without a
    // template has all zeros.
    if (!bounds) return MkErr(kMkBadArgumentErr);
    *bounds = d->bounds;
    return MkErr(kMkNoErr);
  });
}

// The entries are matched to the suite's members by position, so their order must follow the
// struct's declaration.
const MkADMDialogSuite kDialogTable = {DialogCreate,    DialogModal,          DialogDestroy,   DialogGetItem,
                                       DialogGetPlugin, DialogGetUserData,    DialogSetDestroyProc,
                                       DialogShow,      DialogIsVisible,      DialogGetBounds};

// --- ADM Item Suite -------------------------------------------------------------

MkErr ItemShow(MkItemRef item, MkBool show) {
  return Guard([&] {
    Item* i = nullptr;
    if (MkErr err = WithItem(item, &i)) return err;
    i->visible = show != 0;
    return MkErr(kMkNoErr);
  });
}

// The three picture setters differ only in the field they write, which they pass as a pointer to
// member. The id is stored as given, without a look into the resources.
MkErr SetPicture(MkItemRef item, int32_t pictureId, int32_t Item::*which) {
  return Guard([&] {
    Item* i = nullptr;
    if (MkErr err = WithItem(item, &i)) return err;
    i->*which = pictureId;
    return MkErr(kMkNoErr);
  });
}

MkErr ItemSetPicture(MkItemRef item, int32_t pictureId, const char*) {
  return SetPicture(item, pictureId, &Item::picture);
}
MkErr ItemSetSelectedPicture(MkItemRef item, int32_t pictureId, const char*) {
  return SetPicture(item, pictureId, &Item::selectedPicture);
}
MkErr ItemSetDisabledPicture(MkItemRef item, int32_t pictureId, const char*) {
  return SetPicture(item, pictureId, &Item::disabledPicture);
}

MkErr ItemSetNotifyProc(MkItemRef item, MkItemNotifyProc proc) {
  return Guard([&] {
    Item* i = nullptr;
    if (MkErr err = WithItem(item, &i)) return err;
    // Null puts the item back on the host's default handling, because Notify falls back to
    // DefaultNotify when there is no procedure.
    i->notify = proc;
    return MkErr(kMkNoErr);
  });
}

MkErr ItemSetTooltip(MkItemRef item, const MkUnicode* tooltip) {
  return Guard([&] {
    Item* i = nullptr;
    if (MkErr err = WithItem(item, &i)) return err;
    if (!tooltip) return MkErr(kMkBadArgumentErr);
    // Counts code units, not characters, and never reads past index 65535. A tooltip of 65535
    // units is accepted; if no terminator turns up by then, n reaches 65536 and the text is
    // refused.
    size_t n = 0;
    while (n < kMaxText && tooltip[n]) ++n;
    if (n == kMaxText) return MkErr(kMkBadArgumentErr);
    // Copies the text, so the plug-in may free or reuse its buffer after the call. The cast relies
    // on MkUnicode having the width of char16_t.
    i->tooltip.assign(reinterpret_cast<const char16_t*>(tooltip), n);
    return MkErr(kMkNoErr);
  });
}

MkErr ItemGetDialog(MkItemRef item, MkDialogRef* dialog) {
  return Guard([&] {
    Item* i = nullptr;
    if (MkErr err = WithItem(item, &i)) return err;
    // The owning dialog needs no lookup of its own: items leave the live set before their dialog
    // is freed, so a live item has a live dialog.
    if (!dialog) return MkErr(kMkBadArgumentErr);
    *dialog = Ref(i->dialog);
    return MkErr(kMkNoErr);
  });
}

MkErr ItemGetId(MkItemRef item, int32_t* id) {
  return Guard([&] {
    Item* i = nullptr;
    if (MkErr err = WithItem(item, &i)) return err;
    if (!id) return MkErr(kMkBadArgumentErr);
    *id = i->id;
    return MkErr(kMkNoErr);
  });
}

MkErr ItemDefaultNotify(MkItemRef item, MkNotifierRef notifier) {
  return Guard([&] {
    Item* i = nullptr;
    if (MkErr err = WithItem(item, &i)) return err;
    // A notifier is live only while State::Notify is delivering it, so one kept from an earlier
    // event is refused below. Null is allowed and stands for a user change.
    Notifier* n = notifier ? S()->FindNotifier(notifier) : nullptr;
    if (notifier && !n) return MkErr(kMkBadHandleErr);
    // Other notification types have no default action and still return success.
    if (!n || n->type == kMkUserChangedNotifier) S()->DefaultNotify(i);
    return MkErr(kMkNoErr);
  });
}

MkErr ItemSetText(MkItemRef item, const char* text) {
  return Guard([&] {
    Item* i = nullptr;
    if (MkErr err = WithItem(item, &i)) return err;
    // Read into a local first, so a refused text leaves the item's old one in place.
    std::string t;
    if (!ReadText(text, &t)) return MkErr(kMkBadArgumentErr);
    i->text = t;
    return MkErr(kMkNoErr);
  });
}

const MkADMItemSuite kItemTable = {ItemShow,          ItemSetPicture, ItemSetSelectedPicture, ItemSetDisabledPicture,
                                   ItemSetNotifyProc, ItemSetTooltip, ItemGetDialog,          ItemGetId,
                                   ItemDefaultNotify, ItemSetText};

// --- ADM Notifier, Tracker, Dialog Group and Basic Suites ---------------------------

MkBool NotifierIsType(MkNotifierRef notifier, const char* type) {
  return GuardBool(0, [&] {
    State* s = S();
    Notifier* n = s ? s->FindNotifier(notifier) : nullptr;
    std::string t;
    // The order matters: n is tested before it is used, and a null or unterminated type answers
    // false instead of being compared.
    return n && ReadText(type, &t) && n->type == t;
  });
}

const MkADMNotifierSuite kNotifierTable = {NotifierIsType};

MkErr TrackerGetModifiers(MkTrackerRef tracker, uint32_t* modifiers) {
  return Guard([&] {
    State* s = S();
    if (!s || tracker) return MkErr(kMkBadHandleErr);  // no tracker objects are handed out
    if (!modifiers) return MkErr(kMkBadArgumentErr);
    *modifiers = s->modifiers;
    return MkErr(kMkNoErr);
  });
}

const MkADMTrackerSuite kTrackerTable = {TrackerGetModifiers};

MkErr DialogGroupGetInfo(MkDialogRef dialog, char* groupName, int32_t size, int32_t* positionCode) {
  return Guard([&] {
    Dialog* d = nullptr;
    if (MkErr err = WithDialog(dialog, &d)) return err;
    // Checked before anything is written, and it also gives CopyOut the size of at least 1 that it
    // needs. A group name too long for the buffer is cut without an error.
    if (!groupName || size < 1 || !positionCode) return MkErr(kMkBadArgumentErr);
    CopyOut(d->groupName, groupName, size);
    *positionCode = d->groupPosition;
    return MkErr(kMkNoErr);
  });
}

MkErr DialogGroupSetInfo(MkDialogRef dialog, const char* groupName, int32_t positionCode) {
  return Guard([&] {
    Dialog* d = nullptr;
    if (MkErr err = WithDialog(dialog, &d)) return err;
    std::string name;
    // The name is validated before either field changes, so a refused call keeps the old group and
    // position together. An empty name is accepted.
    if (!ReadText(groupName, &name)) return MkErr(kMkBadArgumentErr);
    d->groupName = name;
    d->groupPosition = positionCode;
    return MkErr(kMkNoErr);
  });
}

const MkADMDialogGroupSuite kDialogGroupTable = {DialogGroupGetInfo, DialogGroupSetInfo};

MkErr BasicShowAlert(const char* text) {
  return Guard([&] {
    State* s = S();
    if (!s) return MkErr(kMkBadHandleErr);
    std::string t;
    if (!ReadText(text, &t)) return MkErr(kMkBadArgumentErr);
    // The alert is recorded instead of shown, so the call returns at once; without a log the text
    // is dropped and the call still succeeds.
    if (s->log) s->log->push_back("dialog: Alert: " + t);
    return MkErr(kMkNoErr);
  });
}

// Entry index of string list listId is the string resource listId + index;
// an entry the resources do not hold reads as empty text with an error.
MkErr BasicGetIndexString(MkPluginRef, int32_t listId, int32_t index, char* text, int32_t size) {
  return Guard([&] {
    State* s = S();
    if (!s) return MkErr(kMkBadHandleErr);
    if (!text || size < 1) return MkErr(kMkBadArgumentErr);
    // Done before the remaining checks, so that each failure below leaves a terminated, empty
    // buffer.
    text[0] = 0;
    // The sum is formed in 64 bits because it could overflow int32_t: list 2147483647 with index 1
    // gives 2147483648 and is refused. Past this test the 32-bit addition below is in range.
    if (index < 0 || int64_t(listId) + index > INT32_MAX) return MkErr(kMkBadArgumentErr);
    bool found = false;
    const std::string entry = StringResource(s->resources, listId + index, &found);
    if (!found) return MkErr(kMkBadArgumentErr);
    CopyOut(entry, text, size);
    return MkErr(kMkNoErr);
  });
}

// Answers from a constant, so unlike its neighbours it works without a current host.
MkErr BasicGetLayoutBounds(MkADMRect* bounds) {
  if (!bounds) return kMkBadArgumentErr;
  *bounds = kLayoutBounds;
  return kMkNoErr;
}

const MkADMBasicSuite kBasicTable = {BasicShowAlert, BasicGetIndexString, BasicGetLayoutBounds};

// --- AI Context Suite ---------------------------------------------------------------

MkErr ContextPush(MkPluginRef) {
  State* s = S();
  if (!s) return kMkBadHandleErr;
  // Only the depth is tracked; the plug-in reference is not recorded, so a pop cannot tell whose
  // push it undoes.
  ++s->contextDepth;
  return kMkNoErr;
}

MkErr ContextPop() {
  State* s = S();
  if (!s) return kMkBadHandleErr;
  // Refusing a pop without a matching push keeps the depth from going below zero.
  if (s->contextDepth <= 0) return kMkBadArgumentErr;
  --s->contextDepth;
  return kMkNoErr;
}

const MkContextSuite kContextTable = {ContextPush, ContextPop};

// --- SP Blocks Suite and SP Access Suite ---------------------------------------------

MkErr BlocksAllocate(size_t size, const char* debugName, void** block) {
  return Guard([&] {
    State* s = S();
    if (!s) return MkErr(kMkBadHandleErr);
    if (!block) return MkErr(kMkBadArgumentErr);
    *block = nullptr;
    // Exactly 1073741824 bytes is still allowed. *block is already null here, so this and later
    // failures leave no stray pointer with the caller.
    if (size > kMaxBlock) return MkErr(kMkNoMemoryErr);
    std::string name;
    if (debugName && !ReadText(debugName, &name)) return MkErr(kMkBadArgumentErr);
    // The memory comes zeroed. A size of 0 is raised to 1 because calloc may return null for an
    // empty request, which would look like running out of memory.
    void* p = std::calloc(1, std::max<size_t>(size, 1));
    if (!p) return MkErr(kMkNoMemoryErr);
    // Recording the block allocates and may throw. Nothing owns p until it is in the map, so it is
    // freed here before the exception goes on.
    try {
      s->blocks.emplace(p, name);
    } catch (...) {
      std::free(p);
      throw;
    }
    *block = p;
    return MkErr(kMkNoErr);
  });
}

MkErr BlocksFree(void* block) {
  return Guard([&] {
    State* s = S();
    if (!s) return MkErr(kMkBadHandleErr);
    if (!block) return MkErr(kMkNoErr);
    auto it = s->blocks.find(block);
    // Only addresses recorded by BlocksAllocate get as far as std::free; a foreign pointer or a
    // second free of the same block stops here with an error.
    if (it == s->blocks.end()) return MkErr(kMkBadHandleErr);
    s->blocks.erase(it);
    std::free(block);
    return MkErr(kMkNoErr);
  });
}

const MkBlocksSuite kBlocksTable = {BlocksAllocate, BlocksFree};

MkErr AccessAcquirePlugin(MkPluginRef plugin, MkAccessRef* access) {
  return Guard([&] {
    State* s = S();
    if (!s) return MkErr(kMkBadHandleErr);
    if (!plugin || !access) return MkErr(kMkBadArgumentErr);
    // The index operator adds an empty entry on a plug-in's first acquire, filled in below. Later
    // acquires share that record, so they return the same reference and only raise the count.
    auto& rec = s->access[plugin];
    if (!rec) {
      rec = std::make_unique<Access>();
      rec->plugin = plugin;
    }
    ++rec->count;
    *access = reinterpret_cast<MkAccessRef>(rec.get());
    return MkErr(kMkNoErr);
  });
}

MkErr AccessReleasePlugin(MkAccessRef access) {
  return Guard([&] {
    State* s = S();
    if (!s) return MkErr(kMkBadHandleErr);
    for (auto& [plugin, rec] : s->access) {
      // The reference is compared by address and not read, so an unknown one simply matches
      // nothing.
      if (reinterpret_cast<MkAccessRef>(rec.get()) != access) continue;
      // A record stays in the map at count 0, which tells a reference released too often from an
      // unknown one. After two acquires, two releases succeed and the third returns
      // kMkReleasedErr; a new acquire revives the same reference.
      if (rec->count == 0) return MkErr(kMkReleasedErr);
      --rec->count;
      return MkErr(kMkNoErr);
    }
    return MkErr(kMkBadHandleErr);
  });
}

const MkAccessSuite kAccessTable = {AccessAcquirePlugin, AccessReleasePlugin};

}  // namespace

// The tables are constants with static storage, so the references stay valid whichever host is
// current; the functions look up the state on each call.
const MkADMDialogSuite& DialogSuite() { return kDialogTable; }
const MkADMItemSuite& ItemSuite() { return kItemTable; }
const MkADMNotifierSuite& NotifierSuite() { return kNotifierTable; }
const MkADMTrackerSuite& TrackerSuite() { return kTrackerTable; }
const MkADMDialogGroupSuite& DialogGroupSuite() { return kDialogGroupTable; }
const MkADMBasicSuite& BasicSuite() { return kBasicTable; }
const MkContextSuite& ContextSuite() { return kContextTable; }
const MkBlocksSuite& BlocksSuite() { return kBlocksTable; }
const MkAccessSuite& AccessSuite() { return kAccessTable; }

}  // namespace adm
}  // namespace mkh
