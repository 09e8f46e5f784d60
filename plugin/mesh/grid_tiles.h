// Walking a grid of nodes in square tiles.
//
// A node record of the host is one cache line, and a grid row of them is far
// longer than any cache holds on a large mesh, so a walk that goes down a
// column reads a new line, and a new page, at every step. Walks whose steps
// do not depend on one another's order, and that touch both rows and columns
// (a quarter turn, a copy with the axes swapped, a copy of every node with
// its row and column pieces), go in tiles instead: the few rows and columns
// a tile spans stay in the cache until the tile is done.
#pragma once

#include <algorithm>
#include <cstdint>

namespace mkp {

// visit(a, b) for every 0 <= a <= aLast, 0 <= b <= bLast, in square tiles
// taken row by row (b outer), and row by row inside each tile.
template <class Visit>
void ForEachInTiles(int32_t aLast, int32_t bLast, Visit&& visit) {
  constexpr int32_t kTile = 16;  // 16 x 16 records of 64 bytes: 16 kB for each kind of node touched
  for (int32_t b0 = 0; b0 <= bLast; b0 += kTile) {
    const int32_t b1 = std::min(bLast, b0 + kTile - 1);
    for (int32_t a0 = 0; a0 <= aLast; a0 += kTile) {
      const int32_t a1 = std::min(aLast, a0 + kTile - 1);
      for (int32_t b = b0; b <= b1; ++b)
        for (int32_t a = a0; a <= a1; ++a) visit(a, b);
    }
  }
}

}  // namespace mkp
