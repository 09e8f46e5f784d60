// The workbench's direct edits: selecting, moving points and handle ends,
// colouring nodes, inserting and deleting grid lines. Each checks its request
// against the document before it changes anything and throws ApiError when
// it refuses.
#pragma once

#include <string>
#include <vector>

#include "document.h"
#include "render_patches.h"
#include "workbench_request.h"
#include "workbench_scene.h"

namespace mkh {

// A point the page names: the art and the ref, checked.
struct ArtPoint {
  Art* art = nullptr;
  PointRef ref;
};

// --- selection ---------------------------------------------------------------
void ClearSelection(Document& doc);
// The front-most mesh whose outline holds (x, y), or null.
Art* MeshAt(Document& doc, Pt at);
// Every node, non-node vertex and path anchor inside the box.
void SelectInRect(Document& doc, const Box& box, bool add);
// Exactly these points (add: these too); knots cannot be selected.
void SelectPoints(Document& doc, const std::vector<ArtPoint>& points, bool add);
// Every point of the meshes that have a selected point; of every mesh when
// none has.
void SelectAllOfMeshes(Document& doc);

// --- moving ------------------------------------------------------------------
// Moves every selected node, non-node vertex and path anchor with its handle
// ends; false when nothing is selected.
bool MoveSelected(Document& doc, Pt by);
// Moves one point (a knot too) with its handle ends.
void MovePoint(const ArtPoint& point, Pt by);
// Sets the handle end on `side` of the point to `at`. Without alt the
// opposite end on the same line turns to stay collinear through the point,
// keeping its length.
void SetHandleEnd(const ArtPoint& point, const std::string& side, Pt at, bool alt);

// --- colour --------------------------------------------------------------------
// Gives every selected node and non-node vertex the colour in its own kind;
// the number of points coloured.
size_t ColorSelected(Document& doc, const MkColor& color);
// A colour from {"rgb": [r, g, b]}, {"gray": g} or {"cmyk": [c, m, y, k]},
// channels from 0 to 1.
MkColor ColorArg(const nlohmann::json& value);

// --- grid lines ------------------------------------------------------------------
// Inserts a grid line through the point of the mesh's nearest piece (within
// radius): a column through a row piece, a row through a column piece.
// mesh null: the front-most mesh with the nearest piece. Returns the mesh.
Art* InsertLineNear(Document& doc, Art* mesh, Pt at, double radius);
// Removes every interior grid line whose nodes are all selected; the number
// removed.
size_t DeleteSelectedLines(Document& doc);
// Removes the interior line i = index (axis "i") or j = index (axis "j").
void DeleteOneLine(Art* mesh, const std::string& axis, int index);

}  // namespace mkh
