// Bytes taken from the heap by this process so far: the benchmark binary
// replaces the global operator new to count them (heap_count.cpp).
#pragma once

#include <cstddef>

namespace mkb {

size_t HeapBytes();

}  // namespace mkb
