// Bicubic mesh gradients carried into Coons meshes; see svg_bicubic.h.
#include "svg_bicubic.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "docfile_limits.h"

namespace mkh {

namespace {

using Channels = std::array<double, 3>;  // r, g, b

Channels ChannelsOf(const MkColor& color) {
  const MkColor rgb = ColorAsRgb(color);
  return {rgb.c[0], rgb.c[1], rgb.c[2]};
}

// The slopes of one channel along a line of n + 1 corners, per unit of
// distance: values v[k], distances len[k] from corner k to k + 1. See the
// header for the estimate.
void LineSlopes(const std::vector<double>& v, const std::vector<double>& len, std::vector<double>* slope) {
  const size_t n = len.size();
  std::vector<double> step(n);
  // A patch whose side has no length has no slope of its own.
  for (size_t k = 0; k < n; ++k) step[k] = len[k] > 0 ? (v[k + 1] - v[k]) / len[k] : 0;
  std::vector<double>& m = *slope;
  m.assign(n + 1, 0);
  for (size_t k = 1; k < n; ++k) {
    const double a = step[k - 1], b = step[k];
    if (a * b <= 0) continue;  // a peak, a trough or a flat side: level there
    const double limit = 3 * std::min(std::fabs(a), std::fabs(b));
    m[k] = std::copysign(std::min(std::fabs(a + b) / 2, limit), a);
  }
  m[0] = 2 * step[0] - m[1];
  m[n] = 2 * step[n - 1] - m[n - 1];
}

// The cubic Hermite basis at t: the weights of the value at 0 and at 1, and
// of the tangent at 0 and at 1.
struct Hermite {
  double v0, v1, t0, t1;
};
Hermite HermiteAt(double t) {
  const double t2 = t * t, t3 = t2 * t;
  return {2 * t3 - 3 * t2 + 1, -2 * t3 + 3 * t2, t3 - 2 * t2 + t, t3 - t2};
}

// The smooth colour surface of a gradient of R x C patches, from its corner
// colours and the distances between its corners, in SVG order.
class SmoothColours {
 public:
  SmoothColours(size_t rows, size_t columns, const std::vector<Channels>& colour, const std::vector<Pt>& corners)
      : R(rows),
        C(columns),
        colour_(colour),
        du_(colour.size()),
        dv_(colour.size()),
        across_((R + 1) * C),
        down_(R * (C + 1)) {
    for (size_t r = 0; r <= R; ++r)
      for (size_t c = 0; c < C; ++c) across_[r * C + c] = Length(corners[At(r, c + 1)] - corners[At(r, c)]);
    for (size_t r = 0; r < R; ++r)
      for (size_t c = 0; c <= C; ++c) down_[r * (C + 1) + c] = Length(corners[At(r + 1, c)] - corners[At(r, c)]);
    std::vector<double> values, lengths, slopes;
    for (int ch = 0; ch < 3; ++ch) {
      for (size_t r = 0; r <= R; ++r) {  // along each row
        values.clear();
        for (size_t c = 0; c <= C; ++c) values.push_back(colour_[At(r, c)][ch]);
        lengths.assign(across_.begin() + r * C, across_.begin() + (r + 1) * C);
        LineSlopes(values, lengths, &slopes);
        for (size_t c = 0; c <= C; ++c) du_[At(r, c)][ch] = slopes[c];
      }
      for (size_t c = 0; c <= C; ++c) {  // down each column
        values.clear(), lengths.clear();
        for (size_t r = 0; r <= R; ++r) values.push_back(colour_[At(r, c)][ch]);
        for (size_t r = 0; r < R; ++r) lengths.push_back(down_[r * (C + 1) + c]);
        LineSlopes(values, lengths, &slopes);
        for (size_t r = 0; r <= R; ++r) dv_[At(r, c)][ch] = slopes[r];
      }
    }
  }

  // The colour of patch (r, c) at (u, v), given by the Hermite bases there.
  Channels In(size_t r, size_t c, const Hermite& hu, const Hermite& hv) const {
    const size_t k00 = At(r, c), k10 = At(r, c + 1), k01 = At(r + 1, c), k11 = At(r + 1, c + 1);
    // A corner's tangent within the patch is its slope times the length of
    // the patch's side it runs along.
    const double top = across_[r * C + c], bottom = across_[(r + 1) * C + c];
    const double left = down_[r * (C + 1) + c], right = down_[r * (C + 1) + c + 1];
    Channels out;
    for (int ch = 0; ch < 3; ++ch) {
      const double value = hv.v0 * (hu.v0 * colour_[k00][ch] + hu.v1 * colour_[k10][ch]) +
                           hv.v1 * (hu.v0 * colour_[k01][ch] + hu.v1 * colour_[k11][ch]);
      const double alongU = hv.v0 * top * (hu.t0 * du_[k00][ch] + hu.t1 * du_[k10][ch]) +
                            hv.v1 * bottom * (hu.t0 * du_[k01][ch] + hu.t1 * du_[k11][ch]);
      const double alongV = hu.v0 * left * (hv.t0 * dv_[k00][ch] + hv.t1 * dv_[k01][ch]) +
                            hu.v1 * right * (hv.t0 * dv_[k10][ch] + hv.t1 * dv_[k11][ch]);
      out[ch] = value + alongU + alongV;
    }
    return out;
  }

