/*
 * Finds the mesh vertex or path anchor nearest to a click, changes the selection accordingly and
 * puts the pick into words. PickPoint makes the Pick that the other two functions read. A Pick
 * holds a plain pointer and an index into the art, so it should be used before the mesh or path is
 * edited.
 */
#include "workbench_pick.h"

#include <cmath>

namespace mkh {
namespace {

// A point deselected: the art is no longer selected as a whole, nor is any
// group holding it.
void ClearWhole(Art* art) {
  for (; art; art = art->parent) art->whole = false;
}

}  // namespace

Pick PickPoint(Document& doc, double x, double y, double radius) {
  Pick best;
  double bestDistance = radius;
  auto consider = [&](Art* art, Pt at, VertexId vertex, int anchor) {
    const double d = std::hypot(at.x - x, at.y - y);
    // Strictly nearer only: the front-most art, visited first, wins a tie.
    if (d < bestDistance || (d == bestDistance && !best.art)) {
      bestDistance = d;
      best = Pick{art, vertex, anchor};
    }
  };
  for (Art* art : doc.All()) {
    if (art->type == kMesh) {
      const Mesh& m = art->mesh;
      for (VertexId v = m.FirstVertex(); v != kNoVertex; v = m.NextVertex(v)) consider(art, m.vertices[v].at, v, -1);
    } else if (art->type == kPath) {
      for (size_t k = 0; k < art->path.anchors.size(); ++k) consider(art, art->path.anchors[k].at, kNoVertex, int(k));
    }
  }
  return best;
}

void SelectPicked(Document& doc, const Pick& pick, bool add) {
  if (!add)
    for (Art* art : doc.root.children)
      if (art->alive) doc.SetSelected(*art, false);
  if (!pick.art) return;
  if (pick.art->type == kMesh) {
    Mesh& m = pick.art->mesh;
    // Off only when adding to a selection that already holds the vertex; a plain click ends with
    // it selected.
    const bool on = !(add && m.vertices[pick.vertex].selected);
    m.Select(pick.vertex, on);
    if (!on) ClearWhole(pick.art);
  } else {
    PathAnchor& a = pick.art->path.anchors[size_t(pick.anchor)];
    a.selected = !(add && a.selected);
    if (!a.selected) ClearWhole(pick.art);
  }
}

std::string DescribePick(const Pick& pick) {
  if (!pick.art) return "";
  const std::string of = pick.art->name.empty() ? std::string(pick.art->type == kMesh ? "a mesh" : "a path")
                                                : (pick.art->type == kMesh ? "mesh " : "path ") + pick.art->name;
  if (pick.art->type == kPath) return "anchor " + std::to_string(pick.anchor) + " of " + of;
  // Past this point the pick is a mesh vertex, as no pick and path anchors have returned above.
  const Vertex& v = pick.art->mesh->vertices[pick.vertex];
  if (v.isNode) return "node (" + std::to_string(v.i) + ", " + std::to_string(v.j) + ") of " + of;
  return "vertex of " + of;
}

}  // namespace mkh
