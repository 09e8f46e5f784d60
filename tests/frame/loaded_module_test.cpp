// The built plug-in module loaded through dlopen, driven through the whole
// sequence with an unload and reload between messages.
#include <gtest/gtest.h>

#include <string>

#include "adm/adm.h"
#include "suites/module.h"
#include "support/plugin_fixture.h"

namespace {

using LoadedModule = mktest::HostTest;

TEST_F(LoadedModule, SurvivesAnUnloadBetweenStartUpAndTheNotification) {
  host.Adm().resources = nullptr;  // everything comes from the module itself
  mkh::Module module;
  std::string why;
  ASSERT_TRUE(module.Load(MK_PLUGIN_PATH, &why)) << why;
  ASSERT_EQ(module.Send(host, kMkInterfaceCaller, kMkStartupSelector), kMkNoErr);
  void* globals = module.Globals();
  ASSERT_NE(globals, nullptr);
  ASSERT_EQ(host.Adm().appNotifiers.size(), 1u);

  bool unloaded = false;
  ASSERT_TRUE(module.UnloadAndReload(host, &unloaded, &why)) << why;
  EXPECT_TRUE(unloaded) << "nothing holds the module loaded yet";
  EXPECT_EQ(module.Globals(), globals);
  EXPECT_TRUE(host.AcquiredSuites().empty());

  // The notifier kept in the globals block still names the host's notifier.
  ASSERT_EQ(module.Send(host, kMkNotifierCaller, kMkNotifySelector, host.Adm().appNotifiers[0].get()), kMkNoErr);
  ASSERT_NE(host.Adm().DialogByName("MeshKneaderButtonsDialog"), nullptr);
  EXPECT_TRUE(module.HeldLoaded(host));
  ASSERT_TRUE(module.UnloadAndReload(host, &unloaded, &why));
  EXPECT_FALSE(unloaded) << "the palette holds the module loaded";

  mkh::Art* art = AddMesh(1, 1);
  SelectNodes(art, {{0, 0}});
  EXPECT_TRUE(host.Click("MeshKneaderButtonsDialog", 1024, kMkCtrlKey));  // invert the selection
  EXPECT_TRUE(art->mesh.vertices[art->mesh.Node(1, 1)].selected);
  ExpectNoLiveHandles();

  EXPECT_EQ(module.Send(host, kMkInterfaceCaller, kMkAboutSelector), kMkNoErr);
  EXPECT_EQ(host.Log().size(), 1u);
  EXPECT_EQ(module.Shutdown(host), kMkNoErr);
  EXPECT_EQ(module.Globals(), nullptr);
  EXPECT_TRUE(host.AcquiredSuites().empty());
  EXPECT_TRUE(host.Adm().blocks.empty());
  EXPECT_FALSE(module.HeldLoaded(host));
  EXPECT_EQ(host.Adm().prefs.Integer("MeshKneaderButtonsDialog", "kADM_DPDockCodeStr"), 7168);
}

}  // namespace
