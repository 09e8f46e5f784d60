#include "ops/selection/grid_region.h"

namespace mkp {

namespace {

void Widen(int32_t x, int32_t* low, int32_t* high) {
  if (x < *low) *low = x;
  if (x > *high) *high = x;
}

// Widens the region along the line's axis to `at` and across it to the
// line's index.
void WidenAt(GridRegion* region, GridLine line, int32_t at) {
  SelectionBox& box = region->box;
  const bool row = line.along == kMkAxisI;
  Widen(at, row ? &box.iMin : &box.jMin, row ? &box.iMax : &box.jMax);
  Widen(line.index, row ? &box.jMin : &box.iMin, row ? &box.jMax : &box.iMax);
}

// The flag of the line itself, and of the line across it through node `at`.
char& FlagOf(GridRegion* region, GridLine line) {
  return line.along == kMkAxisI ? region->rows[line.index] : region->columns[line.index];
}
char& CrossFlagAt(GridRegion* region, GridLine line, int32_t at) {
  return line.along == kMkAxisI ? region->columns[at] : region->rows[at];
}

// Walks a whole line, counting the nodes passed: n is the index of the last
// node met, so a non-node vertex lies between nodes n and n + 1.
void MeasureLine(MkArtHandle mesh, MkMeshSelection selection, GridLine line, int32_t last, bool nodesOnly,
                 GridRegion* region) {
  int32_t n = -1;
  WalkLine(mesh, line, 0, last, [&](MkMeshVertex vertex) {
    const bool isNode = VertexIsNode(vertex);
    if (isNode) ++n;
    if (n < 0 || !SelectionContainsVertex(selection, vertex)) return;
    if (isNode) {
      WidenAt(region, line, n);
      FlagOf(region, line) = 1;
      CrossFlagAt(region, line, n) = 1;
    } else if (!nodesOnly) {
      WidenAt(region, line, n);
      WidenAt(region, line, n + 1);
      FlagOf(region, line) = 1;
    }
  });
}

}  // namespace

GridRegion MeasureRegion(MkArtHandle mesh, const MeshStart& start, bool nodesOnly) {
  GridRegion region;
  region.iSize = start.ISize();
  region.jSize = start.JSize();
  const bool all = SelectionHasAll(start.Selection());
  region.columns.assign(size_t(region.iSize) + 1, all ? 1 : 0);
  region.rows.assign(size_t(region.jSize) + 1, all ? 1 : 0);
  if (all) {
    region.box = {0, region.iSize, 0, region.jSize};
    return region;
  }
  region.box = {region.iSize, 0, region.jSize, 0};
  for (int32_t i = 0; i <= region.iSize; ++i)
    MeasureLine(mesh, start.Selection(), Column(i), region.jSize, nodesOnly, &region);
  for (int32_t j = 0; j <= region.jSize; ++j)
    MeasureLine(mesh, start.Selection(), Row(j), region.iSize, nodesOnly, &region);
  return region;
}

void SelectLine(MkArtHandle mesh, MkMeshSelection selection, GridLine line, int32_t from, int32_t to,
                bool nodesOnly) {
  WalkLine(mesh, line, from, to, [&](MkMeshVertex vertex) {
    if (!nodesOnly || VertexIsNode(vertex)) SelectionSelectVertex(selection, vertex, true);
  });
}

}  // namespace mkp
