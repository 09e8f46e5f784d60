// The copied block is nI + 1 by nJ + 1 nodes, counted in the source's axes:
// nI is the smaller of the source's I extent and the target's extent along
// the axis the source's I lands on, likewise nJ. A box with no selected node
// has negative extents, so the block is empty and the other box is wholly
// deselected.
#include "ops/colour/clone_mesh_colours.h"

#include <algorithm>

#include "ops/colour/node_grid.h"

namespace mkp {

namespace {

// Selects the nodes of the box with offsets up to (lastI, lastJ) and
// deselects the others, row by row as the node records lie.
void SelectBlock(const NodeGrid& grid, const SelectionBox& box, int32_t lastI, int32_t lastJ) {
  for (int32_t j = box.jMin; j <= box.jMax; ++j)
    for (int32_t i = box.iMin; i <= box.iMax; ++i)
      grid.Select(i, j, i <= box.iMin + lastI && j <= box.jMin + lastJ);
}

}  // namespace

MkErr CloneMeshColours(int32_t fromLower, int32_t swapAxes) {
  ArtLookup meshes(kMkMeshArt);
  if (meshes.Count() != 2) return meshes.Error();
  const MkArtHandle sourceArt = meshes[fromLower ? 1 : 0], targetArt = meshes[fromLower ? 0 : 1];

  MeshStart sourceStart(sourceArt);
  if (sourceStart.Error() != kMkNoErr) return sourceStart.Error();
  const SelectionBox s = ComputeSelectionBox(sourceArt, sourceStart);
  MeshStart targetStart(targetArt);
  if (targetStart.Error() != kMkNoErr) return targetStart.Error();
  const SelectionBox t = ComputeSelectionBox(targetArt, targetStart);
  const NodeGrid source{sourceArt, sourceStart.Selection(), sourceStart.ISize(), sourceStart.JSize()};
  const NodeGrid target{targetArt, targetStart.Selection(), targetStart.ISize(), targetStart.JSize()};

  const int32_t sI = s.iMax - s.iMin, sJ = s.jMax - s.jMin;
  const int32_t tI = t.iMax - t.iMin, tJ = t.jMax - t.jMin;
  const int32_t nI = std::min(sI, swapAxes ? tJ : tI);
  const int32_t nJ = std::min(sJ, swapAxes ? tI : tJ);

  SelectBlock(source, s, nI, nJ);
  if (swapAxes)
    SelectBlock(target, t, nJ, nI);
  else
    SelectBlock(target, t, nI, nJ);

  // Each target node takes the colour of one node of the other mesh, so the
  // order is free: in tiles, as with the axes swapped one of the two runs
  // down a column.
  ForEachInTiles(nI, nJ, [&](int32_t a, int32_t b) {
    const GridNode from = source.Node(s.iMin + a, s.jMin + b);
    const GridNode onto = swapAxes ? target.Node(t.iMin + b, t.jMin + a) : target.Node(t.iMin + a, t.jMin + b);
    onto.SetColour(from.Colour());
    from.Select(source.selection, true);
    onto.Select(target.selection, true);
  });
  return kMkNoErr;
}

}  // namespace mkp
