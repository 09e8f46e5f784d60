// The workbench host's document: a root layer holding an art tree.
//
// Invariants:
// - Every Art ever created belongs to Document::pool and keeps its address
//   until the document ends; disposed art is detached from the tree and marks
//   itself !alive, so stale handles answer an error instead of crashing; its
//   mesh, path and pixels are let go then (only the record stays).
// - children are ordered from the topmost (front) to the bottom one; parent
//   is null for art directly in the layer.
// - A path or mesh is selected when any of its points is; `whole` records a
//   whole selection made with SetSelected (cleared as soon as one of its
//   points is deselected). Groups, compound paths and rasters are selected
//   when selected as a whole.
// - A clip group (a kGroup with clip set) whose first child is a live path
//   or compound path draws its other children only inside that shape, and
//   not the shape itself; with any other first child it draws as a plain
//   group. Create and Duplicate keep the shape first: art placed above it,
//   or on top inside the group, goes directly below it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "art_children.h"
#include "held.h"
#include "mesh.h"

namespace mkh {

enum ArtType : int { kGroup = 1, kPath = 2, kCompound = 3, kRaster = 9, kMesh = 11 };
// The type's name in the document file and everywhere it is shown: "group",
// "path", "compound", "raster", "mesh" (art holds no other type).
const char* ArtTypeName(int type);

struct Style {
  bool fillPaint = false;
  MkColor fill = GrayColor(0);
  bool strokePaint = true;
  MkColor stroke = GrayColor(1);
  double width = 1;
  int cap = 0;  // 0 butt, 1 round, 2 square
  ExtraKeys extra{};  // keys of the file's style object this host does not read
};

struct PathAnchor {
  Pt at, in, out;
  bool corner = true;
  bool selected = false;
  ExtraKeys extra{};  // keys of the file's anchor object this host does not read
};

struct Path {
  std::vector<PathAnchor> anchors;
  bool closed = false;
};

enum RasterSpace : int { kSpaceGray = 0, kSpaceRgb = 1, kSpaceCmyk = 2 };

struct Raster {
  int width = 0, height = 0;
  RasterSpace space = kSpaceRgb;
  bool alpha = false;
  // Pixel space (u right, v up, top-left corner at the origin, rows down to
  // v = -height) to the document.
  double matrix[6] = {1, 0, 0, 1, 0, 0};
  std::vector<uint8_t> pixels;  // rows from the top, channels then alpha
  int Channels() const { return (space == kSpaceGray ? 1 : space == kSpaceRgb ? 3 : 4) + (alpha ? 1 : 0); }
};

struct Art {
  int type = kGroup;
  std::string name;
  bool alive = true;
  bool whole = false;  // selected as a whole
  bool clip = false;    // kGroup: the first child clips the others (ClipShape)
  Art* parent = nullptr;
  ArtChildren children;  // cheap to grow at either end: new art often goes on top
  // Where this art last stood among its siblings: a guess that makes walking
  // a child list sibling by sibling constant time per step. Never trusted
  // without a check.
  mutable size_t siblingHint = 0;
  Style style;   // paths, compound paths, rasters (a raster's fill tints grey images)
  Path path;     // kPath
  Held<Raster> raster;  // kRaster
  Held<Mesh> mesh;      // kMesh
  // Keys of the file this host does not know: null (no heap memory) until
  // the file brings some, then an object.
  nlohmann::json extra;
};

// The shape a clip group clips its other children to: its first child when
// that is a live path or compound path; null for art that clips nothing.
const Art* ClipShape(const Art& art);

// Lets go of art's mesh and raster content. A mesh some handle still pins
// stays made (empty, with its pin count) until the handle lets go.
void FreeMeshAndRaster(Art* art);

class Document {
 public:
  Art root;  // the layer
  nlohmann::json extra = nlohmann::json::object();
  std::vector<std::unique_ptr<Art>> pool;

  Document();
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  // New empty art of a type at a placement (kMkPlace*); reference may be null
  // for kMkPlaceAboveAll. A new path has no fill, black stroke of width 1,
  // butt cap; a new mesh has no cells until MeshInitGrid.
  MkErr Create(int type, int placement, Art* reference, Art** out);
  // A deep copy placed like Create.
  MkErr Duplicate(Art* art, int placement, Art* reference, Art** out);
  // Removes art and everything inside it.
  MkErr Dispose(Art* art);
  // Appends art at the bottom of parent (null: the layer); for loaders.
  Art* Append(Art* parent, int type);

  bool IsSelected(const Art& art) const;
  // Selects or clears art and everything in it wholly.
  void SetSelected(Art& art, bool on);
  // The selected art of a type, in stacking order, front-most first,
  // searching inside groups and compound paths.
  std::vector<Art*> FindSelected(int type);
  // Every live art in stacking order, depth first.
  std::vector<Art*> All();
};

}  // namespace mkh
