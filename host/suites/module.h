// The plug-in module as the host holds it: loaded with dlopen, its property
// list checked, reached only through PluginMain, with the globals block the
// host keeps for it across messages (and across unload and reload).
//
// The message sequence is the editor's: Startup, the application-started
// notification, then clicks and menu commands, then Shutdown; between
// messages the module may be unloaded ("SP Access"/"Unload") and loaded
// again ("Reload"), unless it holds an access reference on itself.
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

  // Loads the shared library at path, finds PluginMain and the resources and
  // checks the property list; false with a one-line reason otherwise.
  bool Load(const std::string& path, std::string* error);
  // Uses an entry point and resources linked into this process (tests).
  void Attach(MkPluginMainProc entry, const MkResourceTable* resources = nullptr) {
    entry_ = entry;
    resources_ = resources;
  }
  void Unload();
  bool Loaded() const { return entry_ != nullptr; }
  const MkResourceTable* Resources() const { return resources_; }

  // Sends one message; the globals pointer the plug-in leaves in the
  // message is kept for the next one. payload is the menu item or notifier
  // the message is about (menu and notifier callers).
  MkErr Send(Host& host, const char* caller, const char* selector, void* payload = nullptr);

  // The whole start of a session: Startup, then the application-started
  // notification for each notifier of that type the plug-in added.
  MkErr Start(Host& host);
  MkErr Shutdown(Host& host);

  // The menu item's messages: "AI Menu"/"AI Go" and "AI Update".
  MkErr MenuGo(Host& host, MkMenuItemRef item);
  MkErr MenuUpdate(Host& host, MkMenuItemRef item);
  // The first menu item the plug-in added, or null.
  MkMenuItemRef MenuItem(const Host& host) const;

  // True while the plug-in holds an access reference on itself (the host
  // must then keep it loaded).
  bool HeldLoaded(const Host& host) const;
  // "Unload", the library closed and opened again, "Reload". A module that
  // holds itself loaded is left alone (*unloaded false). False with a reason
  // when the library cannot be loaded again.
  bool UnloadAndReload(Host& host, bool* unloaded, std::string* error);

  MkPluginRef Self() const { return reinterpret_cast<MkPluginRef>(const_cast<Module*>(this)); }
  void* Globals() const { return globals_; }

 private:
  void* library_ = nullptr;
  std::string path_;
  MkPluginMainProc entry_ = nullptr;
  const MkResourceTable* resources_ = nullptr;
  void* globals_ = nullptr;
};

// Where mkhost finds the plug-in: MKHOST_PLUGIN, else next to the executable,
// else ../lib/mesh-kneader/ from the executable's folder (an installed mkhost).
std::string DefaultPluginPath();

}  // namespace mkh
