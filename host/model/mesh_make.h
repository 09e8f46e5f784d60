// Making a mesh of R x C cells over a surface: a rectangle, or the Coons
// surface of four sides (a closed path's outline between four corners).
//
// The mesh has iSize = columns, jSize = rows; node (i, j) sits on the surface
// at (u, v) = (i / columns, j / rows) and each of its handle ends lies a third
// of a grid step along the surface's derivative in that direction, so a mesh
// over a rectangle is the plain grid, and a mesh over four sides follows each
// side exactly where a piece stays within one cubic piece of the side.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "document.h"
#include "mesh.h"

namespace mkh {

// A point of a surface and its partial derivatives.
struct SurfacePoint {
  Pt at, du, dv;
};
using Surface = std::function<SurfacePoint(double u, double v)>;

// The rectangle's affine surface: (0, 0) at (x0, y0), (1, 1) at (x1, y1).
Surface RectSurface(const Box& rect);

// The Coons surface of four chains of cubic pieces (3n + 1 controls each):
// bottom from (0, 0) to (1, 0), right from (1, 0) to (1, 1), top from (0, 1)
// to (1, 1), left from (0, 0) to (0, 1), each read by arc length (u = 0.5 is
// halfway along the side). The chains' ends must meet.
Surface CoonsSurface(std::vector<Pt> bottom, std::vector<Pt> right, std::vector<Pt> top, std::vector<Pt> left);

// Replaces the mesh by columns x rows cells over the surface, every colour RGB
// white. kMkBadArgumentErr (mesh unchanged) for sizes below 1 or above
// kMaxMakeSide.
constexpr int kMaxMakeSide = 1024;
MkErr MakeGridMesh(int columns, int rows, const Surface& surface, Mesh* mesh);

// Colour schemes of a new mesh.
void ColorAllNodes(Mesh* mesh, const MkColor& color);
// Bilinear between the corner colours of nodes (0, 0), (iSize, 0),
// (iSize, jSize), (0, jSize), in their kind when all four share it.
void ColorCorners(Mesh* mesh, const MkColor corners[4]);
// "white", "corners" (red, yellow, green, blue from (0, 0) round), or
// "gray-ramp" (grey ink 0 at i = 0 to 1 at i = iSize); false for another name.
bool ColorPreset(Mesh* mesh, const std::string& name);

// A new mesh as `mkhost new` and the workbench make it: rows x columns cells
// over rect (default: 10 units a cell from the origin), coloured by `color`
// when hasColor, else by the preset (ColorPreset names; default white).
struct NewMeshSpec {
  int rows = 1, columns = 1;
  bool hasRect = false;
  Box rect;
  bool hasColor = false;
  MkColor color{};
  std::string preset = "white";
};
// Checks what the new mesh is to be: "" when it makes a mesh, else why not.
std::string CheckNewMesh(const NewMeshSpec& spec);
// Adds the mesh above all art, named NextMeshName, selected alone; null
// (document unchanged) when CheckNewMesh refuses it.
Art* AddNewMesh(Document* doc, const NewMeshSpec& spec);
// "Mesh N", N one more than any such name in the document.
std::string NextMeshName(Document& doc);

// The four corners a closed path's outline is cut at: the anchors farthest
// towards the lower left, lower right, upper right and upper left (each taken
// once), in path order starting from the lower-left one. A path of fewer
// than four anchors gets anchors added (its longest pieces halved) first;
// *anchors is the path's anchors then.
// False when the path is open or has no area.
bool PathCorners(const Path& path, std::vector<PathAnchor>* anchors, int corners[4]);

// A mesh of columns x rows cells filling the closed path's outline: the
// corners at PathCorners, node (0, 0) at the lower-left one, the sides along
// the path, every colour `color`. False with a reason (mesh unchanged).
bool MeshFromPath(const Path& path, int columns, int rows, const MkColor& color, Mesh* mesh, std::string* error);

}  // namespace mkh
