/*
 * Accepts a colour of a known kind whose channels are finite.
 */
#include "access.h"

namespace mkh {
namespace suites {

bool ValidColor(const MkColor& c) {
  int channels = c.kind == kMkGrayColor ? 1 : c.kind == kMkThreeColor ? 3 : c.kind == kMkFourColor ? 4 : 0;
  if (channels == 0) return false;
  // Channels beyond the kind's count may hold anything; range is not checked.
  for (int k = 0; k < channels; ++k)
    if (!std::isfinite(c.c[k])) return false;
  return true;
}

}  // namespace suites
}  // namespace mkh
