/*
 * Takes the plug-in through one run: Open has to succeed before Start, and Shutdown comes last,
 * saving the preferences once the module has shut down.
 */
#include "session.h"

#include <cstdio>

#include "adm/adm.h"

namespace mkh {

bool Session::Open(std::string* error) {
  host_.RefuseSuiteFromEnvironment();
  if (!module_.Load(DefaultPluginPath(), error)) return false;
  std::string warning;
  host_.Adm().prefs.Load(adm::Preferences::DefaultPath(), &warning);
  // A preferences warning is only printed; Open still succeeds.
  if (!warning.empty()) std::fprintf(stderr, "mkhost: %s\n", warning.c_str());
  return true;
}

void Session::Start() {
  module_.Start(host_);
  FlushLog();
}

void Session::Shutdown() {
  module_.Shutdown(host_);
  FlushLog();
  std::string error;
  if (!host_.Adm().prefs.Save(&error)) std::fprintf(stderr, "mkhost: %s\n", error.c_str());
}

void Session::FlushLog() {
  for (const std::string& line : host_.Log()) std::fprintf(stderr, "%s\n", line.c_str());
  // Without this the next flush would print the same lines again.
  host_.Log().clear();
}

std::string Session::LiveHandles() const {
  std::string left;
  for (const auto& [kind, count] : host_.LiveHandles())
    if (count > 0) left += " " + kind + " " + std::to_string(count);
  return left;
}

}  // namespace mkh
