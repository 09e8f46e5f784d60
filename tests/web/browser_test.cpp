// The page in a real browser: headless Chromium loads it from the server and
// runs its script, which must lay out the whole palette. Skipped where no
// Chromium is installed (set MK_CHROMIUM to use one that is not on PATH).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "support/mkhost_runner.h"
#include "support/programs.h"
#include "workbench.h"

namespace {

class Browser : public mktest::MkhostTest {};

TEST_F(Browser, ThePageLaysOutThePaletteItServes) {
  const std::string chromium = mktest::FindChromium();
  if (chromium.empty()) GTEST_SKIP() << "no chromium on PATH (or MK_CHROMIUM): the page is not tried in a browser";

  setenv("MKHOST_PLUGIN", MK_PLUGIN_PATH, 1);
  setenv("MKHOST_PREFS", P("prefs.json").c_str(), 1);
  mkh::WorkbenchOptions options;
  options.port = 0;
  options.echoDialogs = false;
  mkh::Workbench bench(options);
  std::string error;
  ASSERT_TRUE(bench.Start(&error)) << error;

  // Chromium refuses to start as root without --no-sandbox; users are not root.
  const std::string sandbox = ::geteuid() == 0 ? " --no-sandbox" : "";
  const std::string cmd = chromium + " --headless --disable-gpu --disable-quic --no-first-run" +
                          " --disable-background-networking --disable-component-update --disable-sync" + sandbox +
                          " --user-data-dir=" + P("profile") + " --virtual-time-budget=10000 --dump-dom http://127.0.0.1:" +
                          std::to_string(bench.Port()) + "/ >" + P("dom.html") + " 2>" + P("chromium.log");
  const int status = std::system(cmd.c_str());
  bench.Stop();
  ASSERT_EQ(status, 0) << mktest::Slurp(P("chromium.log"));

  const std::string dom = mktest::Slurp(P("dom.html"));
  int buttons = 0;
  for (size_t at = dom.find("data-id=\"10"); at != std::string::npos; at = dom.find("data-id=\"10", at + 1)) ++buttons;
  EXPECT_EQ(buttons, 36) << dom.substr(0, 2000);
  EXPECT_NE(dom.find("aria-label=\"filter-selection\""), std::string::npos);
  EXPECT_NE(dom.find("/api/picture/173.png"), std::string::npos);
}

}  // namespace
