#include "handles.h"

namespace mkh {

std::map<std::string, int> Handles::Live() const {
  return {{"art list", artLists.Live()},
          {"selection", selections.Live()},
          {"vertex", vertices.Live()},
          {"segment", segments.Live()}};
}

int Handles::LiveCount() const {
  return artLists.Live() + selections.Live() + vertices.Live() + segments.Live();
}

void ArtRegistry::Sync() {
  const auto& pool = doc_->pool;
  // The pool only grows; should it ever shrink, start over.
  if (pool.size() < synced_) {
    known_.clear();
    synced_ = 0;
    last_ = before_ = handed_ = nullptr;
  }
  // Room for a large batch at once rather than a rehash at every doubling.
  if (pool.size() - synced_ > known_.size()) known_.reserve(pool.size());
  for (; synced_ < pool.size(); ++synced_) known_.insert(pool[synced_].get());
}

bool ArtRegistry::Known(MkArtHandle h) {
  const auto& pool = doc_->pool;
  if (!pool.empty() && static_cast<const void*>(pool.back().get()) == h) return true;
  if (pool.size() != synced_) Sync();
  return known_.count(h) != 0;
}

}  // namespace mkh
