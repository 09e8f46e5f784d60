// The plug-in module as the host holds it: loaded with dlopen, reached only
// through PluginMain, with the globals block the host keeps for it across
// messages (and across unload and reload).
#pragma once

#include <string>

#include "mk_sdk.h"

namespace mkh {

class Host;

class Module {
 public:
  Module() = default;
  ~Module();
  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;

  // Loads the shared library at path and finds PluginMain; false with a
  // one-line reason otherwise.
  bool Load(const std::string& path, std::string* error);
  // Uses an entry point linked into this process (tests).
  void Attach(MkPluginMainProc entry) { entry_ = entry; }
  void Unload();
  bool Loaded() const { return entry_ != nullptr; }

  // Sends one message; the globals pointer the plug-in leaves in the
  // message is kept for the next one. payload is the menu item or notifier
  // the message is about (menu and notifier callers).
  MkErr Send(Host& host, const char* caller, const char* selector, void* payload = nullptr);

  // The whole start of a session: Startup, then the application-started notification.
  MkErr Start(Host& host);
  MkErr Shutdown(Host& host);

  MkPluginRef Self() const { return reinterpret_cast<MkPluginRef>(const_cast<Module*>(this)); }
  void* Globals() const { return globals_; }

 private:
  void* library_ = nullptr;
  MkPluginMainProc entry_ = nullptr;
  void* globals_ = nullptr;
};

// Where mkhost finds the plug-in: MKHOST_PLUGIN, else next to the executable.
std::string DefaultPluginPath();

}  // namespace mkh