 private:
  const size_t R, C;
  const std::vector<Channels>& colour_;
  std::vector<Channels> du_, dv_;      // slopes per unit of distance along the row, down the column
  std::vector<double> across_, down_;  // side lengths: corner (r, c) to (r, c + 1), to (r + 1, c)

  size_t At(size_t r, size_t c) const { return r * (C + 1) + c; }
};

// Cell (i, j) of `mesh` on its own, cut into cuts x cuts cells by the model's
// line insert: equal steps of the cell's parameters, so the sides are split
// by de Casteljau and the inner lines are the cell's Coons iso-curves.
Mesh CutCell(const Mesh& mesh, int i, int j, int cuts) {
  Mesh cell;
  cell.InitGrid(1, 1);
  for (int b = 0; b <= 1; ++b)
    for (int a = 0; a <= 1; ++a) cell.vertices[cell.Node(a, b)].at = mesh.vertices[mesh.Node(i + a, j + b)].at;
  for (int s = 0; s <= 1; ++s) {
    const Piece &row = mesh.rows[j + s][i], &column = mesh.columns[i + s][j];
    cell.rows[s][0].out = row.out, cell.rows[s][0].in = row.in;
    cell.columns[s][0].out = column.out, cell.columns[s][0].in = column.in;
  }
  // Cell k keeps 1 / (cuts - k) of what is left of the cell after the cuts
  // before it: 1 / cuts of the whole each time.
  for (Axis axis : {kAxisI, kAxisJ})
    for (int k = 0; k + 1 < cuts; ++k) cell.InsertLine(axis, k + 1.0 / (cuts - k));
  return cell;
}

// Copies the places of a cut cell's nodes and the handles of its pieces into
// `fine`, from node (i0, j0) on.
void CopyCell(const Mesh& cell, int i0, int j0, Mesh* fine) {
  const int n = cell.iSize;
  for (int b = 0; b <= n; ++b)
    for (int a = 0; a <= n; ++a) {
      fine->vertices[fine->Node(i0 + a, j0 + b)].at = cell.vertices[cell.Node(a, b)].at;
      if (a < n) {
        const Piece& from = cell.rows[b][a];
        Piece& to = fine->rows[j0 + b][i0 + a];
        to.out = from.out, to.in = from.in;
      }
      if (b < n) {
        const Piece& from = cell.columns[a][b];
        Piece& to = fine->columns[i0 + a][j0 + b];
        to.out = from.out, to.in = from.in;
      }
    }
}

}  // namespace

int BicubicCuts(const SvgMeshLayout& layout) {
  const size_t side = std::max(layout.rows, layout.columns), patches = layout.rows * layout.columns;
  int cuts = kBicubicCuts;
  while (cuts > 1 && (side * cuts > size_t(docfile::kMaxGridSide) || patches * cuts * cuts > kMaxBicubicCells)) --cuts;
  return cuts;
}

bool SmoothBicubic(const SvgMeshLayout& layout, int cuts, const std::vector<Pt>& corners, Mesh* mesh) {
  const size_t R = layout.rows, C = layout.columns;
  if (cuts < 2 || corners.size() != (R + 1) * (C + 1) || size_t(mesh->iSize) != C || size_t(mesh->jSize) != R)
    return false;
  for (const auto* lines : {&mesh->rows, &mesh->columns})
    for (const auto& line : *lines)
      for (const Piece& piece : line)
        if (!piece.points.empty()) return false;
  std::vector<Channels> colour;
  for (size_t r = 0; r <= R; ++r)
    for (size_t c = 0; c <= C; ++c) {
      const SvgMeshLayout::Node n = layout.NodeOfCorner(r, c);
      colour.push_back(ChannelsOf(mesh->vertices[mesh->Node(int(n.i), int(n.j))].color));
    }
  const SmoothColours smooth(R, C, colour, corners);
  std::vector<Hermite> basis(size_t(cuts) + 1);
  for (int k = 0; k <= cuts; ++k) basis[k] = HermiteAt(double(k) / cuts);

  Mesh fine;
  if (fine.InitGrid(cuts * int(C), cuts * int(R)) != kMkNoErr) return false;
  for (size_t r = 0; r < R; ++r)
    for (size_t c = 0; c < C; ++c) {
      // Patch (r, c) is cell (i, j); u runs along I, v down the page, so
      // against J.
      const int i = int(c), j = int(R - 1 - r);
      CopyCell(CutCell(*mesh, i, j, cuts), i * cuts, j * cuts, &fine);
      for (int b = 0; b <= cuts; ++b)
        for (int a = 0; a <= cuts; ++a) {
          const Channels k = smooth.In(r, c, basis[a], basis[cuts - b]);
          fine.SetColor(fine.Node(i * cuts + a, j * cuts + b), RgbColor(float(k[0]), float(k[1]), float(k[2])));
        }
    }
  *mesh = std::move(fine);
  return true;
}

}  // namespace mkh
