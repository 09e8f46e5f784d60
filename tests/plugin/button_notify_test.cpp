// The host calls a button's notify procedure makes, in order, against a
// recording stand-in of the dialog-manager suites.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/frame.h"
#include "palette/buttons.h"
#include "palette/dispatch.h"
#include "support/plugin_fixture.h"

namespace {

// The suite slots are plain function pointers and their lambdas can't capture, so the call log and
// the answers they give have to be globals.
std::vector<std::string> gCalls;
bool gUserChanged = true;
uint32_t gModifiers = 0;
int32_t gItemId = 0;

// Made-up handle values, different from each other so that a mixed-up argument shows. The
// recording procedures only hand them out or compare them.
MkDialogRef const kDialog = reinterpret_cast<MkDialogRef>(0x10);
MkPluginRef const kPlugin = reinterpret_cast<MkPluginRef>(0x20);

// Value initialization leaves the other slots null, so a button notification may call only these
// three item procedures.
MkADMItemSuite RecordingItems() {
  MkADMItemSuite s{};
  s.ItemGetDialog = [](MkItemRef, MkDialogRef* d) { gCalls.push_back("ItemGetDialog"); *d = kDialog; return MkErr(0); };
  s.ItemDefaultNotify = [](MkItemRef, MkNotifierRef) { gCalls.push_back("ItemDefaultNotify"); return MkErr(0); };
  s.ItemGetId = [](MkItemRef, int32_t* id) { gCalls.push_back("ItemGetId"); *id = gItemId; return MkErr(0); };
  return s;
}

MkADMDialogSuite RecordingDialogs() {
  MkADMDialogSuite s{};
  s.DialogGetPlugin = [](MkDialogRef d, MkPluginRef* p) {
    // A wrong handle is logged under another text, so comparing the call list checks the argument
    // as well as the order.
    gCalls.push_back(d == kDialog ? "DialogGetPlugin" : "DialogGetPlugin of another dialog");
    *p = kPlugin;
    return MkErr(0);
  };
  return s;
}

MkContextSuite RecordingContext() {
  MkContextSuite s{};
  s.ContextPush = [](MkPluginRef p) {
    gCalls.push_back(p == kPlugin ? "ContextPush" : "ContextPush of another plug-in");
    return MkErr(0);
  };
  s.ContextPop = [] { gCalls.push_back("ContextPop"); return MkErr(0); };
  return s;
}

MkADMNotifierSuite RecordingNotifiers() {
  MkADMNotifierSuite s{};
  s.NotifierIsType = [](MkNotifierRef, const char* type) {
    // The type asked for becomes part of the log entry, while the answer depends only on
    // gUserChanged.
    gCalls.push_back(std::string("NotifierIsType ") + type);
    return MkBool(gUserChanged);
  };
  return s;
}

MkADMTrackerSuite RecordingTracker() {
  MkADMTrackerSuite s{};
  s.TrackerGetModifiers = [](MkTrackerRef t, uint32_t* m) {
    // Tells a null tracker from a real one in the log; the expected calls are those with null.
    gCalls.push_back(t ? "TrackerGetModifiers of a tracker" : "TrackerGetModifiers");
    *m = gModifiers;
    return MkErr(0);
  };
  return s;
}

// The real suites bound over an empty document (so that a dispatched
// operation finds nothing to change), with the dialog-manager slots replaced
// by the recording ones.
class ButtonNotify : public mktest::HostTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(mkp::BindSuites(host.Basic()), kMkNoErr);
    // The copy must be taken after binding and before the slots are replaced, since TearDown puts
    // it back.
    saved = mkp::gSuites;
    mkp::gSuites.item = &items;
    mkp::gSuites.dialog = &dialogs;
    mkp::gSuites.context = &context;
    mkp::gSuites.notifier = &notifiers;
    mkp::gSuites.tracker = &tracker;
    // Drops whatever earlier steps logged, so each test sees only the calls of its own
    // notification.
    gCalls.clear();
    mkp::SetDispatchObserver([this](mkp::OpId op, const mkp::Args& args) { dispatched.push_back({op, args}); });
  }
  // The observer goes first because it captures this fixture. The real table must be back before
  // the unbind, which would otherwise work on a table pointing at the recording suites.
  void TearDown() override {
    mkp::SetDispatchObserver(nullptr);
    mkp::gSuites = saved;
    EXPECT_EQ(mkp::UnbindSuites(host.Basic()), kMkNoErr);
    ExpectNoLiveHandles();
  }
  void Notify(int32_t itemId, bool userChanged, uint32_t modifiers) {
    gItemId = itemId;
    gUserChanged = userChanged;
    gModifiers = modifiers;
    mkp::OnButtonNotify(reinterpret_cast<MkItemRef>(0x30), reinterpret_cast<MkNotifierRef>(0x40));
  }

  mkp::Suites saved;
  // The global table points at these members, so they have to live until TearDown restores it.
  MkADMItemSuite items = RecordingItems();
  MkADMDialogSuite dialogs = RecordingDialogs();
  MkContextSuite context = RecordingContext();
  MkADMNotifierSuite notifiers = RecordingNotifiers();
  MkADMTrackerSuite tracker = RecordingTracker();
  std::vector<mkp::Call> dispatched;
};

