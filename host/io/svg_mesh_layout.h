// How an SVG mesh gradient's patch grid lies over a mesh's grid.
//
// In SVG the rows of patches run downwards and the patches of a row
// rightwards; in the document J runs upwards. Over a grid of rows x columns
// patches, so a mesh of iSize = columns and jSize = rows cells:
//   the corner of SVG row r and column c is node (c, jSize - r);
//   the patch of SVG row r and column c is cell (c, jSize - 1 - r).
// Corners are numbered r = 0 .. rows, c = 0 .. columns.
#pragma once

#include <cstddef>

namespace mkh {

struct SvgMeshLayout {
  size_t rows = 0, columns = 0;

  struct Node {
    size_t i, j;
  };
  struct Corner {
    size_t r, c;
  };

  Node NodeOfCorner(size_t r, size_t c) const { return {c, rows - r}; }
  Corner CornerOfNode(size_t i, size_t j) const { return {rows - j, i}; }
  // The index of the patch of SVG row r, column c in a row-major array of
  // cells (j * columns + i).
  size_t CellOfPatch(size_t r, size_t c) const { return (rows - 1 - r) * columns + c; }
};

}  // namespace mkh
