// The host's application context around a palette callback: entered when the
// scope begins, left when it ends, on every path.
#pragma once

#include "frame/suites.h"

namespace mkp {

class ScopedContext {
 public:
  explicit ScopedContext(MkPluginRef plugin) { gSuites.context->ContextPush(plugin); }
  ~ScopedContext() { gSuites.context->ContextPop(); }
  ScopedContext(const ScopedContext&) = delete;
  ScopedContext& operator=(const ScopedContext&) = delete;
};

}  // namespace mkp
