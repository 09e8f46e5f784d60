#include "peak_memory.h"

#include <malloc.h>

#include <fstream>
#include <string>

namespace mkb {
namespace {

// A "VmRSS:" or "VmHWM:" line of /proc/self/status, in bytes.
size_t StatusBytes(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field, 0) == 0) return size_t(std::stoull(line.substr(field.size()))) * 1024;
  return 0;
}

}  // namespace

size_t PeakResidentGrowth(const std::function<void()>& step) {
#ifdef __GLIBC__
  // The driver has the allocator keep what is freed: give it back first, so
  // that the step's pages are its own and not ones left from before.
  malloc_trim(0);
#endif
  // 5 sets the high-water mark back to the present resident size.
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5" << std::flush;
  if (!clear) return 0;
  const size_t before = StatusBytes("VmRSS:");
  step();
  const size_t peak = StatusBytes("VmHWM:");
  return peak > before ? peak - before : 0;
}

}  // namespace mkb
