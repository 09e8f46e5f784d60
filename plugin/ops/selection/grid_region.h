// The region the three region selections grow the point selection to, and
// the clear-then-select steps they share.
//
// The region is the node box spanned by the selected points: a selected node
// counts for its own position, a selected non-node vertex between nodes n and
// n + 1 of its line for both n and n + 1 along that line. Alongside, each
// grid line that holds a selected point is flagged: a node flags its row and
// its column, a non-node vertex only the line it lies on.
#pragma once

#include <vector>

#include "mesh/line_walk.h"
#include "mesh/mesh.h"

namespace mkp {

struct GridRegion {
  int32_t iSize = 0, jSize = 0;
  SelectionBox box{0, -1, 0, -1};
  std::vector<char> columns;  // iSize + 1 flags, one per column i
  std::vector<char> rows;     // jSize + 1 flags, one per row j
};

// nodesOnly: non-node vertices neither widen the region nor flag a line. A
// wholly selected mesh gives the whole grid with every line flagged.
GridRegion MeasureRegion(MkArtHandle mesh, const MeshStart& start, bool nodesOnly);

// Selects every vertex of the line between its nodes from and to (with
// nodesOnly, only the nodes).
void SelectLine(MkArtHandle mesh, MkMeshSelection selection, GridLine line, int32_t from, int32_t to,
                bool nodesOnly);

// The per-mesh work of a region selection: measure the region, clear the
// whole mesh's selection (release the selection, deselect the art, fetch the
// selection anew), then select(selection, region). The error of the start,
// or of fetching the selection after the clear (the mesh is then left with
// nothing selected).
template <class Select>
MkErr ReselectRegion(MkArtHandle mesh, bool nodesOnly, Select&& select) {
  GridRegion region;
  {
    MeshStart start(mesh);
    if (start.Error()) return start.Error();
    region = MeasureRegion(mesh, start, nodesOnly);
  }
  ArtSetAttributes(mesh, kMkArtSelected, 0);
  ScopedSelection selection;
  if (MkErr err = MeshGetSelection(mesh, selection.Out())) return err;
  select(selection.Get(), region);
  return kMkNoErr;
}

}  // namespace mkp
