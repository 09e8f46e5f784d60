// The handles the host hands out across the boundary, and their accounting.
//
// Invariants:
// - Every vertex, segment, selection and art-list handle is a record of one
//   HandlePool of its kind. Records live in fixed slabs that are never freed
//   while the host lives, so a stale pointer still points at a record of the
//   pool and answers kMkReleasedErr instead of touching freed memory.
// - Released records go to the tail of a free list and are taken again from
//   its head: acquiring and releasing are O(1) and allocate nothing once the
//   pool has grown to its working size, and a released record is reused as
//   late as possible.
// - A pointer is recognised as a record of a pool only when it lies inside one
//   of its slabs on a record boundary and carries the pool's tag.
// - Art handles are the document's Art records themselves (never owned by the
//   caller): ArtRegistry recognises them by membership in Document::pool.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "document.h"
#include "mk_types.h"

namespace mkh {

// A vertex handle, also the iterator of MeshFirstVertex. atEnd: the iterator
// (or a VertexNextI/J walk) has moved past the last vertex.
struct VertexHandle {
  uint32_t tag = 0;
  bool live = false;
  VertexHandle* nextFree = nullptr;
  Art* art = nullptr;
  VertexId id = kNoVertex;
  bool atEnd = false;
};

// A segment handle read in its direction of travel, also the walk iterator.
// atEnd: the walk has moved past either end; ref keeps the last segment.
struct SegmentHandle {
  uint32_t tag = 0;
  bool live = false;
  SegmentHandle* nextFree = nullptr;
  Art* art = nullptr;
  SegRef ref;
  bool atEnd = false;
};

// A live view of one mesh's vertex selection.
struct SelectionHandle {
  uint32_t tag = 0;
  bool live = false;
  SelectionHandle* nextFree = nullptr;
  Art* art = nullptr;
};

// An art list: MkArtList points at this record, whose first member is the
// array of art handles, so (*list)[k] is the k-th art.
struct ArtListHandle {
  MkArtHandle* items = nullptr;
  uint32_t tag = 0;
  bool live = false;
  ArtListHandle* nextFree = nullptr;
  std::vector<MkArtHandle> storage;  // keeps its capacity across reuse
};

template <class T, uint32_t Tag>
class HandlePool {
 public:
  HandlePool() = default;
  HandlePool(const HandlePool&) = delete;
  HandlePool& operator=(const HandlePool&) = delete;

  // A live record; the caller fills its fields.
  T* Acquire() {
    if (!freeHead_) Grow();
    T* r = freeHead_;
    freeHead_ = r->nextFree;
    if (!freeHead_) freeTail_ = nullptr;
    r->nextFree = nullptr;
    r->live = true;
    ++live_;
    return r;
  }

  // kMkNoErr with *out for a live record of this pool; kMkReleasedErr for a
  // released one; kMkBadHandleErr for anything else.
  MkErr Find(const void* p, T** out) const {
    T* r = Slot(p);
    if (!r || r->tag != Tag) return kMkBadHandleErr;
    if (!r->live) return kMkReleasedErr;
    *out = r;
    return kMkNoErr;
  }

  MkErr Release(const void* p) {
    T* r = nullptr;
    MkErr err = Find(p, &r);
    if (err != kMkNoErr) return err;
    r->live = false;
    r->nextFree = nullptr;
    if (freeTail_) freeTail_->nextFree = r;
    else freeHead_ = r;
    freeTail_ = r;
    --live_;
    return kMkNoErr;
  }

  bool Owns(const void* p) const { return Slot(p) != nullptr; }
  int Live() const { return live_; }

 private:
  static constexpr size_t kSlab = 64;

  void Grow() {
    std::unique_ptr<T[]> slab(new T[kSlab]);
    T* base = slab.get();
    slabs_.emplace(reinterpret_cast<uintptr_t>(base), std::move(slab));
    for (size_t k = 0; k < kSlab; ++k) {
      base[k].tag = Tag;
      base[k].live = false;
      base[k].nextFree = k + 1 < kSlab ? &base[k + 1] : nullptr;
    }
    if (freeTail_) freeTail_->nextFree = base;
    else freeHead_ = base;
    freeTail_ = &base[kSlab - 1];
  }

  // The record p points at, or null when p is not on a record of a slab.
  T* Slot(const void* p) const {
    uintptr_t a = reinterpret_cast<uintptr_t>(p);
    // Loops take and give back the same few records: try the slab of the
    // last hit before searching.
    if (lastBase_ && a - lastBase_ < kSlab * sizeof(T)) return OnRecord(lastBase_, a);
    auto it = slabs_.upper_bound(a);
    if (it == slabs_.begin()) return nullptr;
    --it;
    if (a - it->first >= kSlab * sizeof(T)) return nullptr;
    lastBase_ = it->first;
    return OnRecord(lastBase_, a);
  }

  static T* OnRecord(uintptr_t base, uintptr_t a) {
    uintptr_t off = a - base;
    if (off % sizeof(T) != 0) return nullptr;
    return reinterpret_cast<T*>(base) + off / sizeof(T);
  }

  std::map<uintptr_t, std::unique_ptr<T[]>> slabs_;  // by base address
  mutable uintptr_t lastBase_ = 0;  // the slab of the last hit; 0 before the first
  T* freeHead_ = nullptr;
  T* freeTail_ = nullptr;
  int live_ = 0;
};

constexpr uint32_t kVertexTag = 0x56525458;     // 'VRTX'
constexpr uint32_t kSegmentTag = 0x5345474D;    // 'SEGM'
constexpr uint32_t kSelectionTag = 0x4D53454C;  // 'MSEL'
constexpr uint32_t kArtListTag = 0x4C495354;    // 'LIST'

struct Handles {
  HandlePool<VertexHandle, kVertexTag> vertices;
  HandlePool<SegmentHandle, kSegmentTag> segments;
  HandlePool<SelectionHandle, kSelectionTag> selections;
  HandlePool<ArtListHandle, kArtListTag> artLists;

  // Live counts by kind: "art list", "selection", "vertex", "segment".
  std::map<std::string, int> Live() const;
  int LiveCount() const;
};

// Recognises art handles: pointers to live Art records of the document.
class ArtRegistry {
 public:
  explicit ArtRegistry(Document* doc) : doc_(doc) {}
  // kMkNoErr with *out; kMkBadHandleErr when h is not art of the document;
  // kMkGoneErr when the art was disposed.
  MkErr Find(MkArtHandle h, Art** out) {
    if (!h) return kMkBadHandleErr;
    // Operations ask about the same art over and over; art once known stays
    // known (records are never freed), so the last one found needs no lookup.
    if (h != last_ && !Known(h)) return kMkBadHandleErr;
    last_ = h;
    Art* art = reinterpret_cast<Art*>(h);
    if (!art->alive) return kMkGoneErr;
    *out = art;
    return kMkNoErr;
  }

 private:
  // Whether h is art of the document, syncing with the pool when needed.
  bool Known(MkArtHandle h);
  void Sync();
  Document* doc_;
  std::unordered_set<const void*> known_;
  size_t synced_ = 0;
  MkArtHandle last_ = nullptr;
};

inline MkArtHandle ToHandle(Art* art) { return reinterpret_cast<MkArtHandle>(art); }

}  // namespace mkh
