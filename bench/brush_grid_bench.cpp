// Brush grids both ways, through the suites against the same work on plain
// arrays.
//
// Making one: an n x n mesh with coloured nodes gets its brush grid (the
// mesh kept, as with Alt): a one-anchor path per size, a two-anchor path per
// piece, and a closed path per node around the node's cell, the cells found
// by cutting a copy of the mesh through the middle of every cell and
// removing its old interior lines. The plain version computes the same
// curves: the middle lines are the iso-curves of the cells' Coons patches,
// split in halves. The grid of each iteration is removed outside the timing.
//
// Reading one back: every line path shapes one segment (straight pieces get
// their handle ends on the chord, inner anchors become knots) and every cell
// path colours one node. The brush grid of an n x n mesh is made once; each
// iteration builds a new mesh from it, removed outside the timing.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_env.h"
#include "ops/visual/brush_grid.h"

namespace {

// --- making a brush grid -------------------------------------------------------

MkColor NodeColour(size_t k) {
  return MkColor{kMkThreeColor, {float(k % 7) / 7, float(k % 11) / 11, float(k % 13) / 13, 0}};
}

// The environment holding a coloured n x n mesh (art 0).
mkb::BenchEnv& ColouredMeshEnv(int n) {
  return mkb::BenchEnv::For("brush_grid_create/" + std::to_string(n), [n](mkb::BenchEnv& e) {
    mkh::Mesh& mesh = e.AddMesh(n, n)->mesh;
    for (int j = 0; j <= n; ++j)
      for (int i = 0; i <= n; ++i) mesh.vertices[mesh.Node(i, j)].color = NodeColour(size_t(j) * (n + 1) + i);
  });
}

void BM_CreateBrushGrid_Ours(benchmark::State& state) {
  const int n = int(state.range(0));
  mkb::BenchEnv& env = ColouredMeshEnv(n);
  mkh::Document& doc = env.doc();
  mkh::Art* mesh = env.art(0);
  for (auto _ : state) {
    state.PauseTiming();
    doc.SetSelected(*mesh, true);
    state.ResumeTiming();
    benchmark::DoNotOptimize(mkp::CreateBrushGrid(1));
    state.PauseTiming();
    if (doc.root.children.size() != 2) return state.SkipWithError("no brush grid above the mesh");
    doc.Dispose(doc.root.children.at(0));
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * n * n);
}

struct D2 {
  double x, y;
};
D2 operator+(D2 a, D2 b) { return {a.x + b.x, a.y + b.y}; }
D2 operator-(D2 a, D2 b) { return {a.x - b.x, a.y - b.y}; }
D2 operator*(double t, D2 a) { return {t * a.x, t * a.y}; }
D2 Mix(D2 a, D2 b, double t) { return a + t * (b - a); }
MkRealPoint Real(D2 p) { return {MkReal(p.x), MkReal(p.y)}; }

struct Bez {
  D2 p[4];
};

D2 PointAt(const Bez& c, double t) {
  const D2 a = Mix(c.p[0], c.p[1], t), b = Mix(c.p[1], c.p[2], t), d = Mix(c.p[2], c.p[3], t);
  return Mix(Mix(a, b, t), Mix(b, d, t), t);
}

void Halves(const Bez& c, Bez* left, Bez* right) {
  const D2 a = Mix(c.p[0], c.p[1], 0.5), b = Mix(c.p[1], c.p[2], 0.5), d = Mix(c.p[2], c.p[3], 0.5);
  const D2 ab = Mix(a, b, 0.5), bd = Mix(b, d, 0.5), mid = Mix(ab, bd, 0.5);
  *left = Bez{{c.p[0], a, ab, mid}};
  *right = Bez{{mid, bd, d, c.p[3]}};
}

// The iso-curve at f of a cell's Coons patch, across the cell from its side
// c0 to its side c1, d0 and d1 the cell's other two sides.
Bez Across(const Bez& c0, const Bez& c1, const Bez& d0, const Bez& d1, double f) {
  const D2 line0 = PointAt(c0, f) - ((1 - f) * d0.p[0] + f * d1.p[0]);
  const D2 line1 = PointAt(c1, f) - ((1 - f) * d0.p[3] + f * d1.p[3]);
  Bez out;
  for (int r = 0; r < 4; ++r) out.p[r] = (1 - f) * d0.p[r] + f * d1.p[r] + Mix(line0, line1, r / 3.0);
  return out;
}

// An a x b mesh on plain arrays: node positions and colours row by row, and
// each piece as one cubic, rows [j][i] and columns [i][j].
struct PlainMesh {
  int a = 0, b = 0;
  std::vector<MkColor> colour;
  std::vector<Bez> rows, columns;
  const Bez& Row(int i, int j) const { return rows[size_t(j) * a + i]; }
  const Bez& Column(int i, int j) const { return columns[size_t(i) * b + j]; }
};

PlainMesh PlainCopy(const mkh::Mesh& m) {
  PlainMesh plain;
  plain.a = m.iSize;
  plain.b = m.jSize;
  for (mkh::VertexId v : m.nodes) plain.colour.push_back(m.vertices[v].color);
  auto cubic = [&](mkh::Axis axis, int line, int piece) {
    const std::vector<mkh::Pt> c = m.PieceControls(axis, line, piece);
    Bez out;
    for (int r = 0; r < 4; ++r) out.p[r] = {c[r].x, c[r].y};
    return out;
  };
  for (int j = 0; j <= m.jSize; ++j)
    for (int i = 0; i < m.iSize; ++i) plain.rows.push_back(cubic(mkh::kAxisI, j, i));
  for (int i = 0; i <= m.iSize; ++i)
    for (int j = 0; j < m.jSize; ++j) plain.columns.push_back(cubic(mkh::kAxisJ, i, j));
  return plain;
}

struct PlainBrushGrid {
  std::vector<MkPathAnchor> sizes;                  // both size groups
  std::vector<std::vector<MkPathAnchor>> lines;     // per piece, rows then columns
  std::vector<std::vector<MkPathAnchor>> cells;     // per node, row by row
  std::vector<MkColor> fills;
};

// The copy of the mesh cut through the middle of every cell: cell (i, j)'s
// middle column x and the row halves; then across the 2a x b cells of that,
// the middle rows y and the column halves. Removing the old interior lines
// only merges pieces, so a node cell's side is the chain of the halves
// along it.
struct PlainCutCopy {
  std::vector<Bez> x, rowHalf, y, columnHalf;
};

void MakeBrushGridDirect(const PlainMesh& m, PlainCutCopy* copy, PlainBrushGrid* g) {
  const int a = m.a, b = m.b, a2 = 2 * a, b2 = 2 * b;
  const MkRealPoint origin = Real(m.rows[0].p[0]);
  g->sizes.assign(size_t(a + b), MkPathAnchor{origin, origin, origin, 1});
  size_t line = 0;
  g->lines.resize(m.rows.size() + m.columns.size());
  for (const std::vector<Bez>* pieces : {&m.rows, &m.columns})
    for (const Bez& c : *pieces)
      g->lines[line++] = {MkPathAnchor{Real(c.p[0]), Real(c.p[0]), Real(c.p[1]), 1},
                          MkPathAnchor{Real(c.p[3]), Real(c.p[2]), Real(c.p[3]), 1}};

  std::vector<Bez>&x = copy->x, &rowHalf = copy->rowHalf, &y = copy->y, &columnHalf = copy->columnHalf;
  x.resize(size_t(a) * b);
  rowHalf.resize(size_t(b + 1) * a2);
  for (int i = 0; i < a; ++i)
    for (int j = 0; j < b; ++j) x[size_t(i) * b + j] = Across(m.Row(i, j), m.Row(i, j + 1), m.Column(i, j), m.Column(i + 1, j), 0.5);
  for (int j = 0; j <= b; ++j)
    for (int i = 0; i < a; ++i) Halves(m.Row(i, j), &rowHalf[size_t(j) * a2 + 2 * i], &rowHalf[size_t(j) * a2 + 2 * i + 1]);
  // Column line c of the cut copy, over row cell j: an old column or a middle one.
  auto copyColumn = [&](int c, int j) -> const Bez& { return c % 2 ? x[size_t(c / 2) * b + j] : m.Column(c / 2, j); };
  y.resize(size_t(b) * a2);
  columnHalf.resize(size_t(a2 + 1) * b2);
  for (int j = 0; j < b; ++j)
    for (int h = 0; h < a2; ++h)
      y[size_t(j) * a2 + h] = Across(copyColumn(h, j), copyColumn(h + 1, j), rowHalf[size_t(j) * a2 + h],
                                     rowHalf[size_t(j + 1) * a2 + h], 0.5);
  for (int c = 0; c <= a2; ++c)
    for (int j = 0; j < b; ++j)
      Halves(copyColumn(c, j), &columnHalf[size_t(c) * b2 + 2 * j], &columnHalf[size_t(c) * b2 + 2 * j + 1]);
  auto rowPiece = [&](int r, int h) -> const Bez& {
    return r % 2 ? y[size_t(r / 2) * a2 + h] : rowHalf[size_t(r / 2) * a2 + h];
  };
  // The node cell lines of the copy: the borders and the middle lines.
  auto cut = [](int w, int cells) { return w == 0 ? 0 : w == cells + 1 ? 2 * cells : 2 * w - 1; };

  g->cells.resize(size_t(a + 1) * (b + 1));
  g->fills.resize(g->cells.size());
  std::vector<D2> q;
  for (int n = 0; n <= b; ++n) {
    for (int w = 0; w <= a; ++w) {
      const int x0 = cut(w, a), x1 = cut(w + 1, a), y0 = cut(n, b), y1 = cut(n + 1, b);
      q.clear();
      auto forward = [&](const Bez& c) { q.insert(q.end(), {c.p[0], c.p[1], c.p[2]}); };
      auto backward = [&](const Bez& c) { q.insert(q.end(), {c.p[3], c.p[2], c.p[1]}); };
      for (int h = x0; h < x1; ++h) forward(rowPiece(y0, h));
      for (int r = y0; r < y1; ++r) forward(columnHalf[size_t(x1) * b2 + r]);
      for (int h = x1 - 1; h >= x0; --h) backward(rowPiece(y1, h));
      for (int r = y1 - 1; r >= y0; --r) backward(columnHalf[size_t(x0) * b2 + r]);
      const size_t k = size_t(n) * (a + 1) + w, count = q.size() / 3;
      std::vector<MkPathAnchor>& anchors = g->cells[k];
      anchors.resize(count);
      for (size_t e = 0; e < count; ++e)
        anchors[e] = MkPathAnchor{Real(q[3 * e]), Real(e == 0 ? q.back() : q[3 * e - 1]), Real(q[3 * e + 1]), 1};
      g->fills[k] = m.colour[k];
    }
  }
}

void BM_CreateBrushGrid_Direct(benchmark::State& state) {
  const int n = int(state.range(0));
  const PlainMesh mesh = PlainCopy(ColouredMeshEnv(n).art(0)->mesh);
  PlainBrushGrid grid;
  PlainCutCopy scratch;
  MakeBrushGridDirect(mesh, &scratch, &grid);  // every array at its size before the timing
  for (auto _ : state) {
    MakeBrushGridDirect(mesh, &scratch, &grid);
    benchmark::DoNotOptimize(grid.cells.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * n * n);
}

// --- reading one back ------------------------------------------------------------

// The environment holding the brush grid of an n x n mesh, the grid alone.
mkb::BenchEnv& BrushGridEnv(int n) {
  return mkb::BenchEnv::For("brush_grid/" + std::to_string(n), [n](mkb::BenchEnv& e) {
    mkh::Art* mesh = e.AddMesh(n, n);
    e.doc().SetSelected(*mesh, true);
    mkp::CreateBrushGrid(0);
  });
}

void BM_MeshFromBrushGrid_Ours(benchmark::State& state) {
  const int n = int(state.range(0));
  mkh::Document& doc = BrushGridEnv(n).doc();
  mkh::Art* grid = doc.root.children.at(0);
  for (auto _ : state) {
    mkp::BuildMeshFromBrushGrid(reinterpret_cast<MkArtHandle>(grid), n, n);
    state.PauseTiming();
    doc.Dispose(doc.root.children.at(0));
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * n * n);
}

struct P {
  float h, v;
};
struct Anchor {
  P p, in, out;
};
struct Colour {
  int kind;
  float c[4];
};
struct Cell {
  bool fill, stroke;
  Colour fillColour, strokeColour;
};

bool Equal(P a, P b) { return a.h == b.h && a.v == b.v; }
// b + t (a - b), as the host's interpolation.
P Interpolate(P a, P b, float t) { return {b.h + t * (a.h - b.h), b.v + t * (a.v - b.v)}; }

// The segments' controls and the nodes' colours from the lines and cells.
void BuildDirect(const std::vector<std::vector<Anchor>>& lines, const std::vector<Cell>& cells,
                 std::vector<std::vector<P>>* controls, std::vector<Colour>* colours) {
  for (size_t s = 0; s < lines.size(); ++s) {
    std::vector<Anchor> a = lines[s];
    for (size_t k = 1; k < a.size(); ++k) {
      if (Equal(a[k].in, a[k].p) && Equal(a[k - 1].out, a[k - 1].p)) {
        a[k].in = Interpolate(a[k - 1].p, a[k].p, 1.0f / 3);
        a[k - 1].out = Interpolate(a[k].p, a[k - 1].p, 1.0f / 3);
      }
    }
    std::vector<P>& c = (*controls)[s];
    c.assign(3 * a.size() - 2, P{});
    for (size_t e = 0; e < a.size(); ++e) {
      if (e > 0) c[3 * e - 1] = a[e].in;
      c[3 * e] = a[e].p;
      if (e + 1 < a.size()) c[3 * e + 1] = a[e].out;
    }
  }
  for (size_t k = 0; k < cells.size(); ++k) {
    const Cell& cell = cells[k];
    if (cell.fill && cell.stroke) continue;
    (*colours)[k] = cell.fill ? cell.fillColour : cell.stroke ? cell.strokeColour : Colour{5, {0.8f, 0.8f, 0.8f, 0}};
  }
}

void BM_MeshFromBrushGrid_Direct(benchmark::State& state) {
  const int n = int(state.range(0));
  const mkh::Art* grid = BrushGridEnv(n).doc().root.children.at(0);
  std::vector<std::vector<Anchor>> lines;
  for (const mkh::Art* path : grid->children.at(2)->children) {
    std::vector<Anchor> anchors;
    for (const mkh::PathAnchor& a : path->path.anchors)
      anchors.push_back({{float(a.at.x), float(a.at.y)}, {float(a.in.x), float(a.in.y)}, {float(a.out.x), float(a.out.y)}});
    lines.push_back(anchors);
  }
  std::vector<Cell> cells;
  for (const mkh::Art* path : grid->children.at(3)->children) {
    const MkColor& f = path->style.fill;
    const MkColor& s = path->style.stroke;
    cells.push_back({path->style.fillPaint, path->style.strokePaint, {f.kind, {f.c[0], f.c[1], f.c[2], f.c[3]}},
                     {s.kind, {s.c[0], s.c[1], s.c[2], s.c[3]}}});
  }
  std::vector<std::vector<P>> controls(lines.size());
  std::vector<Colour> colours(cells.size());
  for (auto _ : state) {
    BuildDirect(lines, cells, &controls, &colours);
    benchmark::DoNotOptimize(controls.data());
    benchmark::DoNotOptimize(colours.data());
  }
  state.SetItemsProcessed(state.iterations() * n * n);
}

BENCHMARK(BM_CreateBrushGrid_Ours) MK_SIDES;
BENCHMARK(BM_CreateBrushGrid_Direct) MK_SIDES;
BENCHMARK(BM_MeshFromBrushGrid_Ours) MK_SIDES;
BENCHMARK(BM_MeshFromBrushGrid_Direct) MK_SIDES;

}  // namespace
