// The handles the host hands out across the boundary, and their accounting.
//
// Invariants:
// - Every vertex, segment, selection and art-list handle is a record of one
//   HandlePool of its kind. Records live in slabs (each twice the size of the
//   one before) that are never freed while the host lives, so a stale pointer still points at a record of the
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

// The handle checks run on every suite call: always expanded in place.
#if defined(__GNUC__)
#define MKH_HOT_INLINE inline __attribute__((always_inline))
#define MKH_COLD __attribute__((noinline, cold))
#else
#define MKH_HOT_INLINE inline
#define MKH_COLD
#endif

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
  bool atEnd = false;
  SegmentHandle* nextFree = nullptr;
  Art* art = nullptr;
  SegRef ref;
};

// A live view of one mesh's vertex selection. Padded to a power of two, as
// the other records are, so telling a record boundary takes a mask.
struct alignas(32) SelectionHandle {
  uint32_t tag = 0;
  bool live = false;
  SelectionHandle* nextFree = nullptr;
  Art* art = nullptr;
};

static_assert(sizeof(VertexHandle) == 32 && sizeof(SegmentHandle) == 32 && sizeof(SelectionHandle) == 32,
              "the records checked on every call are a power of two in size");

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
  MKH_HOT_INLINE T* Acquire() {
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
  MKH_HOT_INLINE MkErr Find(const void* p, T** out) const {
    T* r = Slot(p);
    if (!r || r->tag != Tag) return kMkBadHandleErr;
    if (!r->live) return kMkReleasedErr;
    *out = r;
    return kMkNoErr;
  }

  MKH_HOT_INLINE MkErr Release(const void* p) {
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
  // Slabs double in size, so a pool of n records has O(log n) slabs and the
  // newest slab holds most of them.
  static constexpr size_t kFirstSlab = 64;

  struct Slab {
    uintptr_t base = 0;
    size_t bytes = 0;
    std::unique_ptr<T[]> records;
  };

  MKH_COLD void Grow() {
    const size_t count = slabs_.empty() ? kFirstSlab : 2 * slabs_.back().bytes / sizeof(T);
    std::unique_ptr<T[]> records(new T[count]);
    T* base = records.get();
    slabs_.push_back(Slab{reinterpret_cast<uintptr_t>(base), count * sizeof(T), std::move(records)});
    last_ = slabs_.size() - 1;
    for (size_t k = 0; k < count; ++k) {
      base[k].tag = Tag;
      base[k].live = false;
      base[k].nextFree = k + 1 < count ? &base[k + 1] : nullptr;
    }
    if (freeTail_) freeTail_->nextFree = base;
    else freeHead_ = base;
    freeTail_ = &base[count - 1];
  }

  // The record p points at, or null when p is not on a record of a slab.
  MKH_HOT_INLINE T* Slot(const void* p) const {
    uintptr_t a = reinterpret_cast<uintptr_t>(p);
    // Loops take and give back the same few records: try the slab of the
    // last hit before searching.
    if (!slabs_.empty()) {
      const Slab& s = slabs_[last_];
      if (a - s.base < s.bytes) return OnRecord(s.base, a);
    }
    return Search(a);
  }

  MKH_COLD T* Search(uintptr_t a) const {
    for (size_t k = slabs_.size(); k-- > 0;) {
      if (a - slabs_[k].base >= slabs_[k].bytes) continue;
      last_ = k;
      return OnRecord(slabs_[k].base, a);
    }
    return nullptr;
  }

  static T* OnRecord(uintptr_t base, uintptr_t a) {
    uintptr_t off = a - base;
    if (off % sizeof(T) != 0) return nullptr;
    return reinterpret_cast<T*>(base) + off / sizeof(T);
  }

  std::vector<Slab> slabs_;  // in the order they were made
  mutable size_t last_ = 0;  // the slab of the last hit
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
  MKH_HOT_INLINE MkErr Find(MkArtHandle h, Art** out) {
    if (!h) return kMkBadHandleErr;
    // Operations ask about the same art over and over, or about two in turn
    // (a group and the art made in it, one after the other), or about the art
    // the host has just handed out (Handing); art once known stays known
    // (records are never freed), so none of these needs a lookup.
    if (h != last_) {
      if (h != before_ && h != handed_ && !Known(h)) return kMkBadHandleErr;
      before_ = last_;
      last_ = h;
    }
    Art* art = reinterpret_cast<Art*>(h);
    if (!art->alive) return kMkGoneErr;
    *out = art;
    return kMkNoErr;
  }
  // Art of the document the host is handing out (a child or sibling just
  // read, art just made): a walk over a group's children asks about each one
  // next, and new art is filled in right after it is made, so the last one
  // handed out needs no lookup either, whatever was found in between.
  void Handing(Art* art) { handed_ = reinterpret_cast<MkArtHandle>(art); }

 private:
  // Whether h is art of the document. The art made last needs no index; for
  // any other the index first takes in the pool's newer records.
  bool Known(MkArtHandle h);
  void Sync();
  Document* doc_;
  // The pool's records up to synced_. An operation that makes art asks about
  // each new one as it is made, so the index is only brought up to date
  // when other art is asked about: a click that adds a million paths does
  // not hash a million addresses it is never asked about again.
  std::unordered_set<const void*> known_;
  size_t synced_ = 0;
  MkArtHandle last_ = nullptr, before_ = nullptr, handed_ = nullptr;
};

inline MkArtHandle ToHandle(Art* art) { return reinterpret_cast<MkArtHandle>(art); }

}  // namespace mkh
