// The flagged lines all lie inside the region, so only the region's span of
// line indices is looked at; each chosen line is then walked end to end.
#include "ops/selection/select_rows_columns.h"

#include "ops/selection/grid_region.h"

namespace mkp {

namespace {

void SelectFlaggedLines(MkArtHandle mesh, MkMeshSelection selection, const GridRegion& region, bool alongI,
                        bool alongJ, bool nodesOnly) {
  const SelectionBox& box = region.box;
  if (alongJ) {
    for (int32_t i = box.iMin; i <= box.iMax; ++i)
      if (region.columns[i]) SelectLine(mesh, selection, Column(i), 0, region.jSize, nodesOnly);
  }
  if (alongI) {
    for (int32_t j = box.jMin; j <= box.jMax; ++j)
      if (region.rows[j]) SelectLine(mesh, selection, Row(j), 0, region.iSize, nodesOnly);
  }
}

}  // namespace

MkErr SelectRowsColumns(int32_t alongI, int32_t alongJ, int32_t nodesOnly) {
  const bool rows = alongI != 0, columns = alongJ != 0, only = nodesOnly != 0;
  return ForEachSelectedMesh([=](MkArtHandle mesh) {
    return ReselectRegion(mesh, only, [&](MkMeshSelection selection, const GridRegion& region) {
      SelectFlaggedLines(mesh, selection, region, rows, columns, only);
    });
  });
}

}  // namespace mkp
