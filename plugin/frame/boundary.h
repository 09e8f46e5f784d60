// No exception leaves the plug-in: every entry from the host (PluginMain, the
// dialog and item callbacks) runs its body through Guarded.
#pragma once

#include <new>

#include "frame/frame.h"

namespace mkp {

template <class Body>
MkErr Guarded(Body&& body) noexcept {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return kMkNoMemoryErr;
  } catch (...) {
    return kPluginExceptionErr;
  }
}

}  // namespace mkp
