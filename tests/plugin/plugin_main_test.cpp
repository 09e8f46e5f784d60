// The entry point as the host drives it: messages, the binding around them
// and the globals block across unload and reload.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "adm/adm.h"
#include "frame/frame.h"
#include "palette/palette.h"
#include "suites/module.h"
#include "support/plugin_fixture.h"

namespace {

using Entry = mktest::ModuleTest;

// Sends messages to the plugin's entry point and checks what each leaves behind: the returned
// code, the suites held from the host, the binding count and the globals block. Start and Shutdown
// bring the whole plugin up and down, while Send delivers one message, which lets a test stop
// halfway or provoke a failure. The last test loads the built module from its file instead and
// judges it through the host alone.
TEST_F(Entry, ThePaletteHoldsTheBindingBetweenMessages) {
  ASSERT_EQ(module.Start(host), kMkNoErr);
  ASSERT_NE(module.Globals(), nullptr);
  EXPECT_NE(host.Adm().DialogByName(mkp::kPaletteName), nullptr);
  EXPECT_EQ(mkp::BindingCount(), 1);
  EXPECT_EQ(host.AcquiredSuites().count(kMkMeshSuite), 1u);

  EXPECT_EQ(module.Send(host, kMkInterfaceCaller, kMkAboutSelector), kMkNoErr);
  // A message handled while the palette is up must leave the count at one, neither dropping the
  // palette's binding nor adding a lasting one, and the suites must stay acquired.
  EXPECT_EQ(mkp::BindingCount(), 1);
  EXPECT_EQ(host.AcquiredSuites().count(kMkMeshSuite), 1u);

  EXPECT_EQ(module.Shutdown(host), kMkNoErr);
  EXPECT_EQ(module.Globals(), nullptr);
  EXPECT_EQ(host.Adm().DialogByName(mkp::kPaletteName), nullptr);
}

TEST_F(Entry, UnloadAndReloadKeepTheGlobalsWithoutBinding) {
  ASSERT_EQ(module.Send(host, kMkInterfaceCaller, kMkStartupSelector), kMkNoErr);
  // The address is kept because unload and reload have to preserve this very block, not create a
  // similar one.
  void* globals = module.Globals();
  ASSERT_NE(globals, nullptr);

  EXPECT_EQ(module.Send(host, kMkAccessCaller, kMkUnloadSelector), kMkNoErr);
  EXPECT_EQ(module.Globals(), globals);
  EXPECT_TRUE(host.AcquiredSuites().empty());
  EXPECT_EQ(mkp::BindingCount(), 0);

  EXPECT_EQ(module.Send(host, kMkAccessCaller, kMkReloadSelector), kMkNoErr);
  // Asks the plugin's own side this time: after a reload it must know the old block again, without
  // having acquired a suite for it.
  EXPECT_EQ(mkp::Globals(), globals);
  EXPECT_EQ(mkp::BindingCount(), 0);
  EXPECT_TRUE(host.AcquiredSuites().empty());
}

TEST_F(Entry, UnknownMessagesAnswerZeroAndLeaveNothingBound) {
  EXPECT_EQ(module.Send(host, kMkInterfaceCaller, "Dance"), kMkNoErr);
  // A known selector from an unknown caller must not count as start-up, which the null globals
  // below confirm; caller and selector both have to match.
  EXPECT_EQ(module.Send(host, "Somebody", kMkStartupSelector), kMkNoErr);
  EXPECT_EQ(module.Send(host, kMkAccessCaller, "Dance"), kMkNoErr);
  EXPECT_EQ(mkp::BindingCount(), 0);
  EXPECT_TRUE(host.AcquiredSuites().empty());
  EXPECT_EQ(module.Globals(), nullptr);
}

TEST_F(Entry, AFailedBindingEndsTheMessageAndIsReported) {
  const MkErr refusal = MK_FOURCC('N', 'o', 'p', 'e');
  // The refusal has to be in place before the message is sent, because the suites are acquired
  // while it is handled. The code must come back to the host unchanged.
  host.RefuseSuite(kMkMatchingArtSuite, refusal);
  EXPECT_EQ(module.Send(host, kMkInterfaceCaller, kMkStartupSelector), refusal);
  EXPECT_EQ(module.Globals(), nullptr) << "the handler ran although the binding failed";
  const std::string code = std::to_string(refusal);
  const auto& log = host.Log();
  // Looks through the whole log, since the position of the line is not part of the rule; the code
  // appears in it as a decimal number.
  EXPECT_TRUE(std::any_of(log.begin(), log.end(), [&](const std::string& line) {
    return line.find("Error: " + code + ", suite: AI Matching Art Suite, version: 5!") != std::string::npos;
  }));
  EXPECT_GE(log.size(), 2u) << "the failed message itself was not reported";
}

TEST_F(Entry, TheQuietFailureCodeIsNotReported) {
  host.RefuseSuite(kMkContextSuite, kMkSuiteFailedErr);
  EXPECT_EQ(module.Send(host, kMkInterfaceCaller, kMkStartupSelector), kMkSuiteFailedErr);
  // The code is still returned to the host, but the log has one line where the test above wants at
  // least two.
  EXPECT_EQ(host.Log().size(), 1u);  // the binding's alert only
}

// The built module, loaded as mkhost loads it, with a state of its own.
using LoadedModule = mktest::HostTest;

// The loaded file has its own copy of the plugin's state, so this program's BindingCount and
// observer would not see it. The checks therefore use the mesh, the suites and the blocks in the
// host.
TEST_F(LoadedModule, ExportsAnEntryThatAnswersAClick) {
  mkh::Module loaded;
  std::string why;
  ASSERT_TRUE(loaded.Load(MK_PLUGIN_PATH, &why)) << why;
  mkh::Art* art = AddMesh(1, 1);
  SelectNodes(art, {{0, 0}});
  ASSERT_EQ(loaded.Start(host), kMkNoErr);
  EXPECT_TRUE(host.Click(mkp::kPaletteName, 1024, kMkCtrlKey));  // invert
  // Only node (0, 0) was selected, so inversion must clear it and select (1, 1). Checking both
  // tells an inversion from a plain clear or select all.
  EXPECT_FALSE(art->mesh->vertices[art->mesh->Node(0, 0)].selected);
  EXPECT_TRUE(art->mesh->vertices[art->mesh->Node(1, 1)].selected);
  ExpectNoLiveHandles();
  EXPECT_EQ(loaded.Shutdown(host), kMkNoErr);
  EXPECT_TRUE(host.AcquiredSuites().empty());
  EXPECT_TRUE(host.Adm().blocks.empty());
}

}  // namespace
