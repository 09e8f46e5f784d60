// One run of the plug-in inside mkhost: the host over a document, the module
// loaded from its file, the preferences read at the start and written at the
// end, and the host's log flushed to standard error as it grows.
#pragma once

#include <string>

#include "document.h"
#include "host.h"
#include "module.h"

namespace mkh {

class Session {
 public:
  explicit Session(Document* doc) : host_(doc) {}

  // Loads the plug-in (MKHOST_PLUGIN or next to mkhost) and the preferences,
  // and applies MKHOST_REFUSE_SUITE. False with a one-line reason.
  bool Open(std::string* error);
  // Startup and the application-started notification.
  void Start();
  // Shutdown, then the preferences written back.
  void Shutdown();

  // Writes the dialog and alert lines gathered so far to standard error.
  void FlushLog();
  // The live handle kinds as " KIND COUNT ...", empty when none is alive.
  std::string LiveHandles() const;

  Host& host() { return host_; }
  Module& module() { return module_; }

 private:
  Host host_;
  Module module_;
};

// The palette's dialog name.
constexpr const char* kPaletteDialog = "MeshKneaderButtonsDialog";

}  // namespace mkh
