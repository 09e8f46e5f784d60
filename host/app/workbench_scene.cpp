/*
 * Describes the document's art as JSON and translates between points and their short text
 * references. SceneJson writes an item for each art and lets MeshDetail add a mesh's points, whose
 * references come from NodeRef and InPieceRef. A reference coming back goes through ParseRef, then
 * RefFits against the art it is meant for, and only then RefVertex, which indexes without checks
 * of its own.
 */
#include "workbench_scene.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace mkh {

using nlohmann::json;

namespace {

// Comma-separated whole numbers, each at most nine digits, exactly `count`.
bool Numbers(const std::string& text, size_t from, int count, int* out) {
  // Reads "3,12" with a count of 2 as 3 and 12. Signs and spaces are refused, so the results are
  // never negative, which RefFits relies on.
  size_t at = from;
  for (int n = 0; n < count; ++n) {
    size_t end = at;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    // Nine digits reach 999999999 at most, which fits a 32-bit int, so atoi cannot overflow.
    if (end == at || end - at > 9) return false;
    out[n] = std::atoi(text.substr(at, end - at).c_str());
    if (n + 1 < count) {
      if (end >= text.size() || text[end] != ',') return false;
      ++end;
    }
    at = end;
  }
  // Anything after the last number makes the whole text invalid.
  return at == text.size();
}

json PointJson(Pt p) { return json::array({p.x, p.y}); }

json BoundsJson(const Box& b) {
  // An empty box has no meaningful corners, so it is sent as null.
  if (b.Empty()) return nullptr;
  return json::array({b.x0, b.y0, b.x1, b.y1});
}

// Edges count as inside, so a box that just touches the view meets it.
bool Meets(const Box& b, const View& v) { return !b.Empty() && b.x0 <= v.x1 && b.x1 >= v.x0 && b.y0 <= v.y1 && b.y1 >= v.y0; }

// Counts the nodes and the points within pieces straight from the mesh, so SceneJson can refuse a
// large one before any JSON is built for it.
size_t PointCount(const Mesh& m) {
  size_t n = m.nodes.size();
  for (const auto* lines : {&m.rows, &m.columns})
    for (const auto& line : *lines)
      for (const Piece& p : line) n += p.points.size();
  return n;
}

void MeshDetail(const Mesh& m, json* out) {
  json points = json::array();
  for (int j = 0; j <= m.jSize; ++j)
    for (int i = 0; i <= m.iSize; ++i) {
      const Vertex& v = m.vertices[m.Node(i, j)];
      // A node's handles belong to the pieces around it: the "in" of the piece before and the
      // "out" of the piece after. On the border there is no such piece. In a mesh of 2 by 1, node
      // (1, 0) has -i from rows[0][0], +i from rows[0][1] and +j from columns[1][0], but no -j.
      json handles = json::array();
      if (i > 0) handles.push_back({{"side", "-i"}, {"at", PointJson(m.rows[size_t(j)][size_t(i - 1)].in)}});
      if (j > 0) handles.push_back({{"side", "-j"}, {"at", PointJson(m.columns[size_t(i)][size_t(j - 1)].in)}});
      if (i < m.iSize) handles.push_back({{"side", "+i"}, {"at", PointJson(m.rows[size_t(j)][size_t(i)].out)}});
      if (j < m.jSize) handles.push_back({{"side", "+j"}, {"at", PointJson(m.columns[size_t(i)][size_t(j)].out)}});
      points.push_back({{"ref", NodeRef(i, j)},
                        {"kind", "node"},
                        {"at", PointJson(v.at)},
                        {"selected", v.selected},
                        {"color", ColorJson(v.color)},
                        {"handles", std::move(handles)}});
    }
  json pieces = json::array();
  for (Axis axis : {kAxisI, kAxisJ})
    for (int line = 0; line < m.LineCount(axis); ++line)
      for (int piece = 0; piece < m.PieceCount(axis); ++piece) {
        const Piece& p = m.PieceOf(axis, line, piece);
        for (size_t k = 0; k < p.points.size(); ++k) {
          const PieceAnchor& a = p.points[k];
          // An anchor with a zero vertex id is a knot: its position is its own, it has no color
          // and it is reported as not selected. For the others the position, color and selection
          // are read from the vertex.
          json point = {{"ref", InPieceRef(axis, line, piece, int(k))},
                        {"kind", a.vertex ? "vertex" : "knot"},
                        {"at", PointJson(a.vertex ? m.vertices[a.vertex].at : a.at)},
                        {"selected", a.vertex && m.vertices[a.vertex].selected},
                        {"handles", json::array({{{"side", "in"}, {"at", PointJson(a.in)}},
                                                 {{"side", "out"}, {"at", PointJson(a.out)}}})}};
          if (a.vertex) point["color"] = ColorJson(m.vertices[a.vertex].color);
          points.push_back(std::move(point));
        }
        json controls = json::array();
        for (Pt c : m.PieceControls(axis, line, piece)) controls.push_back(PointJson(c));
        pieces.push_back(
            {{"axis", axis == kAxisI ? "i" : "j"}, {"line", line}, {"piece", piece}, {"controls", std::move(controls)}});
      }
  (*out)["points"] = std::move(points);
  (*out)["pieces"] = std::move(pieces);
}

}  // namespace

