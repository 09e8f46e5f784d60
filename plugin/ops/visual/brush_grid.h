// Brush grids: a group of plain paths that stands for a mesh, so that it can
// be bent like any other art and then turned back into a mesh.
//
// The group, named "MeshGrid", holds from its first (topmost) child to its
// last: size group I (iSize one-anchor paths at node (0, 0)), size group J
// (jSize such paths), the line group (one open path per grid line piece
// between two adjacent nodes, in the order the segment walk reaches the end
// of each piece, 2 iSize jSize + iSize + jSize in all) and the cell group
// ((iSize + 1)(jSize + 1) closed paths, the node cells, rows n = 0 .. jSize
// outer and W = 0 .. iSize inner, each filled with its node's colour).
#pragma once

#include "mk_sdk.h"

namespace mkp {

// Replaces each selected mesh by its brush grid, placed directly above it
// and selected; with keepMesh nonzero the mesh stays, deselected. Returns the
// lookup's code, or the code of the first failing path creation, segment
// walk or line insertion, which ends the whole operation and leaves what was
// made so far.
MkErr CreateBrushGrid(int32_t keepMesh);

// Builds a mesh from each selected group that passes as a brush grid,
// directly above it and selected; with keepGrid zero the group is removed.
// Groups that do not pass are left alone. Returns the lookup's code.
MkErr MeshFromBrushGrid(int32_t keepGrid);

// Whether the group has the brush grid's shape (types and child counts
// only): true with the grid size read from its size groups.
bool ReadBrushGridSize(MkArtHandle group, int32_t* iCount, int32_t* jCount);

// The mesh of an accepted brush grid: an iCount x jCount grid whose segments
// take the line paths' shapes (inner anchors become knots) and whose nodes
// take the cell paths' colours. Host errors are not looked at.
void BuildMeshFromBrushGrid(MkArtHandle group, int32_t iCount, int32_t jCount);

// Looks up the selected paths and changes nothing. Returns the lookup's code.
MkErr BrushGridPathLookup();

}  // namespace mkp
