// A region one line wide has one border line on that side: it is walked once.
#include "ops/selection/select_region_perimeter.h"

#include "ops/selection/grid_region.h"

namespace mkp {

namespace {

void SelectBorder(MkArtHandle mesh, MkMeshSelection selection, const GridRegion& region, bool alongI, bool alongJ,
                  bool nodesOnly) {
  const SelectionBox& box = region.box;
  // A region that no point widened keeps its inverted start, iMin = iSize and iMax = 0; returning
  // here leaves the mesh with nothing selected, because ReselectRegion has already cleared it.
  if (box.Empty()) return;
  // For columns 1 to 3 and rows 2 to 2, this visits node 2 of columns 1 and 3, and alongI walks
  // row 2 once.
  if (alongJ) {
    SelectLine(mesh, selection, Column(box.iMin), box.jMin, box.jMax, nodesOnly);
    if (box.iMax != box.iMin) SelectLine(mesh, selection, Column(box.iMax), box.jMin, box.jMax, nodesOnly);
  }
  if (alongI) {
    SelectLine(mesh, selection, Row(box.jMin), box.iMin, box.iMax, nodesOnly);
    if (box.jMax != box.jMin) SelectLine(mesh, selection, Row(box.jMax), box.iMin, box.iMax, nodesOnly);
  }
}

}  // namespace

// With both direction flags 0 the old selection is still cleared and nothing replaces it.
MkErr SelectRegionPerimeter(int32_t alongI, int32_t alongJ, int32_t nodesOnly) {
  const bool rows = alongI != 0, columns = alongJ != 0, only = nodesOnly != 0;
  return ForEachSelectedMesh([=](MkArtHandle mesh) {
    return ReselectRegion(mesh, only, [&](MkMeshSelection selection, const GridRegion& region) {
      SelectBorder(mesh, selection, region, rows, columns, only);
    });
  });
}

}  // namespace mkp
