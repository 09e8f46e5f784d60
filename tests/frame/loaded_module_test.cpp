// The built plug-in module loaded through dlopen, driven through the whole
// sequence with an unload and reload between messages.
#include <dlfcn.h>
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
  EXPECT_TRUE(art->mesh->vertices[art->mesh->Node(1, 1)].selected);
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

TEST_F(LoadedModule, ClosingThePaletteLetsTheModuleReallyUnloadAndKeepsItsState) {
  host.Adm().resources = nullptr;
  mkh::Module module;
  std::string why;
  ASSERT_TRUE(module.Load(MK_PLUGIN_PATH, &why)) << why;
  ASSERT_EQ(module.Start(host), kMkNoErr);
  void* globals = module.Globals();
  mkh::adm::Dialog* palette = host.Adm().DialogByName("MeshKneaderButtonsDialog");
  ASSERT_NE(palette, nullptr);
  ASSERT_TRUE(module.HeldLoaded(host));

  // Closed for good: the palette writes its place and lets go of the module.
  host.Adm().DestroyDialog(palette);
  EXPECT_EQ(host.Adm().DialogByName("MeshKneaderButtonsDialog"), nullptr);
  EXPECT_FALSE(module.HeldLoaded(host));
  EXPECT_EQ(host.Adm().prefs.Integer("MeshKneaderButtonsDialog", "kADM_DPDockCodeStr"), 7168);
  EXPECT_TRUE(host.AcquiredSuites().empty());

  bool unloaded = false;
  ASSERT_TRUE(module.UnloadAndReload(host, &unloaded, &why)) << why;
  ASSERT_TRUE(unloaded);
  EXPECT_EQ(module.Globals(), globals) << "the globals block lives across the reload";

  // The reloaded module is a fresh copy that finds its state in the globals:
  // its menu item is still the one it added, and its messages still work.
  MkMenuItemRef item = module.MenuItem(host);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(module.MenuUpdate(host, item), kMkNoErr);
  EXPECT_EQ(module.Send(host, kMkInterfaceCaller, kMkAboutSelector), kMkNoErr);
  EXPECT_EQ(host.Log().size(), 1u);
  ExpectNoLiveHandles();
  EXPECT_EQ(module.Shutdown(host), kMkNoErr);
  EXPECT_TRUE(host.Adm().blocks.empty());

  // Nothing in the module keeps it mapped once it is closed: an unload is a
  // real one.
  module.Unload();
  void* still = dlopen(MK_PLUGIN_PATH, RTLD_NOW | RTLD_NOLOAD);
  EXPECT_EQ(still, nullptr) << "the module stays mapped after dlclose";
  if (still) dlclose(still);
}

}  // namespace
