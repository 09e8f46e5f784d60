// The node/vertex filter changes only which vertices are selected, never
// geometry or colour. Keeping nodes or vertices only ever deselects;
// inverting toggles every vertex exactly once, so two inversions restore
// the selection.
#include "ops/selection/filter_node_selection.h"

#include "mesh/mesh.h"

namespace mkp {

namespace {

void FilterVertex(MkMeshSelection selection, MkMeshVertex vertex, int32_t mode) {
  if (mode == kInvertSelection) {
    const bool contained = SelectionContainsVertex(selection, vertex);
    SelectionSelectVertex(selection, vertex, !contained);
  } else if (mode == kKeepNodes || mode == kKeepVertices) {
    const bool isNode = VertexIsNode(vertex);
    const bool contained = SelectionContainsVertex(selection, vertex);
    const bool unwanted = mode == kKeepNodes ? !isNode : isNode;
    if (contained && unwanted) SelectionSelectVertex(selection, vertex, false);
  }
}

MkErr FilterMesh(MkArtHandle mesh, int32_t mode) {
  ScopedSelection selection;
  if (MkErr err = MeshGetSelection(mesh, selection.Out())) return err;
  return ForEachVertex(mesh, [&](MkMeshVertex vertex) { FilterVertex(selection.Get(), vertex, mode); });
}

}  // namespace

MkErr FilterNodeSelection(int32_t mode) {
  return ForEachSelectedMesh([mode](MkArtHandle mesh) { return FilterMesh(mesh, mode); });
}

}  // namespace mkp
