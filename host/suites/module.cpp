#include "module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>

#include "host.h"

namespace mkh {

Module::~Module() { Unload(); }

bool Module::Load(const std::string& path, std::string* error) {
  Unload();
  if (access(path.c_str(), R_OK) != 0) {
    *error = "plug-in " + path + ": " + std::strerror(errno);
    return false;
  }
  void* lib = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!lib) {
    const char* why = dlerror();
    *error = "plug-in " + path + " is not a loadable module: " + (why ? why : "unknown reason");
    return false;
  }
  void* sym = dlsym(lib, "PluginMain");
  if (!sym) {
    dlclose(lib);
    *error = "plug-in " + path + " has no PluginMain";
    return false;
  }
  library_ = lib;
  entry_ = reinterpret_cast<MkPluginMainProc>(sym);
  return true;
}

void Module::Unload() {
  if (library_) dlclose(library_);
  library_ = nullptr;
  entry_ = nullptr;
}

MkErr Module::Send(Host& host, const char* caller, const char* selector, void* payload) {
  if (!entry_) return kMkBadHandleErr;
  // A menu message is a prefix of the notifier record, so one record serves all callers.
  MkNotifierMessage message{};
  message.d.checkWord = kMkCheckWord;
  message.d.self = Self();
  message.d.globals = globals_;
  message.d.basic = host.Basic();
  message.notifier = payload;
  message.type = std::strcmp(caller, kMkNotifierCaller) == 0 ? "AI Application Started Notifier" : nullptr;
  MkErr err = entry_(caller, selector, &message);
  globals_ = message.d.globals;
  return err;
}

MkErr Module::Start(Host& host) {
  MkErr err = Send(host, kMkInterfaceCaller, kMkStartupSelector);
  if (err != kMkNoErr) return err;
  return Send(host, kMkNotifierCaller, kMkNotifySelector);
}

MkErr Module::Shutdown(Host& host) { return Send(host, kMkInterfaceCaller, kMkShutdownSelector); }

std::string DefaultPluginPath() {
  if (const char* env = std::getenv("MKHOST_PLUGIN"); env && *env) return env;
  char buf[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  std::string dir = ".";
  if (n > 0) {
    buf[n] = 0;
    dir = buf;
    dir = dir.substr(0, dir.rfind('/'));
  }
  return dir + "/libmeshkneader.so";
}

}  // namespace mkh
