// The content of one art object, apart from its place in the tree: what a
// snapshot of the document keeps, compares and puts back.
//
// Content is everything of an Art but alive, parent, children and
// siblingHint: the type, name, whole-selection and clip flags, style, path,
// raster, mesh and the file's unknown keys. Meshes are compared by what the suites
// can see (grid, pieces, the live vertices with their ids), not by their
// dead records.
#pragma once

#include <cstddef>

#include "document.h"

namespace mkh {

// Whether two art objects have the same content.
bool SameContent(const Art& a, const Art& b);
bool SameMesh(const Mesh& a, const Mesh& b);

// to takes from's content; its tree links and alive flag stay as they were.
void CopyContent(const Art& from, Art* to);

// A copy of the content with no tree links, alive.
Art ContentCopy(const Art& from);

// Frees the heavy content (mesh, path, raster, unknown keys) of art that is
// gone, keeping the small record so that stale handles still answer "gone".
void DropContent(Art* art);

// An estimate of the heap and record bytes the content holds.
size_t ContentBytes(const Art& art);
size_t MeshBytes(const Mesh& mesh);

}  // namespace mkh
