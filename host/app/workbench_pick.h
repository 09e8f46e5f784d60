// Picking a point of the document under a click on the workbench canvas: the
// nearest mesh vertex (node or non-node vertex) or path anchor within a
// radius, in document coordinates.
#pragma once

#include <string>

#include "document.h"

namespace mkh {

struct Pick {
  Art* art = nullptr;  // null: nothing within the radius
  VertexId vertex = kNoVertex;  // a mesh's vertex
  int anchor = -1;              // a path's anchor
};

// The point nearest to (x, y) no farther than radius; of equally near points
// the front-most art's.
Pick PickPoint(Document& doc, double x, double y, double radius);

// A click's selection: without add, everything is deselected and the picked
// point (if any) selected; with add, the picked point is toggled and the rest
// kept, as a shift-click does in a vector editor.
void SelectPicked(Document& doc, const Pick& pick, bool add);

// "node (i, j) of mesh NAME", "vertex of mesh NAME", "anchor K of a path", or "".
std::string DescribePick(const Pick& pick);

}  // namespace mkh