// The full sequence for a user change. The modifiers are read twice, once for each key, and the
// context is popped only after the id has been read.
const std::vector<std::string> kClickCalls = {
    "ItemGetDialog",       "DialogGetPlugin",     "ContextPush", "ItemDefaultNotify",
    "NotifierIsType ADM User Changed Notifier", "TrackerGetModifiers", "TrackerGetModifiers",
    "ItemGetId",           "ContextPop"};

TEST_F(ButtonNotify, AUserChangeReadsBothKeysSeparatelyThenTheId) {
  // Every bit set besides Alt and Ctrl: only the masked values reach the operation.
  Notify(1012, true, 0xFFFFFFFFu);
  EXPECT_EQ(gCalls, kClickCalls);
  ASSERT_EQ(dispatched.size(), 1u);
  EXPECT_EQ(dispatched[0].op, mkp::OpId::kStitchMeshes);
  // From a word with all bits set, Alt arrives as 128 and Ctrl as 64, so the arguments are masked
  // bits, not plain 0 or 1.
  EXPECT_EQ(dispatched[0].args, (mkp::Args{128, 64}));
}

// 0x7F holds 64 but not 128, so Alt gives 0. For this button Ctrl arrives as 1 instead of 64, so
// the form of the argument depends on the operation.
TEST_F(ButtonNotify, CtrlWithoutAltIsReadFromItsOwnBit) {
  Notify(1006, true, 0x7F);  // Ctrl's bit and lower ones, no Alt
  ASSERT_EQ(dispatched.size(), 1u);
  EXPECT_EQ(dispatched[0].args, (mkp::Args{0, 1}));
}

// Alt is down here, yet neither the modifiers nor the id is read, because the notifier type is
// tested first.
TEST_F(ButtonNotify, OtherNotificationsStopAfterTheDefaultHandling) {
  Notify(1012, false, kMkAltKey);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"ItemGetDialog", "DialogGetPlugin", "ContextPush",
                                              "ItemDefaultNotify", "NotifierIsType ADM User Changed Notifier",
                                              "ContextPop"}));
  EXPECT_TRUE(dispatched.empty());
}

TEST_F(ButtonNotify, AnUnknownIdRunsNothingAndStillLeavesTheContext) {
  // An unknown id is noticed only once it has been read, so the calls match those of a valid
  // click, including the final pop; only the dispatch is absent.
  for (int32_t id : {1005, 999, 2000}) {
    gCalls.clear();
    Notify(id, true, 0);
    EXPECT_EQ(gCalls, kClickCalls) << id;
  }
  EXPECT_TRUE(dispatched.empty());
}

}  // namespace
