/*
 * Loads a plug-in library, checks what it exports and turns host events into calls of its entry
 * point. Start, Shutdown, the menu calls and the unload cycle all go through Send, which builds
 * the message record, calls the plug-in and stores the globals pointer it leaves behind. Load or
 * Attach has to come first, since Send answers kMkBadHandleErr without an entry point. The
 * Module's own address serves as the plug-in reference, so notifiers, menu items and access counts
 * are matched to it by pointer.
 */
#include "module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "adm/adm.h"
#include "adm/resources.h"
#include "host.h"
#include "line_batch.h"

namespace mkh {

Module::~Module() { Unload(); }

bool Module::Load(const std::string& path, std::string* error) {
  Unload();
  if (access(path.c_str(), R_OK) != 0) {
    *error = "plug-in " + path + ": " + std::strerror(errno);
    return false;
  }
  // RTLD_NOW makes an unresolved symbol fail here, with a reason to report, instead of at a later
  // call into the plug-in.
  void* lib = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!lib) {
    const char* why = dlerror();
    *error = "plug-in " + path + " is not a loadable module: " + (why ? why : "unknown reason");
    return false;
  }
  void* entry = dlsym(lib, "PluginMain");
  if (!entry) {
    dlclose(lib);
    *error = "plug-in " + path + " has no PluginMain";
    return false;
  }
  void* resources = dlsym(lib, kMkResourcesSymbol);
  const MkResourceTable* table = resources ? reinterpret_cast<MkPluginResourcesProc>(resources)() : nullptr;
  std::string why;
  if (!table) why = std::string("has no resources (no ") + kMkResourcesSymbol + ")";
  if (table && !adm::CheckPropertyList(table, &why)) table = nullptr;
  if (!table) {
    dlclose(lib);
    *error = "plug-in " + path + " " + why;
    return false;
  }
  // Nothing is stored before all checks have passed, so after a failed load entry_ stays null from
  // the Unload above.
  library_ = lib;
  path_ = path;
  entry_ = reinterpret_cast<MkPluginMainProc>(entry);
  resources_ = table;
  return true;
}

void Module::Unload() {
  if (library_) dlclose(library_);
  library_ = nullptr;
  entry_ = nullptr;
  resources_ = nullptr;
}

MkErr Module::Send(Host& host, const char* caller, const char* selector, void* payload) {
  if (!entry_) return kMkBadHandleErr;
  // The dialogs the plug-in makes are built from its resources (a module
  // attached without resources leaves the host's as they are).
  if (resources_) host.Adm().resources = resources_;
  // A menu message is a prefix of the notifier record, so one record serves all callers.
  MkNotifierMessage message{};
  message.d.checkWord = kMkCheckWord;
  message.d.self = Self();
  message.d.globals = globals_;
  message.d.basic = host.Basic();
  message.notifier = payload;
  if (std::strcmp(caller, kMkNotifierCaller) == 0) {
    const adm::AppNotifier* n = host.Adm().FindAppNotifier(static_cast<MkAppNotifierRef>(payload));
    message.type = n ? n->type.c_str() : nullptr;
  }
  MkErr err = entry_(caller, selector, &message);
  ApplyPendingLines();  // the host's own code reads the document from here on
  // Kept even when err is a failure: a start-up can allocate its block and then fail to add the
  // menu item.
  globals_ = message.d.globals;
  return err;
}

MkErr Module::Start(Host& host) {
  MkErr err = Send(host, kMkInterfaceCaller, kMkStartupSelector);
  if (err != kMkNoErr) return err;
  // The notifiers the start-up added, in the order they were added.
  std::vector<adm::AppNotifier*> started;
  // Collected before anything is sent, so appNotifiers is not being walked while the plug-in runs
  // and may change it.
  for (const auto& n : host.Adm().appNotifiers)
    if (n->plugin == Self() && n->type == kMkApplicationStartedNotifier) started.push_back(n.get());
  // A failing notifier does not stop the later ones; the last failure is what Start returns.
  for (adm::AppNotifier* n : started)
    if (MkErr e = Send(host, kMkNotifierCaller, kMkNotifySelector, adm::Ref(n))) err = e;
  return err;
}

MkErr Module::Shutdown(Host& host) { return Send(host, kMkInterfaceCaller, kMkShutdownSelector); }

MkErr Module::MenuGo(Host& host, MkMenuItemRef item) { return Send(host, kMkMenuCaller, kMkGoSelector, item); }

MkErr Module::MenuUpdate(Host& host, MkMenuItemRef item) {
  return Send(host, kMkMenuCaller, kMkUpdateSelector, item);
}

MkMenuItemRef Module::MenuItem(const Host& host) const {
  for (const auto& m : const_cast<Host&>(host).Adm().menuItems)
    if (m->plugin == Self()) return adm::Ref(m.get());
  return nullptr;
}

bool Module::HeldLoaded(const Host& host) const {
  const auto& access = const_cast<Host&>(host).Adm().access;
  auto it = access.find(Self());
  return it != access.end() && it->second->count > 0;
}

bool Module::UnloadAndReload(Host& host, bool* unloaded, std::string* error) {
  *unloaded = false;
  if (!entry_ || HeldLoaded(host)) return true;
  Send(host, kMkAccessCaller, kMkUnloadSelector);
  // An attached module has no library to reopen and gets both messages with its code still in
  // place.
  if (library_) {
    const std::string path = path_;
    void* globals = globals_;
    if (!Load(path, error)) return false;
    globals_ = globals;
  }
  *unloaded = true;
  Send(host, kMkAccessCaller, kMkReloadSelector);
  return true;
}

std::string DefaultPluginPath() {
  if (const char* env = std::getenv("MKHOST_PLUGIN"); env && *env) return env;
  char buf[PATH_MAX];
  // readlink writes no terminating zero, so one byte of buf is kept for it.
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  std::string dir = ".";
  if (n > 0) {
    buf[n] = 0;
    dir = buf;
    dir = dir.substr(0, dir.rfind('/'));
  }
  // Next to mkhost in a build folder; in lib/mesh-kneader beside bin when installed.
  const std::string beside = dir + "/libmeshkneader.so";
  const std::string installed = dir + "/../lib/mesh-kneader/libmeshkneader.so";
  // The installed path wins only when it alone exists. With neither file present the result is the
  // path beside the executable, which Load then names in its error.
  if (access(beside.c_str(), F_OK) != 0 && access(installed.c_str(), F_OK) == 0) return installed;
  return beside;
}

}  // namespace mkh
