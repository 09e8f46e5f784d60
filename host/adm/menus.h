// The host's menu items and application notifiers, added by the plug-in at
// start-up and alive as long as the host runs.
//
// Invariants: a menu item or notifier reference is the address of a record in
// State's lists; a reference not found there is refused.
#pragma once

#include <cstdint>
#include <string>

#include "mk_sdk.h"

namespace mkh {
namespace adm {

struct MenuItem {
  MkPluginRef plugin = nullptr;
  std::string key, group, text;
  int32_t options = 0;
  bool checked = false;
};

struct AppNotifier {
  MkPluginRef plugin = nullptr;
  std::string name, type;
};

inline MkMenuItemRef Ref(MenuItem* m) { return reinterpret_cast<MkMenuItemRef>(m); }
inline MkAppNotifierRef Ref(AppNotifier* n) { return reinterpret_cast<MkAppNotifierRef>(n); }

const MkMenuSuite& MenuSuite();
const MkNotifierSuite& AppNotifierSuite();

}  // namespace adm
}  // namespace mkh
