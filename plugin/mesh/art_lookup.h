// Finding the selected art an operation works on.
//
// ArtLookup asks the host for the selected art of one type (one match row:
// the type, selected) and owns the list it gets: the list is disposed when
// the lookup goes out of scope, after everything the operation obtained
// since, and only if the host gave one.
#pragma once

#include "mesh/art_calls.h"

namespace mkp {

class ArtLookup {
 public:
  explicit ArtLookup(int16_t type) {
    const MkArtMatchSpec selected{type, kMkArtSelected, 1};
    error_ = FindMatchingArt(&selected, 1, &list_, &count_);
  }
  ~ArtLookup() {
    if (list_) DisposeArtList(list_);
  }
  ArtLookup(const ArtLookup&) = delete;
  ArtLookup& operator=(const ArtLookup&) = delete;

  MkErr Error() const { return error_; }
  // Entries found; 0 after an error.
  int32_t Count() const { return error_ == kMkNoErr && list_ ? count_ : 0; }
  // Entry k, 0 <= k < Count(), in the host's order (front-most first).
  MkArtHandle operator[](int32_t k) const { return (*list_)[k]; }

 private:
  MkArtList list_ = nullptr;
  int32_t count_ = 0;
  MkErr error_ = kMkNoErr;
};

// The each-mesh driver: perMesh(mesh) for every selected mesh in the
// lookup's order. A failure on one mesh does not stop the others; the result
// is the lookup's code.
template <class PerMesh>
MkErr ForEachSelectedMesh(PerMesh&& perMesh) {
  ArtLookup meshes(kMkMeshArt);
  for (int32_t k = 0; k < meshes.Count(); ++k) (void)perMesh(meshes[k]);
  return meshes.Error();
}

// The single-mesh rule: work(mesh) only when exactly one mesh is selected.
// The result is the lookup's code, whatever the work did.
template <class Work>
MkErr WithSingleMesh(Work&& work) {
  ArtLookup meshes(kMkMeshArt);
  if (meshes.Count() == 1) (void)work(meshes[0]);
  return meshes.Error();
}

}  // namespace mkp
