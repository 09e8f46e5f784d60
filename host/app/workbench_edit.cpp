/*
 * Changes the document's meshes and paths directly: marks points, moves them and their handles,
 * recolours them, and adds or removes grid lines. The selection lives in the document as flags on
 * mesh vertices and path anchors, so one call marks points and later calls find them again by
 * scanning for those flags. Hit testing and line insertion work on the Bezier curves of the grid
 * pieces, sampled or searched numerically. A refusal is thrown as ApiError or returned as false or
 * 0, which the route handlers turn into an ApiError inside their undo step. Anchor and knot
 * indices are used as given, so an ArtPoint must already fit its art.
 */
#include "workbench_edit.h"

#include <algorithm>
#include <cmath>

#include "color_kind.h"
#include "geometry.h"

namespace mkh {
namespace {

// Edges count as inside, so a zero-size box still holds a point lying exactly on it.
bool Inside(const Box& b, Pt p) { return p.x >= b.x0 && p.x <= b.x1 && p.y >= b.y0 && p.y <= b.y1; }

// The mesh's outline as a polygon: eight points per cubic piece, row 0 and
// column iSize forwards, row jSize and column 0 backwards.
std::vector<Pt> Outline(const Mesh& m) {
  constexpr int kSamples = 8;
  std::vector<Pt> ring;
  auto add = [&](Axis axis, int line, int piece, bool backwards) {
    // A piece of n cubics has 3n + 1 controls, neighbours sharing an end point. Reversing the list
    // traces the same curve from its other end, which keeps the ring running one way round.
    std::vector<Pt> c = m.PieceControls(axis, line, piece);
    if (backwards) std::reverse(c.begin(), c.end());
    // Samples stop at 7/8 because the next cubic, or the next side, supplies the end point. A mesh
    // of one cell with single-cubic sides gives 4 * 8 = 32 points.
    for (size_t p = 0; p + 3 < c.size(); p += 3)
      for (int s = 0; s < kSamples; ++s)
        ring.push_back(CubicPoint(Cubic{{c[p], c[p + 1], c[p + 2], c[p + 3]}}, double(s) / kSamples));
  };
  for (int i = 0; i < m.iSize; ++i) add(kAxisI, 0, i, false);
  for (int j = 0; j < m.jSize; ++j) add(kAxisJ, m.iSize, j, false);
  for (int i = m.iSize - 1; i >= 0; --i) add(kAxisI, m.jSize, i, true);
  for (int j = m.jSize - 1; j >= 0; --j) add(kAxisJ, 0, j, true);
  return ring;
}

// Even-odd rule.
bool InPolygon(const std::vector<Pt>& ring, Pt p) {
  bool in = false;
  // l trails k by one and starts at the last point, which closes the ring. On an empty ring the
  // subtraction wraps, but the loop never runs and the answer is false.
  for (size_t k = 0, l = ring.size() - 1; k < ring.size(); l = k++) {
    const Pt a = ring[k], b = ring[l];
    // Counts edges crossed by a ray going right from p. The two y tests differ only when the edge
    // spans p.y, so a horizontal edge is skipped before the division by b.y - a.y could be by
    // zero. In a square from 0 to 10, the point (5, 5) crosses only the edge at x = 10 and is
    // inside.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

// The parameter of the point of c nearest to p: the best of 16 samples, then
// a golden-section search between its neighbours.
double NearestOnCubic(const Cubic& c, Pt p) {
  constexpr int kSamples = 16;
  auto d = [&](double t) { return Length(CubicPoint(c, t) - p); };
  int best = 0;
  for (int s = 1; s <= kSamples; ++s)
    if (d(double(s) / kSamples) < d(double(best) / kSamples)) best = s;
  // The bracket is one sample to each side, cut off at the ends of the curve: best = 5 searches
  // 4/16 to 6/16, best = 0 searches 0 to 1/16.
  double lo = std::max(0.0, double(best - 1) / kSamples), hi = std::min(1.0, double(best + 1) / kSamples);
  const double g = (std::sqrt(5.0) - 1) / 2;
  // Each round keeps about 0.618 of the interval, so 60 rounds shrink it by a factor of roughly
  // 3e-13. Distance is nearly flat around its minimum, so comparing distances alone cannot settle
  // the last digits of t.
  for (int n = 0; n < 60; ++n) {
    const double a = hi - g * (hi - lo), b = lo + g * (hi - lo);
    if (d(a) < d(b)) hi = b;
    else lo = a;
  }
  // Newton on (B(t) - p) . B'(t) = 0 polishes what the search left.
  double t = (lo + hi) / 2;
  for (int n = 0; n < 4; ++n) {
    const Pt b = CubicPoint(c, t) - p, d1 = CubicDerivative(c, t);
    // The second derivative of the cubic, needed for the slope of the function Newton solves.
    const Pt d2 = 6 * ((1 - t) * (c.p[2] - 2 * c.p[1] + c.p[0]) + t * (c.p[3] - 2 * c.p[2] + c.p[1]));
    const double slope = Dot(d1, d1) + Dot(b, d2);
    // A slope that is zero, negative or NaN would divide badly or step away from the minimum, so
    // the search result is kept as it stands.
    if (!(slope > 0)) break;
    t = std::clamp(t - Dot(b, d1) / slope, 0.0, 1.0);
  }
  return t;
}

// Axis and side (0 forward, 1 backward) of a handle end's name.
bool HandleSide(const PointRef& ref, const std::string& side, Axis* axis, int* forward) {
  // A node lies on a row and a column, so its side names the axis too, as in "+i" or "-j". Other
  // points lie on one line and take the axis from the ref; path anchors ignore it. Note that
  // *forward is 0 for forward and 1 for backward, the direction number SegmentIndex is given.
  if (ref.kind == PointRef::kNode) {
    if (side.size() != 2 || (side[0] != '-' && side[0] != '+') || (side[1] != 'i' && side[1] != 'j')) return false;
    *axis = side[1] == 'i' ? kAxisI : kAxisJ;
    *forward = side[0] == '+' ? 0 : 1;
    return true;
  }
  if (side != "in" && side != "out") return false;
  *axis = ref.axis;
  *forward = side == "out" ? 0 : 1;
  return true;
}

// `other` turned to point away from `end` through `at`, keeping its length.
Pt Opposite(Pt at, Pt end, Pt other) {
  const Pt dir = end - at;
  const double length = Length(dir);
  // With the dragged end exactly on the point there is no direction to mirror, so the other end
  // stays where it was.
  if (!(length > 0)) return other;
  // Example: at (0, 0), end (3, 4), other (-10, 0). The lengths are 5 and 10, so the result is -2
  // * (3, 4) = (-6, -8), still 10 long.
  return at - (Length(other - at) / length) * dir;
}

// Handle ends are stored as positions, not as offsets from the vertex, so each must be shifted by
// the same amount or the curves would change shape near it. Segments without a handle are skipped.
void MoveVertex(Mesh& m, VertexId v, Pt by) {
  for (int k = 0; k < m.SegmentCount(v); ++k) {
    Pt end;
    if (m.GetHandle(v, k, &end)) m.SetHandle(v, k, end + by);
  }
  m.SetPoint(v, m.vertices[v].at + by);
}

void MoveAnchor(Pt* at, Pt* in, Pt* out, Pt by) {
  *at = *at + by;
  *in = *in + by;
  *out = *out + by;
}

// Both 0 and 1 are accepted; what names the field in the error text.
float Channel(const nlohmann::json& v, const char* what) {
  const double x = FiniteNumber(v, what);
  if (x < 0 || x > 1) throw ApiError{400, std::string(what) + " must be from 0 to 1"};
  return float(x);
}

}  // namespace

// --- selection -----------------------------------------------------------------

void ClearSelection(Document& doc) {
  for (Art* art : doc.root.children)
    if (art->alive) doc.SetSelected(*art, false);
}

// The bounds test is a cheap filter before the outline is sampled. The first match in the order of
// doc.All() wins, and a mesh without columns is passed over because it has no outline.
Art* MeshAt(Document& doc, Pt at) {
  for (Art* art : doc.All()) {
    if (art->type != kMesh || art->mesh->iSize < 1 || !Inside(ArtBounds(*art), at)) continue;
    if (InPolygon(Outline(art->mesh), at)) return art;
  }
  return nullptr;
}

// Tests the points themselves, not their handle ends. Knots are not among the vertices walked
// here, so they stay unselected.
void SelectInRect(Document& doc, const Box& box, bool add) {
  if (!add) ClearSelection(doc);
  for (Art* art : doc.All()) {
    if (art->type == kMesh) {
      Mesh& m = art->mesh;
      for (VertexId v = m.FirstVertex(); v != kNoVertex; v = m.NextVertex(v))
        if (Inside(box, m.vertices[v].at)) m.Select(v, true);
    } else if (art->type == kPath) {
      for (PathAnchor& a : art->path.anchors)
        if (Inside(box, a.at)) a.selected = true;
    }
  }
}

// The whole list is checked before the old selection is cleared, so a knot anywhere in it leaves
// the selection as it was. RefVertex yields a zero id for a knot.
void SelectPoints(Document& doc, const std::vector<ArtPoint>& points, bool add) {
  for (const ArtPoint& p : points)
    if (p.art->type == kMesh && !RefVertex(p.art->mesh, p.ref)) throw ApiError{400, "a knot cannot be selected"};
  if (!add) ClearSelection(doc);
  for (const ArtPoint& p : points) {
    if (p.art->type == kMesh) p.art->mesh->Select(RefVertex(p.art->mesh, p.ref), true);
    else p.art->path.anchors[size_t(p.ref.anchor)].selected = true;
  }
}

void SelectAllOfMeshes(Document& doc) {
  std::vector<Art*> meshes;
  for (Art* art : doc.All())
    if (art->type == kMesh) meshes.push_back(art);
  // Decided before the loop below starts selecting, since that changes the counts it reads. With
  // three meshes of which one has two points selected, only that one is filled; with none
  // selected, all three are.
  const bool any = std::any_of(meshes.begin(), meshes.end(), [](Art* a) { return a->mesh->selectedCount > 0; });
  for (Art* art : meshes)
    if (!any || art->mesh->selectedCount > 0) art->mesh->SelectAll(true);
}

// --- moving ----------------------------------------------------------------------

bool MoveSelected(Document& doc, Pt by) {
  // Reports whether a selected point was found, not whether it changed place: a zero offset still
  // returns true.
  bool moved = false;
  for (Art* art : doc.All()) {
    if (art->type == kMesh && art->mesh->selectedCount > 0) {
      Mesh& m = art->mesh;
      for (VertexId v = m.FirstVertex(); v != kNoVertex; v = m.NextVertex(v))
        if (m.vertices[v].selected) MoveVertex(m, v, by);
      moved = true;
    } else if (art->type == kPath) {
      for (PathAnchor& a : art->path.anchors)
        if (a.selected) {
          MoveAnchor(&a.at, &a.in, &a.out, by);
          moved = true;
        }
    }
  }
  return moved;
}

void MovePoint(const ArtPoint& point, Pt by) {
  if (point.ref.kind == PointRef::kPathAnchor) {
    PathAnchor& a = point.art->path.anchors[size_t(point.ref.anchor)];
    MoveAnchor(&a.at, &a.in, &a.out, by);
    return;
  }
  Mesh& m = point.art->mesh;
  // Mesh points come in two forms: vertices, reached by id, and knots, which have no id and are
  // edited inside their piece. A zero id leads to the knot branch.
  if (VertexId v = RefVertex(m, point.ref)) {
    MoveVertex(m, v, by);
  } else {
    PieceAnchor& knot = m.PieceOf(point.ref.axis, point.ref.line, point.ref.piece).points[size_t(point.ref.k)];
    MoveAnchor(&knot.at, &knot.in, &knot.out, by);
  }
}

void SetHandleEnd(const ArtPoint& point, const std::string& side, Pt at, bool alt) {
  Axis axis;
  int forward;
  if (!HandleSide(point.ref, side, &axis, &forward))
    throw ApiError{400, "\"side\" must be -i, -j, +i or +j for a node, in or out for another point"};
  if (point.ref.kind == PointRef::kPathAnchor) {
    PathAnchor& a = point.art->path.anchors[size_t(point.ref.anchor)];
    Pt& end = forward == 0 ? a.out : a.in;
    Pt& other = forward == 0 ? a.in : a.out;
    end = at;
    if (!alt) other = Opposite(a.at, at, other);
    return;
  }
  Mesh& m = point.art->mesh;
  if (VertexId v = RefVertex(m, point.ref)) {
    // o is the segment on the same axis in the opposite direction. It may be absent, so it is
    // tested before use, whereas a missing k refuses the request before anything is set.
    const int k = m.SegmentIndex(v, axis, forward), o = m.SegmentIndex(v, axis, 1 - forward);
    if (k < 0) throw ApiError{400, "the point has no handle on side " + side};
    m.SetHandle(v, k, at);
    Pt other;
    if (!alt && o >= 0 && m.GetHandle(v, o, &other)) m.SetHandle(v, o, Opposite(m.vertices[v].at, at, other));
    return;
  }
  PieceAnchor& knot = m.PieceOf(point.ref.axis, point.ref.line, point.ref.piece).points[size_t(point.ref.k)];
  Pt& end = forward == 0 ? knot.out : knot.in;
  Pt& other = forward == 0 ? knot.in : knot.out;
  end = at;
  if (!alt) other = Opposite(knot.at, at, other);
}

// --- colour ------------------------------------------------------------------------

size_t ColorSelected(Document& doc, const MkColor& color) {
  size_t n = 0;
  for (Art* art : doc.All()) {
    if (art->type != kMesh || art->mesh->selectedCount == 0) continue;
    Mesh& m = art->mesh;
    for (VertexId v = m.FirstVertex(); v != kNoVertex; v = m.NextVertex(v)) {
      Vertex& r = m.vertices[v];
      if (!r.selected) continue;
      // The new colour is converted to the kind the vertex already has, so an RGB colour given to
      // a CMYK vertex is stored as CMYK.
      r.color = ColorInKind(color, r.color.kind);
      ++n;
    }
  }
  return n;
}

MkColor ColorArg(const nlohmann::json& value) {
  const char* form = "a colour must be {\"rgb\": [r, g, b]}, {\"gray\": g} or {\"cmyk\": [c, m, y, k]}";
  // Exactly one key is allowed, so "rgb" and "cmyk" cannot both be present further down.
  if (!value.is_object() || value.size() != 1) throw ApiError{400, form};
  if (value.contains("gray")) return GrayColor(Channel(value["gray"], "gray"));
  const bool rgb = value.contains("rgb"), cmyk = value.contains("cmyk");
  // Indexing a const json object requires the key to exist, hence the contains tests first. With
  // neither key, c is bound to value merely as a placeholder, and the next line refuses it.
  const nlohmann::json& c = rgb ? value["rgb"] : cmyk ? value["cmyk"] : value;
  // Fixing the length at 3 or 4 also keeps the loop below within v.
  if (!(rgb || cmyk) || !c.is_array() || c.size() != (rgb ? 3u : 4u)) throw ApiError{400, form};
  float v[4] = {};
  for (size_t k = 0; k < c.size(); ++k) v[k] = Channel(c[k], rgb ? "rgb" : "cmyk");
  return rgb ? RgbColor(v[0], v[1], v[2]) : CmykColor(v[0], v[1], v[2], v[3]);
}

// --- grid lines ------------------------------------------------------------------------

Art* InsertLineNear(Document& doc, Art* mesh, Pt at, double radius) {
  struct Best {
    Art* art = nullptr;
    Axis axis = kAxisI;
    int line = 0, piece = 0;
    double s = 0, distance = 0;
  } best;
  // Starts as the search radius and shrinks to the best distance found, so one variable serves as
  // both the limit and the record to beat.
  best.distance = radius;
  for (Art* art : mesh ? std::vector<Art*>{mesh} : doc.All()) {
    if (art->type != kMesh || art->mesh->iSize < 1) continue;
    const Mesh& m = art->mesh;
    for (Axis axis : {kAxisI, kAxisJ})
      for (int line = 0; line < m.LineCount(axis); ++line)
        for (int piece = 0; piece < m.PieceCount(axis); ++piece) {
          const std::vector<Pt> c = m.PieceControls(axis, line, piece);
          Box box;
          for (Pt p : c) box.Add(p);
          // A Bezier curve stays within the box of its control points. If the point is farther
          // outside that box than the current best, no cubic of the piece can improve on it, and
          // the costly search is skipped.
          if (at.x < box.x0 - best.distance || at.x > box.x1 + best.distance || at.y < box.y0 - best.distance ||
              at.y > box.y1 + best.distance)
            continue;
          const size_t cubics = (c.size() - 1) / 3;
          for (size_t p = 0; p < cubics; ++p) {
            const Cubic cubic{{c[3 * p], c[3 * p + 1], c[3 * p + 2], c[3 * p + 3]}};
            const double t = NearestOnCubic(cubic, at), d = Length(CubicPoint(cubic, t) - at);
            // The second test admits a curve exactly at the radius while nothing has been found
            // yet; later ties keep the earlier find. The stored s covers the whole piece: t = 0.5
            // on the second of two cubics gives (1 + 0.5) / 2 = 0.75, and in piece 2 the new line
            // is placed at 2.75.
            if (d < best.distance || (d == best.distance && !best.art))
              best = Best{art, axis, line, piece, (double(p) + t) / double(cubics), d};
          }
        }
  }
  if (!best.art) throw ApiError{400, "no grid line within " + std::to_string(radius) + " of the point"};
  constexpr double kNearNode = 1e-3;  // of the piece's parameter: closer is the node itself
  if (best.s < kNearNode || best.s > 1 - kNearNode)
    throw ApiError{400, "the point is on a node: pick a place between two nodes"};
  // A row piece is crossed by a new column (a line i = piece + s), a column
  // piece by a new row.
  if (best.art->mesh->InsertLine(best.axis, best.piece + best.s) != kMkNoErr)
    throw ApiError{400, "the mesh refused the new line"};
  return best.art;
}

// Only nodes decide whether a line goes; other vertices on it are not consulted. Border lines are
// left out by the loop bounds. With all nodes selected and iSize = jSize = 3, columns 1 and 2 and
// rows 1 and 2 go, giving 4.
size_t DeleteSelectedLines(Document& doc) {
  size_t removed = 0;
  for (Art* art : doc.All()) {
    if (art->type != kMesh || art->mesh->selectedCount == 0) continue;
    Mesh& m = art->mesh;
    auto selected = [&m](int i, int j) { return m.vertices[m.Node(i, j)].selected; };
    // Both lists are gathered before anything is deleted, because the tests read nodes by their
    // present indices. Removing columns does not renumber rows, so the row list still holds
    // afterwards.
    std::vector<int> columns, rows;
    for (int i = 1; i < m.iSize; ++i) {
      bool all = true;
      for (int j = 0; j <= m.jSize && all; ++j) all = selected(i, j);
      if (all) columns.push_back(i);
    }
    for (int j = 1; j < m.jSize; ++j) {
      bool all = true;
      for (int i = 0; i <= m.iSize && all; ++i) all = selected(i, j);
      if (all) rows.push_back(j);
    }
    // Each axis in one pass over the mesh.
    if (!columns.empty() && m.DeleteLines(kAxisI, columns) == kMkNoErr) removed += columns.size();
    // Lines the mesh declines to delete are not counted, so the result can be lower than the
    // number of lines selected.
    if (!rows.empty() && m.DeleteLines(kAxisJ, rows) == kMkNoErr) removed += rows.size();
  }
  return removed;
}

void DeleteOneLine(Art* mesh, const std::string& axis, int index) {
  if (axis != "i" && axis != "j") throw ApiError{400, "\"axis\" must be \"i\" (the line i = index) or \"j\""};
  Mesh& m = mesh->mesh;
  const Axis a = axis == "i" ? kAxisI : kAxisJ;
  const int last = a == kAxisI ? m.iSize : m.jSize;
  if (index < 1 || index >= last)
    throw ApiError{400, "only an interior line can be removed: index from 1 to " + std::to_string(last - 1)};
  if (m.DeleteLine(a, index) != kMkNoErr) throw ApiError{400, "the mesh refused to remove the line"};
}

}  // namespace mkh
