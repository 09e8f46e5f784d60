// Bytes of the heap this process holds now: the benchmark binary replaces
// the global operator new and delete to keep the count (heap_count.cpp), so a
// benchmark can state what each thing it makes keeps.
#pragma once

#include <cstddef>

namespace mkb {

size_t HeapBytes();

}  // namespace mkb
