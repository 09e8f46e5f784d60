// Keeps the count of heap bytes held through operator new: each block counts
// with the size the allocator really gave it (malloc_usable_size), added when
// taken and taken off when given back.
#include "heap_count.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<size_t> gBytes{0};

void* Take(size_t n) {
  void* p = std::malloc(n ? n : 1);
  if (!p) throw std::bad_alloc();
  gBytes.fetch_add(malloc_usable_size(p), std::memory_order_relaxed);
  return p;
}

void Give(void* p) noexcept {
  if (!p) return;
  gBytes.fetch_sub(malloc_usable_size(p), std::memory_order_relaxed);
  std::free(p);
}
}  // namespace

namespace mkb {
size_t HeapBytes() { return gBytes.load(std::memory_order_relaxed); }
}  // namespace mkb

void* operator new(size_t n) { return Take(n); }
void* operator new[](size_t n) { return Take(n); }
void operator delete(void* p) noexcept { Give(p); }
void operator delete[](void* p) noexcept { Give(p); }
void operator delete(void* p, size_t) noexcept { Give(p); }
void operator delete[](void* p, size_t) noexcept { Give(p); }
