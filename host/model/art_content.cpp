/*
 * Compares, copies, empties and measures the content of an art: its type, name, flags, style,
 * path, raster, mesh and extra keys. SameContent and CopyContent go through the same list of
 * fields and leave the children out, so a field added to one belongs in the other too. Comparison
 * is exact, without tolerances, and runs from cheap tests to long ones. The byte counts are
 * estimates built from container capacities.
 */
#include "art_content.h"

#include <cstring>

namespace mkh {
namespace {

bool SameColor(const MkColor& a, const MkColor& b) {
  // Compares the whole array byte by byte, whatever the kind.
  return a.kind == b.kind && std::memcmp(a.c, b.c, sizeof a.c) == 0;
}

bool SameStyle(const Style& a, const Style& b) {
  return a.fillPaint == b.fillPaint && SameColor(a.fill, b.fill) && a.strokePaint == b.strokePaint &&
         SameColor(a.stroke, b.stroke) && a.width == b.width && a.cap == b.cap;
}

// Selection is part of the comparison, and so is the order of anchors: the same outline begun at
// another anchor counts as different.
bool SamePath(const Path& a, const Path& b) {
  if (a.closed != b.closed || a.anchors.size() != b.anchors.size()) return false;
  for (size_t k = 0; k < a.anchors.size(); ++k) {
    const PathAnchor &p = a.anchors[k], &q = b.anchors[k];
    if (p.at != q.at || p.in != q.in || p.out != q.out || p.corner != q.corner || p.selected != q.selected)
      return false;
  }
  return true;
}

bool SameRaster(const Raster& a, const Raster& b) {
  // The size and the other small fields come first, so rasters that differ there never reach the
  // pixel comparison.
  return a.width == b.width && a.height == b.height && a.space == b.space && a.alpha == b.alpha &&
         std::memcmp(a.matrix, b.matrix, sizeof a.matrix) == 0 && a.pixels == b.pixels;
}

bool SamePiece(const Piece& a, const Piece& b) {
  // Equal sizes are settled here because the loops below index b with a's counts.
  if (a.out != b.out || a.in != b.in || a.points.size() != b.points.size() || a.segments.size() != b.segments.size())
    return false;
  for (size_t k = 0; k < a.points.size(); ++k) {
    const PieceAnchor &p = a.points[k], &q = b.points[k];
    // A point that refers to a vertex is not compared by its own position; SameMesh has compared
    // the vertices' positions through SameVertex before it gets to the lines.
    if (p.vertex != q.vertex || p.in != q.in || p.out != q.out || (!p.vertex && p.at != q.at)) return false;
  }
  for (size_t k = 0; k < a.segments.size(); ++k)
    if (a.segments[k] != b.segments[k]) return false;
  return true;
}

bool SameLines(const std::vector<std::vector<Piece>>& a, const std::vector<std::vector<Piece>>& b) {
  if (a.size() != b.size()) return false;
  for (size_t l = 0; l < a.size(); ++l) {
    if (a[l].size() != b[l].size()) return false;
    for (size_t p = 0; p < a[l].size(); ++p)
      if (!SamePiece(a[l][p], b[l][p])) return false;
  }
  return true;
}

// A node's place is (i, j), a vertex's (axis, line, piece, anchor); the
// other fields are what they were when the record last had that kind.
bool SameVertex(const Vertex& a, const Vertex& b) {
  if (a.isNode != b.isNode || a.at != b.at || !SameColor(a.color, b.color) || a.selected != b.selected ||
      a.smoothI != b.smoothI || a.smoothJ != b.smoothJ)
    return false;
  return a.isNode ? a.i == b.i && a.j == b.j
                  : a.axis == b.axis && a.line == b.line && a.piece == b.piece && a.anchor == b.anchor;
}

template <class Vector>
size_t VectorBytes(const Vector& v) {
  // Uses capacity, not size, since reserved room takes memory too.
  return v.capacity() * sizeof(typename Vector::value_type);
}

// The arrays are nested, so each level adds its own: the lines, the pieces of a line, and the
// points of a piece. Segment lists of up to four ids add nothing.
size_t LinesBytes(const std::vector<std::vector<Piece>>& lines) {
  size_t bytes = VectorBytes(lines);
  for (const auto& line : lines) {
    bytes += VectorBytes(line);
    for (const Piece& p : line) {
      bytes += VectorBytes(p.points);
      if (p.segments.size() > 4) bytes += p.segments.size() * sizeof(SegmentId);
    }
  }
  return bytes;
}

}  // namespace

bool SameMesh(const Mesh& a, const Mesh& b) {
  if (a.iSize != b.iSize || a.jSize != b.jSize || a.liveCount != b.liveCount ||
      a.selectedCount != b.selectedCount || a.nodes != b.nodes)
    return false;
  VertexId u = a.FirstVertex(), v = b.FirstVertex();
  // Walks the vertices of both meshes in step. The ids must agree as well as the contents, so
  // equal shapes with differently numbered vertices are not the same mesh.
  for (; u != kNoVertex && v != kNoVertex; u = a.NextVertex(u), v = b.NextVertex(v))
    if (u != v || !SameVertex(a.vertices[u], b.vertices[v])) return false;
  // Unequal here means that one walk ended before the other.
  if (u != v) return false;
  return SameLines(a.rows, b.rows) && SameLines(a.columns, b.columns);
}

bool SameContent(const Art& a, const Art& b) {
  if (a.type != b.type || a.name != b.name || a.whole != b.whole || a.clip != b.clip || !SameStyle(a.style, b.style))
    return false;
  if (!SamePath(a.path, b.path) || !SameRaster(a.raster, b.raster)) return false;
  // The types are equal by now; for art that is not a mesh the mesh comparison is skipped.
  if (a.type == kMesh || b.type == kMesh)
    if (!SameMesh(a.mesh, b.mesh)) return false;
  return a.extra == b.extra;
}

// Children of the target stay as they are.
void CopyContent(const Art& from, Art* to) {
  to->type = from.type;
  to->name = from.name;
  to->whole = from.whole;
  to->clip = from.clip;
  to->style = from.style;
  to->path = from.path;
  to->raster = from.raster;
  to->mesh = from.mesh;
  to->extra = from.extra;
}

// Starts from a default Art, so the copy has no children.
Art ContentCopy(const Art& from) {
  Art copy;
  CopyContent(from, &copy);
  return copy;
}

// Type, name, flags and style stay. The list of children is emptied, but the arts it pointed to
// are not deleted here.
void DropContent(Art* art) {
  art->path = Path();
  FreeMeshAndRaster(art);
  // An empty object rather than null, because the two compare as unequal in SameContent.
  art->extra = nlohmann::json::object();
  art->children.clear();
}

size_t MeshBytes(const Mesh& m) {
  return sizeof(Mesh) + VectorBytes(m.nodes) + VectorBytes(m.vertices) + VectorBytes(m.segments) +
         LinesBytes(m.rows) + LinesBytes(m.columns);
}

size_t ContentBytes(const Art& art) {
  size_t bytes = sizeof(Art) + art.name.capacity() + VectorBytes(art.path.anchors);
  // Raster and mesh add their own struct size as well as their arrays, and count for nothing until
  // made.
  if (art.raster.Made()) bytes += sizeof(Raster) + VectorBytes(art.raster->pixels);
  if (art.mesh.Made()) bytes += MeshBytes(art.mesh);
  // Unknown keys are rare and small; their text length stands for them.
  if (!art.extra.empty()) bytes += art.extra.dump().size();
  return bytes;
}

}  // namespace mkh
