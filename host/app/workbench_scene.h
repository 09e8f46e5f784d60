// What the workbench page draws over the rendered document, and the names the
// page gives points by.
//
// A point of a mesh is named by a ref: "n:I,J" for node (I, J), "p:AXIS,LINE,
// PIECE,K" for points[K] of a piece inside a grid line (AXIS "i": rows[LINE]
// [PIECE], "j": columns[LINE][PIECE]), a non-node vertex or a knot. A path
// anchor is "a:K". Art is named by a uid the workbench gives each record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "document.h"
#include "render.h"

namespace mkh {

struct PointRef {
  enum Kind { kNode, kInPiece, kPathAnchor } kind = kNode;
  int i = 0, j = 0;  // a node
  Axis axis = kAxisI;
  int line = 0, piece = 0, k = 0;  // a point inside a piece
  int anchor = 0;                  // a path anchor
};

// Reads a ref; false when it is not one of the forms above.
bool ParseRef(const std::string& text, PointRef* ref);
std::string NodeRef(int i, int j);
std::string InPieceRef(Axis axis, int line, int piece, int k);
// Whether the ref names a point of the art.
bool RefFits(const Art& art, const PointRef& ref);
// The vertex a mesh ref names; kNoVertex for a knot.
VertexId RefVertex(const Mesh& mesh, const PointRef& ref);
// The ref of a mesh's live vertex.
std::string VertexRef(const Mesh& mesh, VertexId v);

nlohmann::json ColorJson(const MkColor& c);

using UidOf = std::function<int64_t(const Art*)>;

constexpr size_t kDefaultScenePoints = 20000;

// The scene: every live art in stacking order (front first, groups flattened)
// with its uid, parent uid, type, name, selection and bounds; meshes with
// their points, handles and piece controls (unless they have more than
// maxPoints points, or lie outside the view when one is given), paths with
// their anchors.
// only: when not null, just the art whose uid it holds.
nlohmann::json SceneJson(Document& doc, const UidOf& uid, const View* view, size_t maxPoints,
                         const std::vector<int64_t>* only = nullptr);

}  // namespace mkh
