// The most memory one step of a benchmark has in pages at once: the process's
// resident set high-water mark, set back to the present size before the step
// (Linux: /proc/self/clear_refs), minus the size it had then. Unlike a heap
// count it sees every page: a file's text mapped for reading, a parser's
// index, the heap.
#pragma once

#include <cstddef>
#include <functional>

namespace mkb {

// Bytes the resident set grew by at most while `step` ran; 0 where the system
// cannot tell.
size_t PeakResidentGrowth(const std::function<void()>& step);

}  // namespace mkb
