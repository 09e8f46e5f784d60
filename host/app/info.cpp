/*
 * Turns a document into indented text: a heading that counts the layer's art, then a line for each
 * living object, parents before their children. DescribeDocument owns the stream and the running
 * number; Describe recurses with both, so the numbering carries on across siblings and levels.
 * Meshes get their details from DescribeMesh, the other types inside Describe's switch. The
 * document is only read.
 */
#include "info.h"

#include <sstream>
#include <string>

namespace mkh {
namespace {

// "1 knot", "2 knots".
std::string Count(int n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// Continues the line Describe has begun and leaves it open, since " [selected]" may still follow.
void DescribeMesh(const Mesh& m, std::ostream& os) {
  int nodes = 0, vertices = 0, knots = 0, selNodes = 0, selVertices = 0;
  for (VertexId v = m.FirstVertex(); v != kNoVertex; v = m.NextVertex(v)) {
    const Vertex& r = m.vertices[v];
    (r.isNode ? nodes : vertices)++;
    if (r.selected) (r.isNode ? selNodes : selVertices)++;
  }
  // A knot is an anchor point with no vertex behind it; anchors that name a vertex were already
  // counted in the walk above. Each comparison adds 0 or 1.
  for (const auto* lines : {&m.rows, &m.columns})
    for (const auto& line : *lines)
      for (const Piece& p : line)
        for (const PieceAnchor& a : p.points) knots += a.vertex == kNoVertex;
  os << ": " << m.iSize << " x " << m.jSize << (m.iSize * m.jSize == 1 ? " cell, " : " cells, ") << Count(nodes, "node", "nodes") << ", "
     << Count(vertices, "other vertex", "other vertices") << ", " << Count(knots, "knot", "knots")
     << "; selected: " << Count(selNodes, "node", "nodes") << ", " << Count(selVertices, "other vertex", "other vertices");
}

// `number` counts the art in the order Document::All lists it: the #N a
// script's selection steps name art by.
void Describe(const Document& doc, const Art& art, int depth, int* number, std::ostream& os) {
  // Leaving before the number advances means dead art uses up no #N, and its children are not
  // listed either.
  if (!art.alive) return;
  os << std::string(2 * depth, ' ') << "#" << (*number)++ << " " << ArtTypeName(art.type) << " \"" << art.name << "\"";
  switch (art.type) {
    case kMesh: DescribeMesh(art.mesh, os); break;
    case kPath: {
      int selected = 0;
      for (const PathAnchor& a : art.path.anchors) selected += a.selected;
      os << ": " << Count(int(art.path.anchors.size()), "anchor", "anchors") << ", "
         << (art.path.closed ? "closed" : "open") << "; selected: " << Count(selected, "anchor", "anchors");
      break;
    }
    case kRaster: {
      // Indexed by the raster's space, so the order here must match the values of that
      // enumeration.
      static const char* spaces[] = {"gray", "rgb", "cmyk"};
      os << ": " << art.raster->width << " x " << art.raster->height << " " << spaces[art.raster->space]
         << (art.raster->alpha ? " + alpha" : "");
      break;
    }
    default:
      // A clip group shows only inside its first child.
      os << ": " << (ClipShape(art) ? "clip, " : "") << Count(int(art.children.size()), "child", "children");
      break;
  }
  if (doc.IsSelected(art)) os << " [selected]";
  os << "\n";
  // Children come after the parent has taken its number: a group #1 with two plain children gives
  // #2 and #3, and the group's next sibling is #4.
  for (const Art* child : art.children) Describe(doc, *child, depth + 1, number, os);
}

}  // namespace

std::string DescribeDocument(const Document& doc) {
  std::ostringstream os;
  os << "document: " << Count(int(doc.root.children.size()), "art object", "art objects") << " in the layer\n";
  int number = 0;
  for (const Art* art : doc.root.children) Describe(doc, *art, 1, &number, os);
  return os.str();
}

}  // namespace mkh
