// The palette's docking state across runs: read from the preferences when
// the palette is made, written in a fixed order when it is destroyed.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "adm/adm.h"
#include "document.h"
#include "host.h"
#include "frame/frame.h"
#include "palette/palette.h"
#include "resources/resources.h"
#include "suites/module.h"

namespace fs = std::filesystem;

namespace {

// Runs the plug-in against a fresh host and a preferences file in a temporary folder, once or
// twice in a row, to see what the palette stores and restores. Starting the module makes the
// palette, which reads its section; shutting the module down destroys it, which writes the
// section. The file is the only thing that carries state from one HostRun to the next.
const std::string kSection = mkp::kPaletteName;

// One run of the host: a fresh host and module over the preferences file.
struct HostRun {
  // Declared before the host, which keeps its address, so it is built first and destroyed last.
  mkh::Document doc;
  mkh::Host host{&doc};
  mkh::Module module;
  // The preferences must be loaded before Start, because the palette reads its place while it is
  // being made. A file that does not exist yet gives no warning.
  explicit HostRun(const std::string& prefs) {
    host.Adm().resources = MkPluginResources();
    std::string warning;
    host.Adm().prefs.Load(prefs, &warning);
    EXPECT_TRUE(warning.empty()) << warning;
    module.Attach(&PluginMain);
    EXPECT_EQ(module.Start(host), kMkNoErr);
  }
  mkh::adm::Dialog& Palette() {
    mkh::adm::Dialog* d = host.Adm().DialogByName(mkp::kPaletteName);
    EXPECT_NE(d, nullptr);
    return *d;
  }
  // Saving has to follow Shutdown: the palette writes its keys only when it is destroyed, so an
  // earlier save would miss them. The checks after it make sure that no binding, suite or handle
  // outlives the module.
  void Finish() {
    EXPECT_EQ(module.Shutdown(host), kMkNoErr);
    std::string error;
    EXPECT_TRUE(host.Adm().prefs.Save(&error)) << error;
    EXPECT_EQ(mkp::BindingCount(), 0);
    EXPECT_TRUE(host.AcquiredSuites().empty());
    EXPECT_EQ(host.LiveHandleCount(), 0);
  }
};

class Docking : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folder.
    dir_ = fs::temp_directory_path() / ("mk-docking-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    prefs_ = (dir_ / "config" / "prefs.json").string();  // the folder does not exist yet
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
  std::string prefs_;
};

TEST_F(Docking, FirstUseJoinsTheDefaultGroupAndShutDownWritesTheFiveKeysInOrder) {
  HostRun run(prefs_);
  EXPECT_EQ(run.Palette().groupName, "Kneader_Plug-ins");
  EXPECT_EQ(run.Palette().groupPosition, 7168);
  // Copied now, since the palette no longer exists after Finish.
  const MkADMRect bounds = run.Palette().bounds;
  run.Finish();

  const mkh::adm::Preferences& p = run.host.Adm().prefs;
  const std::vector<std::string> order = {kSection + "/kADM_DPDockCodeStr", kSection + "/kADM_DPDockGroupStr",
                                          kSection + "/kADM_DPLocationStr", kSection + "/kADM_DPSizeStr",
                                          kSection + "/kADM_DPVisibleStr"};
  EXPECT_EQ(p.Writes(), order);
  EXPECT_EQ(p.Integer(kSection, "kADM_DPDockCodeStr"), 7168);
  EXPECT_EQ(p.Text(kSection, "kADM_DPDockGroupStr"), "Kneader_Plug-ins");
  auto location = p.Point(kSection, "kADM_DPLocationStr");
  auto size = p.Point(kSection, "kADM_DPSizeStr");
  ASSERT_TRUE(location && size);
  EXPECT_EQ(location->h, bounds.left);
  EXPECT_EQ(location->v, bounds.top);
  EXPECT_EQ(size->h, 195);
  EXPECT_EQ(size->v, 160);
  EXPECT_EQ(p.Boolean(kSection, "kADM_DPVisibleStr"), true);
  // Saving must also have made the missing config folder.
  EXPECT_TRUE(fs::exists(prefs_));
}

TEST_F(Docking, AMovedAndHiddenPaletteIsRememberedForTheNextStart) {
  {
    HostRun first(prefs_);
    mkh::adm::Dialog& palette = first.Palette();
    palette.groupName = "Colour tools";  // the user docks it elsewhere
    palette.groupPosition = 0x0201;
    // The menu item toggles the palette, which is visible after the start, so one call hides it.
    EXPECT_EQ(first.module.MenuGo(first.host, first.module.MenuItem(first.host)), kMkNoErr);
    EXPECT_FALSE(palette.visible);
    first.Finish();
    EXPECT_EQ(first.host.Adm().prefs.Boolean(kSection, "kADM_DPVisibleStr"), false);
  }
  HostRun second(prefs_);
  EXPECT_EQ(second.Palette().groupName, "Colour tools");
  EXPECT_EQ(second.Palette().groupPosition, 0x0201);
  second.Finish();
}

TEST_F(Docking, AStoredValueOfTheWrongTypeLeavesTheDefault) {
  fs::create_directories(fs::path(prefs_).parent_path());
  // Swaps the types, a number for the group name and a text for the position. The file is still
  // valid JSON, so loading it gives no warning, and each value falls back to its default.
  std::ofstream(prefs_) << R"({")" << kSection
                        << R"(": {"kADM_DPDockGroupStr": 12, "kADM_DPDockCodeStr": "high"}})";
  HostRun run(prefs_);
  EXPECT_EQ(run.Palette().groupName, "Kneader_Plug-ins");
  EXPECT_EQ(run.Palette().groupPosition, 7168);
  run.Finish();
}

}  // namespace
