// The nodes of one mesh as the colour operations see them: addressed by grid
// position (i, j), each fetched with MeshGetNode for the few calls made on it
// and released at once, so no node handle outlives the statement that needs it.
//
// Colours are the host's values, copied whole and never looked inside. A read
// that fails yields no colour, and writing no colour writes nothing: a node
// never receives a value that was not read from another node. A node the host
// does not give answers as unselected and ignores every change, so a walk over
// the box carries on past it.
#pragma once

#include <optional>

#include "mesh/grid_tiles.h"
#include "mesh/mesh.h"

namespace mkp {

using NodeColour = std::optional<MkColor>;

// One node handle, for the length of one step of a walk (or of a tile of
// steps, for a walk that holds a few hundred at a time).
class GridNode {
 public:
  GridNode(MkArtHandle mesh, int32_t i, int32_t j) { Fetch(mesh, i, j); }
  // No node until Fetch; for walks that hold several nodes for a while.
  GridNode() = default;
  void Fetch(MkArtHandle mesh, int32_t i, int32_t j) { MeshGetNode(mesh, i, j, vertex_.Out()); }
  void Release() { vertex_.Reset(); }

  bool IsSelected(MkMeshSelection selection) const {
    return vertex_ && SelectionContainsVertex(selection, vertex_.Get());
  }
  void Select(MkMeshSelection selection, bool on) const {
    if (vertex_) SelectionSelectVertex(selection, vertex_.Get(), on);
  }
  NodeColour Colour() const {
    MkColor colour{};
    if (vertex_ && VertexGetColor(vertex_.Get(), &colour) == kMkNoErr) return colour;
    return std::nullopt;
  }
  void SetColour(const NodeColour& colour) const {
    if (vertex_ && colour) VertexSetColor(vertex_.Get(), *colour);
  }

 private:
  ScopedVertex vertex_;
};

// One mesh with its selection and grid size.
struct NodeGrid {
  MkArtHandle mesh;
  MkMeshSelection selection;
  int32_t iSize, jSize;

  GridNode Node(int32_t i, int32_t j) const { return GridNode(mesh, i, j); }
  bool IsSelected(int32_t i, int32_t j) const { return Node(i, j).IsSelected(selection); }
  void Select(int32_t i, int32_t j, bool on) const { Node(i, j).Select(selection, on); }
  NodeColour Colour(int32_t i, int32_t j) const { return Node(i, j).Colour(); }
  void SetColour(int32_t i, int32_t j, const NodeColour& colour) const { Node(i, j).SetColour(colour); }
};

// The start of every colour operation on one mesh: the single-mesh rule, the
// per-mesh start and the selection box; then work(grid, box) unless the box
// is empty (no node selected), which changes nothing. The result is the
// lookup's error, else that of MeshGetSize or MeshGetSelection, else 0.
// The selection is released before the art list.
template <class Work>
MkErr WithSelectedMeshBox(Work&& work) {
  MkErr started = kMkNoErr;
  const MkErr lookup = WithSingleMesh([&](MkArtHandle mesh) {
    MeshStart start(mesh);
    if ((started = start.Error()) != kMkNoErr) return started;
    const SelectionBox box = ComputeSelectionBox(mesh, start);
    if (!box.Empty()) work(NodeGrid{mesh, start.Selection(), start.ISize(), start.JSize()}, box);
    return started;
  });
  return lookup != kMkNoErr ? lookup : started;
}

}  // namespace mkp
