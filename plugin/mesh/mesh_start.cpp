/*
 * Fetches a mesh's size and then its selection, and reads that selection as a box or as a yes or
 * no; Error() has to be checked before either query.
 */
#include "mesh/mesh_start.h"

namespace mkp {

MeshStart::MeshStart(MkArtHandle mesh) {
  error_ = MeshGetSize(mesh, &iSize_, &jSize_);
  if (error_ == kMkNoErr) error_ = MeshGetSelection(mesh, selection_.Out());
}

SelectionBox ComputeSelectionBox(MkArtHandle mesh, const MeshStart& start) {
  const int32_t iSize = start.ISize(), jSize = start.JSize();
  if (SelectionHasAll(start.Selection())) return {0, iSize, 0, jSize};

  // Starts inverted so that selected nodes pull the bounds in: on a 4 x 3 mesh with no node
  // selected it stays {4, 0, 3, 0}, which Empty() reports.
  SelectionBox box{iSize, 0, jSize, 0};
  for (int32_t i = 0; i <= iSize; ++i) {
    for (int32_t j = 0; j <= jSize; ++j) {
      ScopedVertex node;
      MeshGetNode(mesh, i, j, node.Out());
      // The null test comes first, so a node the host did not give is skipped and never queried.
      if (!node || !SelectionContainsVertex(start.Selection(), node.Get())) continue;
      if (i < box.iMin) box.iMin = i;
      if (i > box.iMax) box.iMax = i;
      if (j < box.jMin) box.jMin = j;
      if (j > box.jMax) box.jMax = j;
    }
  }
  return box;
}

bool SelectionIsEmpty(MkMeshSelection selection) {
  const bool all = SelectionHasAll(selection);
  const bool none = SelectionHasNone(selection);
  return none && !all;
}

}  // namespace mkp
