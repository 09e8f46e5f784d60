// The editor's message sequence against the plug-in linked into the test:
// start-up, the application-started notification, menu commands, about,
// failures reported through the error dialog, unload and reload, shut-down.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "adm/adm.h"
#include "frame/frame.h"
#include "entry/ui.h"
#include "palette/palette.h"
#include "suites/module.h"
#include "support/plugin_fixture.h"

namespace {

// Sends the editor's messages to the plug-in linked into the test process and reads the effects
// from the host's own records: menu items, notifiers, dialogs, log lines and acquired suites. The
// start-up message registers a menu item and a notifier; the notification about that notifier then
// creates the palette. From then on the palette keeps one binding of the suites, so a count of 1
// is the resting state between messages, and another count means that a message left a hold behind
// or dropped one. The error tests refuse a suite to make start-up fail on purpose.
class Sequence : public mktest::ModuleTest {
 protected:
  mkh::adm::Dialog* Palette() { return host.Adm().DialogByName(mkp::kPaletteName); }
  mkh::adm::MenuItem* Item() { return host.Adm().FindMenuItem(module.MenuItem(host)); }
  std::vector<std::string> Lines(const std::string& prefix) {
    std::vector<std::string> lines;
    for (const std::string& l : host.Log())
      if (l.rfind(prefix, 0) == 0) lines.push_back(l);
    return lines;
  }
};

TEST_F(Sequence, StartUpAddsTheMenuItemAndTheNotifierThatCreatesThePalette) {
  ASSERT_EQ(module.Send(host, kMkInterfaceCaller, kMkStartupSelector), kMkNoErr);
  ASSERT_NE(Item(), nullptr);
  EXPECT_EQ(Item()->group, "Tool Palettes");
  EXPECT_EQ(Item()->text, "Mesh Kneader");
  EXPECT_EQ(Item()->options, kMkMenuWantsUpdate);
  ASSERT_EQ(host.Adm().appNotifiers.size(), 1u);
  EXPECT_EQ(host.Adm().appNotifiers[0]->type, kMkApplicationStartedNotifier);
  // Start-up binds suites for its own message and lets go of them, and no palette is there yet to
  // hold one.
  EXPECT_EQ(Palette(), nullptr);
  EXPECT_EQ(mkp::BindingCount(), 0);

  // A notification about some other notifier creates nothing.
  MkAppNotifierRef other = nullptr;
  // It has the same type as the plug-in's own notifier, so the two can be told apart by reference
  // but not by type.
  ASSERT_EQ(mkh::adm::AppNotifierSuite().NotifierAdd(module.Self(), "other", kMkApplicationStartedNotifier, &other),
            kMkNoErr);
  EXPECT_EQ(module.Send(host, kMkNotifierCaller, kMkNotifySelector, other), kMkNoErr);
  EXPECT_EQ(Palette(), nullptr);

  EXPECT_EQ(module.Send(host, kMkNotifierCaller, kMkNotifySelector, host.Adm().appNotifiers[0].get()), kMkNoErr);
  ASSERT_NE(Palette(), nullptr);
  EXPECT_EQ(Palette()->title, "Mesh Kneader (0.35.1)");
  EXPECT_EQ(Palette()->style, mkp::kPaletteStyle);
  EXPECT_EQ(mkp::BindingCount(), 1) << "the palette holds the binding between messages";
  EXPECT_TRUE(module.HeldLoaded(host));
}

TEST_F(Sequence, TheMenuItemTogglesThePaletteAndItsCheckMark) {
  ASSERT_EQ(module.Start(host), kMkNoErr);
  MkMenuItemRef item = module.MenuItem(host);
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(Palette()->visible);
  EXPECT_EQ(module.MenuUpdate(host, item), kMkNoErr);
  EXPECT_TRUE(Item()->checked);

  EXPECT_EQ(module.MenuGo(host, item), kMkNoErr);
  EXPECT_FALSE(Palette()->visible);
  EXPECT_TRUE(Item()->checked) << "the mark changes with the next update only";
  EXPECT_EQ(module.MenuUpdate(host, item), kMkNoErr);
  EXPECT_FALSE(Item()->checked);

  EXPECT_EQ(module.MenuGo(host, item), kMkNoErr);
  EXPECT_TRUE(Palette()->visible);
  EXPECT_EQ(module.MenuUpdate(host, item), kMkNoErr);
  EXPECT_TRUE(Item()->checked);
  // Hiding the palette does not close it, so its hold on the binding is neither dropped nor taken
  // twice.
  EXPECT_EQ(mkp::BindingCount(), 1);
}

TEST_F(Sequence, AMenuMessageForAnotherItemLeavesThePaletteAlone) {
  ASSERT_EQ(module.Start(host), kMkNoErr);
  // A length byte comes first: 5 for the five letters of "Other".
  const unsigned char text[] = {5, 'O', 't', 'h', 'e', 'r'};
  const MkMenuItemData data = {"Tool Palettes", text};
  MkMenuItemRef other = nullptr;
  // The new item sits in the same group, so the plug-in has to compare the item itself.
  ASSERT_EQ(mkh::adm::MenuSuite().MenuAddItem(module.Self(), "Other", &data, 0, &other), kMkNoErr);
  EXPECT_EQ(module.MenuGo(host, other), kMkNoErr);
  EXPECT_TRUE(Palette()->visible);
}

TEST_F(Sequence, UnloadAndReloadKeepTheGlobalsAndStartTheCountAgain) {
  // Start-up without the notification leaves no palette, so the count is 0 before the hold taken
  // below.
  ASSERT_EQ(module.Send(host, kMkInterfaceCaller, kMkStartupSelector), kMkNoErr);
  void* globals = module.Globals();
  ASSERT_NE(globals, nullptr);
  ASSERT_EQ(mkp::BindSuites(host.Basic()), kMkNoErr);  // a hold the unload forgets
  EXPECT_EQ(module.Send(host, kMkAccessCaller, kMkUnloadSelector), kMkNoErr);
  EXPECT_EQ(module.Globals(), globals);
  EXPECT_EQ(module.Send(host, kMkAccessCaller, kMkReloadSelector), kMkNoErr);
  // The block outlives the unload on the host's side, and the reload hands the same one back.
  EXPECT_EQ(mkp::Globals(), globals);
  EXPECT_EQ(mkp::BindingCount(), 0);
  // The forgotten hold's suites are still acquired from the host: give them
  // back (trying each version), so that only the new binding counts below.
  for (const auto& [name, count] : host.AcquiredSuites())
    for (int32_t version = 1; version <= 12; ++version)
      for (int k = 0; k < count; ++k) host.ReleaseSuite(name.c_str(), version);
  ASSERT_TRUE(host.AcquiredSuites().empty());

  // The next message binds afresh, and the notifier in the kept block still matches.
  EXPECT_EQ(module.Send(host, kMkNotifierCaller, kMkNotifySelector, host.Adm().appNotifiers[0].get()), kMkNoErr);
  EXPECT_NE(Palette(), nullptr);
  EXPECT_EQ(mkp::BindingCount(), 1);
}

TEST_F(Sequence, TheAboutDialogIsShownAndClosed) {
  ASSERT_EQ(module.Start(host), kMkNoErr);
  EXPECT_EQ(module.Send(host, kMkInterfaceCaller, kMkAboutSelector), kMkNoErr);
  // The dialog is shown and gone within the one message: the log has its line, the dialog list
  // does not.
  const auto about = Lines("dialog: About This Plug-in: ");
  ASSERT_EQ(about.size(), 1u);
  EXPECT_EQ(host.Adm().dialogs.size(), 1u) << "only the palette stays";
  EXPECT_EQ(mkp::BindingCount(), 1);
}

// A suite refused with a chosen code fails the start-up after the dialog
// suites are bound, so every path of the error report is reached.
struct Report {
  const char* code;     // as MKHOST_REFUSE_SUITE takes it
  MkErr value;
  const char* dialog;  // the error dialog's line, or null when none is shown
};

class ErrorReport : public Sequence, public ::testing::WithParamInterface<Report> {};

TEST_P(ErrorReport, TheFailedMessageIsShownWithItsTextAndCode) {
  const Report& r = GetParam();
  host.RefuseSuite(kMkPreferenceSuite, r.value);
  EXPECT_EQ(module.Send(host, kMkInterfaceCaller, kMkStartupSelector), r.value);
  EXPECT_EQ(module.Globals(), nullptr);
  const std::string alert =
      "dialog: Alert: Error: " + std::to_string(r.value) + ", suite: AI Preference Suite, version: 4!";
  // Comparing whole lists also pins the number of lines: the alert comes once for all codes, even
  // those with no error dialog.
  EXPECT_EQ(Lines("dialog: Alert: "), std::vector<std::string>{alert});
  const auto shown = Lines("dialog: Plug-in Error");
  if (r.dialog) {
    EXPECT_EQ(shown, std::vector<std::string>{r.dialog}) << r.code;
  } else {
    EXPECT_TRUE(shown.empty()) << r.code;
  }
  EXPECT_TRUE(host.Adm().dialogs.empty());
}

// In these cases a code whose upper 16 bits are all zeros (271, 12345) or all ones (-108) is shown
// as a number and another as its four bytes: -70000 is 0xFFFEEE90. The codes 1, S!Fd and STOP
// bring up the alert alone. Tests are named by index, since a code such as !sel holds characters
// gtest does not allow in a name.
INSTANTIATE_TEST_SUITE_P(
    Codes, ErrorReport,
    ::testing::Values(
        Report{"-108", -108, "dialog: Plug-in Error: The filter cannot complete because there isn't enough memory "
                             "(RAM) available.: -108"},
        Report{"271", 271, "dialog: Plug-in Error: The filter cannot complete because there isn't enough memory "
                           "(RAM) available.: 271"},
        Report{"SEGM", MK_FOURCC('S', 'E', 'G', 'M'),
               "dialog: Plug-in Error: The filter cannot complete because a layer is locked or invisible.: SEGM"},
        Report{"!sel", MK_FOURCC('!', 's', 'e', 'l'),
               "dialog: Plug-in Error: The selection is not valid for this filter.: !sel"},
        Report{"12345", 12345, "dialog: Plug-in Error: The filter cannot complete because of an unknown error.: 12345"},
        // A code below -32768 is not in the list's 16-bit form; its upper half is not all ones.
        Report{"-70000", -70000, "dialog: Plug-in Error: The filter cannot complete because of an unknown error.: "
                                 "\xff\xfe\xee\x90"},
        Report{"1", 1, nullptr}, Report{"S!Fd", kMkSuiteFailedErr, nullptr}, Report{"STOP", kMkStopErr, nullptr}),
    [](const ::testing::TestParamInfo<Report>& info) { return "Code" + std::to_string(info.index); });

TEST_F(Sequence, ARefusalBeforeTheDialogSuitesShowsNothing) {
  // Here there is no alert either, as the dialog suites are not bound yet; the code still comes
  // back as the answer.
  host.RefuseSuite(kMkMenuSuite, -108);
  EXPECT_EQ(module.Send(host, kMkInterfaceCaller, kMkStartupSelector), -108);
  EXPECT_TRUE(host.Log().empty());
}

TEST_F(Sequence, AnUnknownSelectorAnswersZeroAndTheBindingIsUndone) {
  ASSERT_EQ(module.Start(host), kMkNoErr);
  // A copy from before the messages: equal names and counts afterwards show that whatever a
  // message acquired was given back.
  const auto bound = host.AcquiredSuites();
  // "Somebody" is an unknown caller as well, and is answered the same way as the three known ones.
  for (const char* caller : {kMkInterfaceCaller, kMkMenuCaller, kMkNotifierCaller, "Somebody"})
    EXPECT_EQ(module.Send(host, caller, "Dance"), kMkNoErr) << caller;
  EXPECT_EQ(host.AcquiredSuites(), bound);
  EXPECT_EQ(mkp::BindingCount(), 1);
  EXPECT_TRUE(host.Log().empty());
}

}  // namespace
