// The host's own table of the palette's buttons (their command-line names
// and English descriptions, host/app/buttons.cpp) against the palette the
// plug-in sets up through the host: the host writes its table without the
// plug-in's headers, so only this comparison keeps the two in step.
#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <set>
#include <string>

#include "adm/adm.h"
#include "buttons.h"
#include "frame/frame.h"
#include "palette/palette.h"
#include "suites/module.h"
#include "support/plugin_fixture.h"

namespace {

// The palette as the host shows it after start-up.
class HostButtonNames : public mktest::HostTest {
 protected:
  void SetUp() override {
    module.Attach(&PluginMain);
    ASSERT_EQ(module.Start(host), kMkNoErr);
    palette = host.Adm().DialogByName(mkp::kPaletteName);
    ASSERT_NE(palette, nullptr);
  }
  void TearDown() override {
    EXPECT_EQ(module.Shutdown(host), kMkNoErr);
    EXPECT_EQ(mkp::BindingCount(), 0);
    ExpectNoLiveHandles();
  }
  mkh::Module module;
  const mkh::adm::Dialog* palette = nullptr;
};

// Every button given a picture has exactly one host row, under its button
// id with that picture; a bare button has none and no description.
TEST_F(HostButtonNames, NameEveryBoundButtonOfThePaletteWithItsPicture) {
  std::map<int32_t, int32_t> shown;  // button id -> picture id, as the palette has them
  for (const auto& item : palette->items) {
    if (item->picture) {
      shown[item->id] = item->picture;
      EXPECT_NE(mkh::FindVariants(item->picture), nullptr) << "button " << item->id << " has no description";
    } else {
      EXPECT_EQ(mkh::ButtonNameOf(item->id), nullptr) << "bare button " << item->id << " has a name";
    }
  }
  EXPECT_EQ(shown.size(), std::size(mkh::kButtonNames));

  std::set<std::string> names;
  std::set<int32_t> buttons;
  for (const mkh::ButtonName& b : mkh::kButtonNames) {
    EXPECT_TRUE(names.insert(b.name).second) << b.name << " named twice";
    EXPECT_TRUE(buttons.insert(b.buttonId).second) << b.buttonId << " named twice";
    const auto it = shown.find(b.buttonId);
    ASSERT_NE(it, shown.end()) << b.name << ": button " << b.buttonId << " shows no picture";
    EXPECT_EQ(it->second, b.pictureId) << b.name;
    EXPECT_EQ(mkh::ParseButton(b.name), b.buttonId) << b.name;
    const mkh::ButtonVariants* v = mkh::FindVariants(b.pictureId);
    ASSERT_NE(v, nullptr) << b.name;
    EXPECT_EQ(v->pictureId, b.pictureId) << b.name;
  }
}

}  // namespace