// Builds the result in a local and copies it out only on success, so a refused text leaves *ref as
// it was.
bool ParseRef(const std::string& text, PointRef* ref) {
  PointRef r;
  int n[4];
  if (text.compare(0, 2, "n:") == 0 && Numbers(text, 2, 2, n)) {
    r.kind = PointRef::kNode;
    r.i = n[0];
    r.j = n[1];
  } else if ((text.compare(0, 4, "p:i,") == 0 || text.compare(0, 4, "p:j,") == 0) && Numbers(text, 4, 3, n)) {
    r.kind = PointRef::kInPiece;
    r.axis = text[2] == 'i' ? kAxisI : kAxisJ;
    r.line = n[0];
    r.piece = n[1];
    r.k = n[2];
  } else if (text.compare(0, 2, "a:") == 0 && Numbers(text, 2, 1, n)) {
    r.kind = PointRef::kPathAnchor;
    r.anchor = n[0];
  } else {
    return false;
  }
  *ref = r;
  return true;
}

std::string NodeRef(int i, int j) { return "n:" + std::to_string(i) + "," + std::to_string(j); }

// Writes the form that ParseRef reads, so the two must change together.
std::string InPieceRef(Axis axis, int line, int piece, int k) {
  return std::string("p:") + (axis == kAxisI ? "i," : "j,") + std::to_string(line) + "," + std::to_string(piece) +
         "," + std::to_string(k);
}

// Tests upper bounds only, which is enough for references from ParseRef as these hold no negative
// numbers. Nodes run up to and including iSize and jSize, since a row of 2 patches has 3 nodes.
bool RefFits(const Art& art, const PointRef& ref) {
  if (ref.kind == PointRef::kPathAnchor) return art.type == kPath && size_t(ref.anchor) < art.path.anchors.size();
  if (art.type != kMesh) return false;
  const Mesh& m = art.mesh;
  if (ref.kind == PointRef::kNode) return ref.i <= m.iSize && ref.j <= m.jSize;
  // The line and the piece are tested first because PieceOf is called with them in the last test.
  return ref.line < m.LineCount(ref.axis) && ref.piece < m.PieceCount(ref.axis) &&
         size_t(ref.k) < m.PieceOf(ref.axis, ref.line, ref.piece).points.size();
}

// Needs a reference that RefFits accepted for this mesh. For a knot the result is the zero id, so
// a caller that needs a vertex has to check for it.
VertexId RefVertex(const Mesh& m, const PointRef& ref) {
  if (ref.kind == PointRef::kNode) return m.Node(ref.i, ref.j);
  return m.PieceOf(ref.axis, ref.line, ref.piece).points[size_t(ref.k)].vertex;
}

// The way back from a vertex to its reference, using the place the vertex itself records.
std::string VertexRef(const Mesh& m, VertexId v) {
  const Vertex& r = m.vertices[v];
  if (r.isNode) return NodeRef(r.i, r.j);
  return InPieceRef(r.axis, r.line, r.piece, r.anchor);
}

json ColorJson(const MkColor& c) {
  switch (c.kind) {
    case kMkGrayColor: return {{"gray", c.c[0]}};
    case kMkFourColor: return {{"cmyk", {c.c[0], c.c[1], c.c[2], c.c[3]}}};
    // Every kind other than gray and four-color is written as three rgb components.
    default: return {{"rgb", {c.c[0], c.c[1], c.c[2]}}};
  }
}

// With a null "only" the whole document is listed, otherwise just the art whose uid is in it. The
// view and maxPoints limit the detail of meshes alone; the item itself is written either way.
json SceneJson(Document& doc, const UidOf& uid, const View* view, size_t maxPoints, const std::vector<int64_t>* only) {
  json art = json::array();
  for (Art* a : doc.All()) {
    if (only && std::find(only->begin(), only->end(), uid(a)) == only->end()) continue;
    const Box bounds = ArtBounds(*a);
    json item = {{"uid", uid(a)},
                 {"type", ArtTypeName(a->type)},
                 {"name", a->name},
                 {"parent", a->parent ? json(uid(a->parent)) : json(nullptr)},
                 {"selected", doc.IsSelected(*a)},
                 {"bounds", BoundsJson(bounds)}};
    if (a->type == kMesh) {
      const Mesh& m = a->mesh;
      item["iSize"] = m.iSize;
      item["jSize"] = m.jSize;
      const bool wanted = !view || Meets(bounds, *view);
      // Does not depend on the view, so a mesh without points that is not marked truncated is out
      // of view or has no patches. With maxPoints at 100, a mesh of 10 by 10 has 121 nodes and is
      // truncated.
      const bool truncated = m.iSize > 0 && PointCount(m) > maxPoints;
      item["truncated"] = truncated;
      if (wanted && !truncated && m.iSize > 0) MeshDetail(m, &item);
    } else if (a->type == kGroup) {
      // Its first child is the shape the rest shows inside.
      if (ClipShape(*a)) item["clip"] = true;
    } else if (a->type == kPath) {
      item["closed"] = a->path.closed;
      // Anchors are listed in path order, so the index in this array is the number that an "a:"
      // reference uses.
      json anchors = json::array();
      for (const PathAnchor& p : a->path.anchors)
        anchors.push_back(
            {{"at", PointJson(p.at)}, {"in", PointJson(p.in)}, {"out", PointJson(p.out)}, {"selected", p.selected}});
      item["anchors"] = std::move(anchors);
    }
    art.push_back(std::move(item));
  }
  return {{"art", std::move(art)}};
}

}  // namespace mkh
