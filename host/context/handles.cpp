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
  // The pool only grows; should it ever shrink, start over.
  if (doc_->pool.size() < synced_) {
    known_.clear();
    synced_ = 0;
  }
  for (; synced_ < doc_->pool.size(); ++synced_) known_.insert(doc_->pool[synced_].get());
}

bool ArtRegistry::Known(MkArtHandle h) {
  if (known_.count(h) && doc_->pool.size() == synced_) return true;
  Sync();
  return known_.count(h) != 0;
}

}  // namespace mkh
