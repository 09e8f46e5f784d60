// The entry point: every host message arrives here.
//
// "SP Access" messages only move the globals block between the module and
// the host. Every other message holds the suite binding while it is handled
// (start-up, about and shut-down here; the menu item and the notifier in
// entry/menu.cpp), and a failure other than the quiet codes is shown to the
// user through the error dialog (entry/dialogs.cpp) before the binding is
// let go.
#include <new>

#include "frame/boundary.h"
#include "frame/frame.h"
#include "entry/ui.h"

namespace mkp {

namespace {

PluginGlobals* gGlobals = nullptr;
const MkBasicSuite* gBasic = nullptr;  // the basic suite of the message being handled

// Codes returned to the host without telling the user.
bool IsQuiet(MkErr err) { return err == kMkNoErr || err == 1 || err == kMkSuiteFailedErr; }

MkErr OnStartup(MkMessageData* message) {
  void* block = nullptr;
  MkErr err = gSuites.blocks->BlocksAllocate(sizeof(PluginGlobals), "globals", &block);
  if (err != kMkNoErr) return err;
  gGlobals = new (block) PluginGlobals{};
  message->globals = gGlobals;
  err = AddPluginMenuItem(*message);
  AddStartupNotifier(*message);
  return err;
}

MkErr OnShutdown(MkMessageData* message) {
  if (gGlobals && gGlobals->palette) gSuites.dialog->DialogDestroy(gGlobals->palette);
  // The blocks suite is bound once more on its own: the block must be freed
  // by the allocator that made it, whatever the table binding holds.
  const void* suite = nullptr;
  MkErr err = gBasic->AcquireSuite(kMkBlocksSuite, kMkBlocksSuiteVersion, &suite);
  if (err == kMkNoErr) {
    if (gGlobals) static_cast<const MkBlocksSuite*>(suite)->BlocksFree(gGlobals);
    gGlobals = nullptr;
    gBasic->ReleaseSuite(kMkBlocksSuite, kMkBlocksSuiteVersion);
  }
  message->globals = nullptr;
  return err;
}

MkErr OnAbout(MkMessageData* message) {
  ShowAboutDialog(*message);
  return kMkNoErr;
}

MkErr OnUnload(MkMessageData* message) {
  message->globals = gGlobals;
  return kMkNoErr;
}

MkErr OnReload(MkMessageData* message) {
  gGlobals = static_cast<PluginGlobals*>(message->globals);
  ResetBindingCount();
  return kMkNoErr;
}

bool Is(const char* a, const char* b) { return gBasic->IsEqual(a, b) != 0; }

MkErr DispatchAccess(const char* selector, MkMessageData* message) {
  if (Is(selector, kMkUnloadSelector)) return OnUnload(message);
  if (Is(selector, kMkReloadSelector)) return OnReload(message);
  return kMkNoErr;
}

MkErr DispatchBound(const char* caller, const char* selector, MkMessageData* message) {
  if (Is(caller, kMkInterfaceCaller)) {
    if (Is(selector, kMkStartupSelector)) return OnStartup(message);
    if (Is(selector, kMkAboutSelector)) return OnAbout(message);
    if (Is(selector, kMkShutdownSelector)) return OnShutdown(message);
    return kMkNoErr;
  }
  if (Is(caller, kMkMenuCaller)) {
    const auto& menu = *reinterpret_cast<const MkMenuMessage*>(message);
    if (Is(selector, kMkGoSelector)) return OnMenuGo(menu);
    if (Is(selector, kMkUpdateSelector)) return OnMenuUpdate(menu);
    return kMkNoErr;
  }
  if (Is(caller, kMkNotifierCaller) && Is(selector, kMkNotifySelector))
    return OnNotify(*reinterpret_cast<const MkNotifierMessage*>(message));
  return kMkNoErr;
}

MkErr HandleMessage(const char* caller, const char* selector, MkMessageData* message) {
  gBasic = message->basic;
  if (Is(caller, kMkAccessCaller)) return Guarded([&] { return DispatchAccess(selector, message); });

  MkErr result = BindSuites(gBasic);
  if (result == kMkNoErr) result = Guarded([&] { return DispatchBound(caller, selector, message); });
  if (!IsQuiet(result)) {
    Guarded([&] {
      ReportPluginError(*message, result);
      return kMkNoErr;
    });
  }
  UnbindSuites(gBasic);
  return result;
}

}  // namespace

PluginGlobals* Globals() { return gGlobals; }

}  // namespace mkp

extern "C" __attribute__((visibility("default"))) MkErr PluginMain(const char* caller, const char* selector,
                                                                   void* message) {
  if (!caller || !selector || !message || !static_cast<MkMessageData*>(message)->basic) return kMkBadArgumentErr;
  return mkp::Guarded([&] { return mkp::HandleMessage(caller, selector, static_cast<MkMessageData*>(message)); });
}
