// The plug-in frame: the entry point, the reference-counted suite binding and
// the globals block the host keeps for the plug-in across unload and reload.
#pragma once

#include <cstdint>

#include "frame/suites.h"
#include "mk_sdk.h"

// The only exported symbol of the module.
extern "C" __attribute__((visibility("default"))) MkErr PluginMain(const char* caller, const char* selector,
                                                                   void* message);

namespace mkp {

// The globals block. Allocated zeroed by the host's block allocator at
// start-up; it lives in the host while the module is unloaded.
struct PluginGlobals {
  MkMenuItemRef menuItem;
  const MkBasicSuite* basicSuite;  // the basic suite of the message that created the palette
  MkDialogRef palette;             // null while no palette exists
  MkAccessRef pluginAccess;        // held while the palette exists
  MkAppNotifierRef notifier;     // the application-started notifier
};

// The globals block of the running plug-in; null before start-up and after shut-down.
PluginGlobals* Globals();

// The suite binding. Only the hold that takes the count from 0 binds the
// suites, and only the release that brings it back from 1 unbinds them; every
// call moves the count, also a failing one, so bind and unbind always pair up.
MkErr BindSuites(const MkBasicSuite* basic);
MkErr UnbindSuites(const MkBasicSuite* basic);
int16_t BindingCount();
// The module starts afresh after a reload: nothing counts as held.
void ResetBindingCount();

// A code of the plug-in's own for a C++ exception stopped at the boundary.
constexpr MkErr kPluginExceptionErr = MK_FOURCC('P', '!', 'E', 'x');

}  // namespace mkp
