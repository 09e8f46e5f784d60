// What a document file may hold, shared by the reader, which refuses more,
// and the writer, which refuses to write a file the reader would refuse.
//
// The limits are far beyond any real document and small enough that a
// hostile file cannot exhaust memory or the stack: besides the sizes of each
// value, loading charges every object it builds against one memory budget,
// so that a small file (a million empty groups, say, or a few huge grids)
// cannot make the loader take gigabytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "document.h"

namespace mkh::docfile {

constexpr int kMaxGridSide = 4096;               // cells along I or J
constexpr long long kMaxRasterSide = 1 << 20;    // pixels along u or v
constexpr long long kMaxRasterPixels = 100'000'000;
constexpr int kMaxArtDepth = 256;                // groups inside groups
constexpr int kMaxJsonDepth = 1024;              // any brackets
constexpr long long kMaxFileBytes = 1LL << 31;

// The model the loader may build from one file: 1 GiB, room for a mesh of
// about 1900 x 1900 cells, or some 1.8 million pieces of art.
constexpr uint64_t kLoadBudgetBytes = uint64_t(1) << 30;

// What each object costs the model, in bytes: its record plus what the
// containers around it hold for it (an art object's entry in the document's
// pool and in its parent's child list, and the heap's own overhead).
constexpr uint64_t kArtCost = sizeof(Art) + 32;
constexpr uint64_t kVertexCost = sizeof(Vertex);
constexpr uint64_t kPieceCost = sizeof(Piece) + sizeof(Segment);
constexpr uint64_t kPointCost = sizeof(PieceAnchor);
constexpr uint64_t kNonNodeVertexCost = sizeof(Vertex) + sizeof(Segment);
constexpr uint64_t kPathAnchorCost = sizeof(PathAnchor);
// Unknown keys of the document and of art objects are kept as JSON trees,
// which take up to this many bytes for each byte of their text ("[{},{}]").
constexpr uint64_t kTreeCostPerByte = 40;

// The cost of a mesh's grid of (iSize + 1) x (jSize + 1) nodes and its pieces,
// before its points.
inline uint64_t GridCost(uint64_t iSize, uint64_t jSize) {
  return (iSize + 1) * (jSize + 1) * (kVertexCost + sizeof(VertexId)) +
         ((jSize + 1) * iSize + (iSize + 1) * jSize) * kPieceCost;
}

// Whether an art object of `type` reads `key`; all other keys are kept as
// they came.
inline bool IsArtKey(int type, std::string_view key) {
  if (key == "type" || key == "name" || key == "selected") return true;
  switch (type) {
    case kMesh: return key == "iSize" || key == "jSize" || key == "nodes" || key == "rows" || key == "columns";
    case kPath: return key == "closed" || key == "anchors" || key == "style";
    case kRaster:
      return key == "width" || key == "height" || key == "space" || key == "alpha" || key == "matrix" ||
             key == "pixels" || key == "style";
    case kGroup: return key == "children" || key == "clip";
    default: return key == "children";
  }
}

const char kFormat[] = "meshkneader";
constexpr int kVersion = 1;

}  // namespace mkh::docfile
