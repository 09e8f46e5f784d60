// Spreading a number of parts over a number of pieces as evenly as the
// palette does it everywhere: laying a line along a path, equalising the
// sides of two meshes before they are joined.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace mkp {

// How many parts each of `have` pieces is cut into so that there are `need`
// pieces in all (need >= have >= 1): every piece gets need / have parts, and
// the need % have parts left over go one each to pieces spread evenly,
// piece have * r / (leftover + 1) for r = 1 .. leftover.
inline std::vector<int32_t> SplitCounts(int32_t need, int32_t have) {
  std::vector<int32_t> parts(size_t(have), need / have);
  const int32_t leftover = need % have;
  // leftover < have, so have * r / (leftover + 1) grows by at least 1 per
  // step (no piece is chosen twice) and stays below have.
  for (int32_t r = 1; r <= leftover; ++r) ++parts[size_t(int64_t(have) * r / (leftover + 1))];
  return parts;
}

}  // namespace mkp
