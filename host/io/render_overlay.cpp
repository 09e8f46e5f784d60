// The mesh's structure drawn over a picture; see DrawMeshOverlay in render.h.
//
// Every mark is drawn in picture pixels, so the overlay reads the same at any
// zoom: grid lines 1 px dark over a 2.5 px light halo (visible on any colour),
// handles as thin blue lines ending in dots, nodes as squares, non-node
// vertices as diamonds, knots as small hollow dots; a selected vertex is
// filled blue, an unselected one white.
#include <cmath>
#include <vector>

#include "render.h"

namespace mkh {

namespace {

constexpr double kLineWidth = 1.0, kHaloWidth = 2.5;
constexpr double kHandleWidth = 0.8, kHandleDot = 1.8;
constexpr double kNodeHalf = 3.5, kVertexHalf = 4.0, kKnotRadius = 2.2;
const Rgb kLine{0.1, 0.1, 0.1}, kHalo{1, 1, 1}, kHandle{0.15, 0.35, 0.95}, kSelected{0.15, 0.45, 1.0};

class Marks {
 public:
  Marks(cairo_t* cr, const cairo_matrix_t& toPicture) : cr_(cr), m_(toPicture) {}

  Pt Map(Pt p) const {
    cairo_matrix_transform_point(&m_, &p.x, &p.y);
    return p;
  }

  void Chain(const std::vector<Pt>& c) {
    Pt a = Map(c[0]);
    cairo_move_to(cr_, a.x, a.y);
    for (size_t k = 0; k + 3 < c.size(); k += 3) {
      Pt p = Map(c[k + 1]), q = Map(c[k + 2]), e = Map(c[k + 3]);
      cairo_curve_to(cr_, p.x, p.y, q.x, q.y, e.x, e.y);
    }
  }

  void Stroke(const Rgb& c, double width, double alpha = 1) {
    cairo_set_source_rgba(cr_, c.r, c.g, c.b, alpha);
    cairo_set_line_width(cr_, width);
    cairo_stroke(cr_);
  }

  // A handle: the line from its anchor to its end and a dot at the end.
  void Handle(Pt anchor, Pt end) {
    Pt a = Map(anchor), e = Map(end);
    if (std::abs(a.x - e.x) < 0.5 && std::abs(a.y - e.y) < 0.5) return;  // retracted
    cairo_move_to(cr_, a.x, a.y);
    cairo_line_to(cr_, e.x, e.y);
    Stroke(kHandle, kHandleWidth);
    cairo_arc(cr_, e.x, e.y, kHandleDot, 0, 2 * M_PI);
    cairo_set_source_rgb(cr_, kHandle.r, kHandle.g, kHandle.b);
    cairo_fill(cr_);
  }

  enum Shape { kSquare, kDiamond, kDot };
  void Point(Pt at, Shape shape, bool selected) {
    Pt p = Map(at);
    switch (shape) {
      case kSquare:
        cairo_rectangle(cr_, p.x - kNodeHalf, p.y - kNodeHalf, 2 * kNodeHalf, 2 * kNodeHalf);
        break;
      case kDiamond:
        cairo_move_to(cr_, p.x, p.y - kVertexHalf);
        cairo_line_to(cr_, p.x + kVertexHalf, p.y);
        cairo_line_to(cr_, p.x, p.y + kVertexHalf);
        cairo_line_to(cr_, p.x - kVertexHalf, p.y);
        cairo_close_path(cr_);
        break;
      case kDot:
        cairo_arc(cr_, p.x, p.y, kKnotRadius, 0, 2 * M_PI);
        break;
    }
    const Rgb& fill = selected ? kSelected : kHalo;
    cairo_set_source_rgb(cr_, fill.r, fill.g, fill.b);
    cairo_fill_preserve(cr_);
    Stroke(kLine, kLineWidth);
  }

 private:
  cairo_t* cr_;
  cairo_matrix_t m_;
};

template <class F>
void ForEachPiece(const Mesh& mesh, F f) {
  for (int axis = kAxisI; axis <= kAxisJ; ++axis) {
    int lines = axis == kAxisI ? mesh.jSize + 1 : mesh.iSize + 1;
    int pieces = axis == kAxisI ? mesh.iSize : mesh.jSize;
    for (int line = 0; line < lines; ++line)
      for (int piece = 0; piece < pieces; ++piece) f(Axis(axis), line, piece);
  }
}

}  // namespace

void DrawMeshOverlay(cairo_t* cr, const Mesh& mesh, const cairo_matrix_t& toPicture) {
  if (mesh.iSize <= 0 || mesh.jSize <= 0) return;
  cairo_save(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  Marks marks(cr, toPicture);
  // Grid lines: all halos first, so crossing lines stay unbroken.
  for (int pass = 0; pass < 2; ++pass)
    ForEachPiece(mesh, [&](Axis axis, int line, int piece) {
      marks.Chain(mesh.PieceControls(axis, line, piece));
      if (pass == 0) marks.Stroke(kHalo, kHaloWidth, 0.7);
      else marks.Stroke(kLine, kLineWidth);
    });
  // Handles: controls 3k -> 3k + 1 and 3k + 3 -> 3k + 2 of every cubic piece.
  ForEachPiece(mesh, [&](Axis axis, int line, int piece) {
    std::vector<Pt> c = mesh.PieceControls(axis, line, piece);
    for (size_t k = 0; k + 3 < c.size(); k += 3) {
      marks.Handle(c[k], c[k + 1]);
      marks.Handle(c[k + 3], c[k + 2]);
    }
  });
  // Knots, then vertices on top.
  ForEachPiece(mesh, [&](Axis axis, int line, int piece) {
    for (const PieceAnchor& a : mesh.PieceOf(axis, line, piece).points)
      if (a.vertex == kNoVertex) marks.Point(a.at, Marks::kDot, false);
  });
  for (VertexId v = mesh.FirstVertex(); v != kNoVertex; v = mesh.NextVertex(v)) {
    const Vertex& vx = mesh.vertices[v];
    marks.Point(vx.at, vx.isNode ? Marks::kSquare : Marks::kDiamond, vx.selected);
  }
  cairo_restore(cr);
}

}  // namespace mkh
