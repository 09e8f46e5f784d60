#include "sample.h"

#include <algorithm>
#include <cmath>

namespace mkh {
namespace {

// Hue, saturation, value (all 0 .. 1) to an RGB colour.
MkColor Hsv(double h, double s, double v) {
  double k[3] = {5, 3, 1};
  float c[3];
  for (int n = 0; n < 3; ++n) {
    double t = std::fmod(k[n] + h * 6, 6);
    c[n] = float(v - v * s * std::max(0.0, std::min({t, 4 - t, 1.0})));
  }
  return RgbColor(c[0], c[1], c[2]);
}

// Gives a piece from a to b its handle ends at one and two thirds of the
// chord, both pushed sideways by `bow` so the piece bends into an arc.
void Bend(Piece* piece, Pt a, Pt b, double bow) {
  Pt d = b - a;
  double len = Length(d);
  Pt side = len > 0 ? (bow / len) * Pt{-d.y, d.x} : Pt{};
  piece->out = a + (1.0 / 3) * d + side;
  piece->in = a + (2.0 / 3) * d + side;
}

// Recomputes every piece's handles from its end nodes; bow(axis, line, piece)
// says how far each one bends.
template <class Bow>
void BendAll(Mesh* m, Bow bow) {
  for (int j = 0; j <= m->jSize; ++j)
    for (int i = 0; i < m->iSize; ++i)
      Bend(&m->rows[j][i], m->vertices[m->Node(i, j)].at, m->vertices[m->Node(i + 1, j)].at, bow(kAxisI, j, i));
  for (int i = 0; i <= m->iSize; ++i)
    for (int j = 0; j < m->jSize; ++j)
      Bend(&m->columns[i][j], m->vertices[m->Node(i, j)].at, m->vertices[m->Node(i, j + 1)].at, bow(kAxisJ, i, j));
}

// Splits a piece without points at parameter t: the new anchor, with its
// handle ends from the de Casteljau split so the curve keeps its shape.
PieceAnchor SplitPiece(Piece* piece, Pt a, Pt b, double t) {
  Cubic whole{{a, piece->out, piece->in, b}}, left, right;
  CubicSplit(whole, t, &left, &right);
  piece->out = left.p[1];
  piece->in = right.p[2];
  PieceAnchor anchor;
  anchor.at = left.p[3];
  anchor.in = left.p[2];
  anchor.out = right.p[1];
  return anchor;
}

void BuildSampleMesh(Art* art) {
  Mesh& m = art->mesh;
  m.InitGrid(4, 3);
  for (int j = 0; j <= 3; ++j) {
    for (int i = 0; i <= 4; ++i) {
      Vertex& v = m.vertices[m.Node(i, j)];
      // Inner nodes wander a little so the cells are not squares.
      bool inner = i > 0 && i < 4 && j > 0 && j < 3;
      if (inner) v.at = v.at + Pt{1.2 * std::sin(1.7 * i + j), 1.0 * std::cos(1.3 * j + 2.0 * i)};
      v.color = Hsv(0.8 * i / 4 + 0.03 * j, 0.85 - 0.15 * j, 1.0 - 0.05 * j);
    }
  }
  BendAll(&m, [](Axis axis, int line, int piece) {
    return axis == kAxisI ? 0.9 * std::sin(0.8 * piece + 1.1 * line + 0.5) : 0.8 * std::cos(0.9 * line + 1.2 * piece);
  });

  // A grey non-node vertex halfway along the row piece from node (1, 1) to (2, 1).
  Piece& row = m.rows[1][1];
  PieceAnchor vertex = SplitPiece(&row, m.vertices[m.Node(1, 1)].at, m.vertices[m.Node(2, 1)].at, 0.5);
  vertex.vertex = m.NewVertex(false);
  m.vertices[vertex.vertex].at = vertex.at;
  m.vertices[vertex.vertex].color = GrayColor(0.5f);
  row.points.push_back(vertex);

  // A knot on the column piece from node (3, 1) to (3, 2).
  Piece& column = m.columns[3][1];
  column.points.push_back(SplitPiece(&column, m.vertices[m.Node(3, 1)].at, m.vertices[m.Node(3, 2)].at, 0.4));

  m.Reindex();
  for (VertexId v : {m.Node(1, 1), m.Node(2, 1), m.Node(2, 2), vertex.vertex}) m.Select(v, true);
}

void BuildSquare(Art* art, Pt corner, double side) {
  for (Pt d : {Pt{0, 0}, Pt{side, 0}, Pt{side, side}, Pt{0, side}}) {
    PathAnchor a;
    a.at = a.in = a.out = corner + d;
    a.corner = true;
    art->path.anchors.push_back(a);
  }
  art->path.closed = true;
  art->style.fillPaint = true;
  art->style.fill = RgbColor(0.95f, 0.75f, 0.2f);
  art->style.strokePaint = true;
  art->style.stroke = GrayColor(1);
  art->style.width = 0.5;
}

void BuildSmallMesh(Art* art, Pt origin) {
  Mesh& m = art->mesh;
  m.InitGrid(2, 2);
  for (int j = 0; j <= 2; ++j) {
    for (int i = 0; i <= 2; ++i) {
      Vertex& v = m.vertices[m.Node(i, j)];
      v.at = origin + Pt{8.0 * i, 8.0 * j};
      v.color = RgbColor(float(0.2 + 0.35 * i), float(0.3 + 0.2 * j), float(0.9 - 0.3 * i));
    }
  }
  BendAll(&m, [](Axis, int, int) { return 0.0; });
  m.Reindex();
}

}  // namespace

void BuildSampleDocument(Document* doc) {
  Art* sample = doc->Append(nullptr, kMesh);
  sample->name = "sample";
  BuildSampleMesh(sample);

  Art* square = doc->Append(nullptr, kPath);
  square->name = "square";
  BuildSquare(square, Pt{46, 12}, 6);
  doc->SetSelected(*square, true);

  Art* small = doc->Append(nullptr, kMesh);
  small->name = "small";
  BuildSmallMesh(small, Pt{60, 4});
}

}  // namespace mkh
