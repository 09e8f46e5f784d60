// Scoped owners of the handles the host gives an operation: each releases
// its handle exactly once, when it goes out of scope, on every path.
#pragma once

#include "mesh/mesh_calls.h"

namespace mkp {

template <class Handle, MkErr (*Release)(Handle)>
class Scoped {
 public:
  Scoped() = default;
  ~Scoped() { Reset(); }
  Scoped(const Scoped&) = delete;
  Scoped& operator=(const Scoped&) = delete;

  Handle Get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }
  // Where a host call puts a new handle; a handle held before is released first.
  Handle* Out() {
    Reset();
    return &handle_;
  }
  void Reset() {
    if (handle_) Release(handle_);
    handle_ = nullptr;
  }

 private:
  Handle handle_ = nullptr;
};

using ScopedVertex = Scoped<MkMeshVertex, VertexRelease>;
using ScopedSegment = Scoped<MkMeshSegment, SegmentRelease>;
using ScopedSelection = Scoped<MkMeshSelection, SelectionRelease>;

}  // namespace mkp
