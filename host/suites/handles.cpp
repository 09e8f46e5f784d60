#include "suites/handles.h"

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

MkErr ArtRegistry::Find(MkArtHandle h, Art** out) {
  if (!h) return kMkBadHandleErr;
  // Operations ask about the same art over and over; art once known stays
  // known (records are never freed), so the last one found needs no lookup.
  if (h != last_ && (!known_.count(h) || doc_->pool.size() != synced_)) {
    Sync();
    if (!known_.count(h)) return kMkBadHandleErr;
  }
  last_ = h;
  Art* art = reinterpret_cast<Art*>(h);
  if (!art->alive) return kMkGoneErr;
  *out = art;
  return kMkNoErr;
}

}  // namespace mkh
