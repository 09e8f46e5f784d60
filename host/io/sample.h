// The built-in sample document of `mkhost demo`.
#pragma once

#include "document.h"

namespace mkh {

// Appends to doc, from the top down: a 4 x 3-cell mesh "sample" with
// rainbow node colours, gently curved pieces, a grey non-node vertex on a row
// piece and a knot on a column piece, some nodes and the vertex selected; a
// small selected square path beside it; an unselected 2 x 2-cell mesh "small".
void BuildSampleDocument(Document* doc);

}  // namespace mkh
