// The dialog manager stand-in: the palette template, clicks and modifiers,
// modal dialogs, stale references.
#include <stdexcept>
#include <vector>

#include "adm/adm.h"
#include "suites/fixture.h"

namespace {

// What the callbacks below saw; callbacks are plain C functions.
struct Seen {
  // The three vectors run in parallel: OnNotify appends one entry to each per call, so index k in
  // all of them describes the same notification.
  std::vector<int32_t> ids;
  std::vector<uint32_t> modifiers;
  std::vector<bool> userChanged;
  int inits = 0, destroys = 0;
  MkDialogRef dialog = nullptr;
};
Seen* gSeen = nullptr;

// The suite tables and gSeen are globals because a callback receives only dialog, item and
// notifier references and has no other way to reach the fixture. SetUp fills them before each test
// body runs.
const MkADMItemSuite* gItem = nullptr;
const MkADMNotifierSuite* gNotifier = nullptr;
const MkADMTrackerSuite* gTracker = nullptr;
const MkADMDialogSuite* gDialog = nullptr;

// Records a click before default handling, so the entries show the item and the modifiers as the
// proc first sees them.
void OnNotify(MkItemRef item, MkNotifierRef notifier) {
  // The getters' error codes are ignored here. If one fails without writing, -1 or 0xFFFF stays in
  // the record and the comparison in the test fails.
  int32_t id = -1;
  uint32_t mods = 0xFFFF;
  gItem->ItemGetId(item, &id);
  gTracker->TrackerGetModifiers(nullptr, &mods);
  gSeen->ids.push_back(id);
  gSeen->modifiers.push_back(mods);
  gSeen->userChanged.push_back(gNotifier->NotifierIsType(notifier, kMkUserChangedNotifier));
  gItem->ItemDefaultNotify(item, notifier);
}

MkErr OnInit(MkDialogRef dialog) {
  ++gSeen->inits;
  gSeen->dialog = dialog;
  MkItemRef item = nullptr;
  // Item 1007 is the second button of the second row: 1000 + 6 * 1 + 1. It is the only palette
  // button that gets OnNotify, which the click test relies on.
  if (MkErr err = gDialog->DialogGetItem(dialog, 1007, &item)) return err;
  return gItem->ItemSetNotifyProc(item, OnNotify);
}

// Fills in text item 2, which later shows up in the host's log line, and hooks item 1, so that the
// press that closes the dialog is recorded in seen.ids.
MkErr OnModalInit(MkDialogRef dialog) {
  MkItemRef item = nullptr;
  gDialog->DialogGetItem(dialog, 2, &item);
  gItem->ItemSetText(item, "Something failed");
  gDialog->DialogGetItem(dialog, 1, &item);
  return gItem->ItemSetNotifyProc(item, OnNotify);
}

void OnDestroy(MkDialogRef) { ++gSeen->destroys; }

// Stands for a host call that runs out of memory in the middle of a click.
void ThrowingNotify(MkItemRef, MkNotifierRef) { throw std::runtime_error("out of memory"); }

// Adds the dialog suites to the common fixture and routes the C callbacks to this test's own Seen
// record.
class AdmTest : public mktest::SuitesTest {
 protected:
  void SetUp() override {
    // Must be set before a dialog is created, because OnInit writes through gSeen without checking
    // it for null.
    gSeen = &seen;
    gItem = mktest::Bind<MkADMItemSuite>(host, kMkADMItemSuite, kMkADMItemSuiteVersion);
    gNotifier = mktest::Bind<MkADMNotifierSuite>(host, kMkADMNotifierSuite, kMkADMNotifierSuiteVersion);
    gTracker = mktest::Bind<MkADMTrackerSuite>(host, kMkADMTrackerSuite, kMkADMTrackerSuiteVersion);
    gDialog = mktest::Bind<MkADMDialogSuite>(host, kMkADMDialogSuite, kMkADMDialogSuiteVersion);
  }
  // The record is a member of the fixture and dies with it, so the global must not keep pointing
  // there.
  void TearDown() override { gSeen = nullptr; }
  Seen seen;
  // Any distinct address will do as the plug-in reference: the palette test only checks that
  // DialogGetPlugin hands the same value back.
  MkPluginRef self = reinterpret_cast<MkPluginRef>(&seen);
};

TEST_F(AdmTest, PaletteTemplateHoldsThirtySixButtonsInSixRows) {
  MkDialogRef d = nullptr;
  ASSERT_EQ(gDialog->DialogCreate(self, "MeshKneaderButtonsDialog", 16107, 3, OnInit, nullptr, 0, &d), kMkNoErr);
  EXPECT_EQ(seen.inits, 1);
  EXPECT_EQ(seen.dialog, d);
  mkh::adm::Dialog* dialog = host.Adm().FindDialog(d);
  ASSERT_NE(dialog, nullptr);
  ASSERT_EQ(dialog->items.size(), 36u);
  for (int row = 0; row < 6; ++row) {
    for (int col = 0; col < 6; ++col) {
      MkItemRef item = nullptr;
      // Ids run row by row. Row 2, column 3 is 1000 + 12 + 3 = 1015, with left 6 + 93 = 99 and top
      // 6 + 50 = 56. Buttons of 30 x 24 at steps of 31 x 25 leave a gap of one unit.
      ASSERT_EQ(gDialog->DialogGetItem(d, 1000 + 6 * row + col, &item), kMkNoErr);
      const mkh::adm::Item* i = host.Adm().FindItem(item);
      ASSERT_NE(i, nullptr);
      EXPECT_EQ(i->bounds.left, 6 + 31 * col);
      EXPECT_EQ(i->bounds.top, 6 + 25 * row);
      EXPECT_EQ(i->bounds.right - i->bounds.left, 30);
      EXPECT_EQ(i->bounds.bottom - i->bounds.top, 24);
    }
  }
  MkItemRef none = nullptr;
  // The last button is 1035, so 1036 is the first id past the template.
  EXPECT_NE(gDialog->DialogGetItem(d, 1036, &none), kMkNoErr);
  MkPluginRef plugin = nullptr;
  ASSERT_EQ(gDialog->DialogGetPlugin(d, &plugin), kMkNoErr);
  EXPECT_EQ(plugin, self);
}

TEST_F(AdmTest, AClickThatThrowsIsReportedAsFailedNotAsAMissingButton) {
  MkDialogRef d = nullptr;
  ASSERT_EQ(gDialog->DialogCreate(self, "MeshKneaderButtonsDialog", 16107, 3, OnInit, nullptr, 0, &d), kMkNoErr);
  MkItemRef item = nullptr;
  ASSERT_EQ(gDialog->DialogGetItem(d, 1009, &item), kMkNoErr);
  ASSERT_EQ(gItem->ItemSetNotifyProc(item, ThrowingNotify), kMkNoErr);
  // The exception must not leave Click: it comes back as false, and its text is kept for
  // ClickRefusal.
  EXPECT_FALSE(host.Click("MeshKneaderButtonsDialog", 1009, kMkAltKey));
  EXPECT_EQ(host.ClickRefusal("MeshKneaderButtonsDialog"), "the click failed: out of memory");
  // The modifiers of a click must be cleared even when the proc throws, or Alt would still appear
  // held afterwards. Starting from 0xFFFF proves that the getter wrote the zero.
  uint32_t after = 0xFFFF;
  ASSERT_EQ(gTracker->TrackerGetModifiers(nullptr, &after), kMkNoErr);
  EXPECT_EQ(after, 0u);
  // The next click starts afresh.
  EXPECT_FALSE(host.Click("MeshKneaderButtonsDialog", 999, 0));
  EXPECT_EQ(host.ClickRefusal("MeshKneaderButtonsDialog"), "the palette has no such button");
}

TEST_F(AdmTest, ClickCallsTheNotifyProcWithTheClicksModifiers) {
  MkDialogRef d = nullptr;
  ASSERT_EQ(gDialog->DialogCreate(self, "MeshKneaderButtonsDialog", 16107, 3, OnInit, nullptr, 0, &d), kMkNoErr);
  EXPECT_TRUE(host.Click("MeshKneaderButtonsDialog", 1007, kMkAltKey | kMkCtrlKey));
  EXPECT_TRUE(host.Click("MeshKneaderButtonsDialog", 1007, kMkCtrlKey));
  EXPECT_TRUE(host.Click("MeshKneaderButtonsDialog", 1008, kMkAltKey));  // no proc: default handling only
  EXPECT_FALSE(host.Click("MeshKneaderButtonsDialog", 999, 0));
  EXPECT_FALSE(host.Click("Another Dialog", 1007, 0));
  // Five clicks leave two records: 1008 has no proc, 999 is no button and "Another Dialog" does
  // not exist. The click on 1008 still counts as successful.
  EXPECT_EQ(seen.ids, (std::vector<int32_t>{1007, 1007}));
  EXPECT_EQ(seen.modifiers, (std::vector<uint32_t>{kMkAltKey | kMkCtrlKey, kMkCtrlKey}));
  EXPECT_EQ(seen.userChanged, (std::vector<bool>{true, true}));
  uint32_t after = 0xFFFF;
  ASSERT_EQ(gTracker->TrackerGetModifiers(nullptr, &after), kMkNoErr);
  EXPECT_EQ(after, 0u);
}

TEST_F(AdmTest, DestroyedDialogsAndTheirItemsAreRefused) {
  MkDialogRef d = nullptr;
  ASSERT_EQ(gDialog->DialogCreate(self, "MeshKneaderButtonsDialog", 16107, 3, OnInit, nullptr, 0, &d), kMkNoErr);
  MkItemRef item = nullptr;
  ASSERT_EQ(gDialog->DialogGetItem(d, 1000, &item), kMkNoErr);
  ASSERT_EQ(gDialog->DialogSetDestroyProc(d, OnDestroy), kMkNoErr);
  ASSERT_EQ(gDialog->DialogDestroy(d), kMkNoErr);
  EXPECT_EQ(seen.destroys, 1);
  // A second destroy is refused before the destroy proc runs again, so the count stays at 1.
  EXPECT_EQ(gDialog->DialogDestroy(d), kMkBadHandleErr);
  EXPECT_EQ(seen.destroys, 1);
  // The item reference was taken while the dialog lived; it goes stale together with its dialog.
  EXPECT_EQ(gItem->ItemShow(item, 1), kMkBadHandleErr);
  EXPECT_FALSE(gDialog->DialogIsVisible(d));
  EXPECT_FALSE(host.Click("MeshKneaderButtonsDialog", 1007, 0));
}

TEST_F(AdmTest, ModalDialogIsLoggedAndClosedAsIfOkWerePressed) {
  int32_t result = 0;
  // The call returns without anyone pressing a button. The result is 1, the id of the item hooked
  // in OnModalInit, and that item's notify proc has run once.
  ASSERT_EQ(gDialog->DialogModal(self, "Error Dialog", 16051, 0, OnModalInit, nullptr, 0, &result), kMkNoErr);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(seen.ids, (std::vector<int32_t>{1}));
  ASSERT_EQ(host.Log().size(), 1u);
  // The template's title, then the texts of its static items.
  EXPECT_EQ(host.Log()[0], "dialog: Plug-in Error: Something failed: Code");
  EXPECT_TRUE(host.Adm().dialogs.empty());
}

TEST_F(AdmTest, ContextPopBelowZeroIsAnError) {
  const MkContextSuite* context = mktest::Bind<MkContextSuite>(host, kMkContextSuite, kMkContextSuiteVersion);
  EXPECT_EQ(context->ContextPush(self), kMkNoErr);
  EXPECT_EQ(context->ContextPop(), kMkNoErr);
  // The refused pop must leave the depth at 0 instead of taking it to -1.
  EXPECT_NE(context->ContextPop(), kMkNoErr);
  EXPECT_EQ(host.Adm().contextDepth, 0);
}

}  // namespace
