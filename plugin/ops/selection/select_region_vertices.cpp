// Inside the region every column piece and every row piece is walked, so
// the non-node vertices of both families of lines are selected with the nodes.
#include "ops/selection/select_region_vertices.h"

#include "ops/selection/grid_region.h"

namespace mkp {

namespace {

void SelectInside(MkArtHandle mesh, MkMeshSelection selection, const GridRegion& region, bool nodesOnly) {
  const SelectionBox& box = region.box;
  for (int32_t i = box.iMin; i <= box.iMax; ++i) SelectLine(mesh, selection, Column(i), box.jMin, box.jMax, nodesOnly);
  for (int32_t j = box.jMin; j <= box.jMax; ++j) SelectLine(mesh, selection, Row(j), box.iMin, box.iMax, nodesOnly);
}

}  // namespace

MkErr SelectRegionVertices(int32_t nodesOnly) {
  const bool only = nodesOnly != 0;
  return ForEachSelectedMesh([only](MkArtHandle mesh) {
    return ReselectRegion(mesh, only, [&](MkMeshSelection selection, const GridRegion& region) {
      SelectInside(mesh, selection, region, only);
    });
  });
}

}  // namespace mkp
