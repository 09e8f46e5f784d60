// Lines of nodes through a selection box, walked in one of the four directions
// of travel (I, I', J, J'). Shift and propagation cut the box into such lines,
// each running across the whole box, and visit them in ascending order of the
// index that stays fixed along them.
#pragma once

#include <optional>

#include "mesh/mesh_start.h"

namespace mkp {

enum class Travel {
  kI,      // towards larger i
  kIBack,  // I': towards smaller i
  kJ,      // towards larger j
  kJBack,  // J': towards smaller j
};

// The direction of the argument pair (di, dj) of which exactly one is +1 or
// -1; nothing for any other pair.
inline std::optional<Travel> TravelOf(int32_t di, int32_t dj) {
  if (dj == 0 && di == 1) return Travel::kI;
  if (dj == 0 && di == -1) return Travel::kIBack;
  if (di == 0 && dj == 1) return Travel::kJ;
  if (di == 0 && dj == -1) return Travel::kJBack;
  return std::nullopt;
}

inline bool AlongI(Travel travel) { return travel == Travel::kI || travel == Travel::kIBack; }

// One line of the box in walking order: node k (0 <= k < count) is at
// (i0 + k di, j0 + k dj). Node 0 is where the line starts (the node that
// decides it), node count - 1 its far end.
struct BoxLine {
  int32_t i0, j0, di, dj, count;
  int32_t I(int32_t k) const { return i0 + k * di; }
  int32_t J(int32_t k) const { return j0 + k * dj; }
};

// visit(line) for every line of the box along travel.
template <class Visit>
void ForEachBoxLine(const SelectionBox& box, Travel travel, Visit&& visit) {
  switch (travel) {
    case Travel::kI:
      for (int32_t j = box.jMin; j <= box.jMax; ++j) visit(BoxLine{box.iMin, j, 1, 0, box.iMax - box.iMin + 1});
      break;
    case Travel::kIBack:
      for (int32_t j = box.jMin; j <= box.jMax; ++j) visit(BoxLine{box.iMax, j, -1, 0, box.iMax - box.iMin + 1});
      break;
    case Travel::kJ:
      for (int32_t i = box.iMin; i <= box.iMax; ++i) visit(BoxLine{i, box.jMin, 0, 1, box.jMax - box.jMin + 1});
      break;
    case Travel::kJBack:
      for (int32_t i = box.iMin; i <= box.iMax; ++i) visit(BoxLine{i, box.jMax, 0, -1, box.jMax - box.jMin + 1});
      break;
  }
}

}  // namespace mkp
