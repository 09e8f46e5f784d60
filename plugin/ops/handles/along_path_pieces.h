// The path a line of mesh nodes is laid on, made ready for the line: straight
// pieces get handles on their chords, pieces are cut until the path has an
// anchor for every node, and each node of the line is mapped to an anchor.
//
// Piece k of a path runs from anchor k (its out-handle end) to anchor k + 1
// (its in-handle end). A cut never changes the path's shape: de Casteljau's
// construction splits a cubic into two that trace it exactly.
#pragma once

#include <vector>

#include "mesh/split_counts.h"
#include "mk_sdk.h"

namespace mkp {

// A piece whose two handles are both retracted (each handle end on its own
// anchor) gets handles on its chord, each one third of the chord from its
// own anchor: the piece stays straight and gains tangents a mesh segment
// can take. Anchor k is paired with anchor k + 1, the last with the first.
void GiveStraightPiecesHandles(std::vector<MkPathAnchor>* anchors);

// Cuts piece k of the path into parts[k] pieces of equal parameter length,
// for k from the last piece back to the first, each piece from its end back
// towards its start, so that the pieces not cut yet keep their numbers.
void SplitPathPieces(MkArtHandle path, const std::vector<int32_t>& parts);

// The anchor each of `nodes` nodes of a line goes to on a path of `anchors`
// anchors (anchors >= nodes >= 2): node k takes (anchors - 1) k / (nodes - 1)
// made whole by the host's rounding to a multiple of 1. The first node takes
// the first anchor, the last the last, and the values never decrease.
std::vector<int32_t> AnchorMap(int32_t anchors, int32_t nodes);

}  // namespace mkp
