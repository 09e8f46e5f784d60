// Corners and sides of a mesh grid, written down once.
//
// The corners go once around the grid: corner 0 is node (0, 0), 1 is
// (iSize, 0), 2 is (iSize, jSize), 3 is (0, jSize). Side k runs from corner k
// to corner (k + 1) mod 4: side 0 is the border j = 0, side 1 the border
// i = iSize, side 2 the border j = jSize, side 3 the border i = 0. A pair of
// adjacent corners names the side between them and a direction along it.
#pragma once

#include <cstdint>

namespace mkp {

constexpr int32_t kCornerCount = 4;

// Node indices of a grid position.
struct NodeIndex {
  int32_t i, j;
  bool operator==(const NodeIndex& other) const { return i == other.i && j == other.j; }
};

inline NodeIndex CornerNode(int32_t corner, int32_t iSize, int32_t jSize) {
  switch (corner) {
    case 1: return {iSize, 0};
    case 2: return {iSize, jSize};
    case 3: return {0, jSize};
    default: return {0, 0};
  }
}

inline int32_t OppositeCorner(int32_t q) { return (q + 2) % 4; }
// The corners next to q, in the order "previous" (q - 1) then "next" (q + 1).
inline int32_t PreviousCorner(int32_t q) { return (q + 3) % 4; }
inline int32_t NextCorner(int32_t q) { return (q + 1) % 4; }
// The side between q and its previous neighbour, and between q and its next.
inline int32_t SideToPrevious(int32_t q) { return (q + 3) % 4; }
inline int32_t SideToNext(int32_t q) { return q; }
// The two sides that do not touch corner q.
inline int32_t FarSideA(int32_t q) { return (q + 1) % 4; }
inline int32_t FarSideB(int32_t q) { return (q + 2) % 4; }
// Side k ends at corners k and k + 1.
inline int32_t SideStart(int32_t side) { return side; }
inline int32_t SideEnd(int32_t side) { return (side + 1) % 4; }

// Adjacent corners whose side runs along I: (0, 1), (1, 0), (2, 3), (3, 2).
// The other adjacent pairs, (1, 2), (2, 1), (0, 3), (3, 0), run along J.
inline bool IsIPair(int32_t a, int32_t b) {
  return (a == 0 && b == 1) || (a == 1 && b == 0) || (a == 2 && b == 3) || (a == 3 && b == 2);
}

}  // namespace mkp
