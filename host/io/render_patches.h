// A mesh cell as a grid of Coons sub-patches that are exact pieces of it.
//
// The idea. A cell's surface is the Coons surface of its four sides; each
// side is the chain of cubic pieces between two corner nodes (through knots
// and non-node vertices), parameterised with an equal share per cubic piece.
// Its colour is the Coons blend of the colours along the sides, each side's
// colour linear between consecutive vertices in the same parameter.
//
// Cut the cell's (u, v) square at every parameter where the bottom or top
// side changes cubic piece (u) and where the left or right side does (v).
// On each sub-rectangle
//   S(u, v) = (1-v) c0(u) + v c1(u) + (1-u) d0(v) + u d1(v) - bilinear(corners)
// is a sum of terms linear in one parameter and cubic in the other, so:
//  - its iso-curves are single cubics (we compute them exactly below);
//  - it equals the Coons patch of its own four boundary cubics, because the
//    bilinearly blended Coons operator reproduces every surface of the form
//    f(u) (a + b v) + g(v) (c + d u);
//  - its colour, built the same way from piecewise linear side colours whose
//    breaks (the vertices) are among the cuts, is bilinear in (u, v).
// A bilinear-coloured Coons patch is exactly what cairo's mesh pattern and an
// SVG 2 mesh patch draw. So these sub-patches deviate from the true surface
// by floating-point rounding only, well inside the quarter-pixel bound the
// renderer promises; what remains is the rasteriser's own sampling.
#pragma once

#include <functional>
#include <vector>

#include "geometry.h"
#include "mesh.h"

namespace mkh {

struct Rgb {
  double r = 0, g = 0, b = 0;
};
Rgb operator+(Rgb a, Rgb b);
Rgb operator*(double s, Rgb a);

// RGB of a colour value, by the model's ColorAsRgb.
Rgb ToRgb(const MkColor& c);

// Adds the exact extent of a cubic (its ends and the extrema inside).
void AddCubicBounds(const Cubic& c, Box* box);

// One side of a cell: a chain of cubic pieces from corner to corner, and the
// colours of the vertices on it at their chain parameters (0 and 1 included).
struct CellSide {
  std::vector<Pt> controls;  // 3n + 1
  std::vector<double> stopAt;
  std::vector<Rgb> stopColor;

  int Pieces() const { return int(controls.size() / 3); }
  // The cubic piece p of the chain.
  Cubic PieceCubic(int p) const;
  // The part of the chain between s0 < s1, which must lie within one piece.
  Cubic Sub(double s0, double s1) const;
  Pt At(double s) const;
  Rgb ColorAt(double s) const;
};

// A side read from the mesh: the piece along axis at (line, piece), from its
// start node to its end node.
CellSide SideOfPiece(const Mesh& mesh, Axis axis, int line, int piece);

// The Coons surface and colour of one cell. u runs along I (node i to i + 1),
// v along J.
class CoonsCell {
 public:
  CoonsCell(const Mesh& mesh, int i, int j);
  // The Coons surface of any four sides that meet at their ends: bottom and
  // top along u, left and right along v, each from its smaller-parameter
  // corner (a coarse cell of a resampled mesh, say).
  CoonsCell(CellSide bottom, CellSide top, CellSide left, CellSide right);

  // The cuts of the cell: 0, every piece boundary of the bottom and top (u) or
  // left and right (v) sides, 1; sorted and without repeats.
  std::vector<double> CutsU() const;
  std::vector<double> CutsV() const;

  Pt At(double u, double v) const;
  Rgb ColorAt(double u, double v) const;  // clamped to [0, 1]
  // The iso-curve v = const over [u0, u1] (inside one piece of both the bottom
  // and the top side), and u = const over [v0, v1] likewise; exact.
  Cubic IsoU(double v, double u0, double u1) const;
  Cubic IsoV(double u, double v0, double v1) const;

  const CellSide& Bottom() const { return c0_; }
  const CellSide& Top() const { return c1_; }
  const CellSide& Left() const { return d0_; }
  const CellSide& Right() const { return d1_; }

 private:
  CellSide c0_, c1_, d0_, d1_;  // bottom, top (along u); left, right (along v)
  Pt p00_, p10_, p01_, p11_;
  Rgb k00_, k10_, k01_, k11_;
};

// A sub-patch: corners (u0, v0), (u1, v0), (u1, v1), (u0, v1) and the four
// sides, each from its smaller-parameter corner to its larger one.
struct SubPatch {
  Cubic south, north;  // v = v0 and v = v1, along u
  Cubic west, east;    // u = u0 and u = u1, along v
  Rgb c00, c10, c11, c01;
};

// The sub-patches of a cell over the cuts us x vs (each starting at 0 and
// ending at 1, and including the cell's own cuts), row by row in v.
void CellSubPatches(const CoonsCell& cell, const std::vector<double>& us, const std::vector<double>& vs,
                    const std::function<void(const SubPatch&)>& emit);

// Appends the sub-patches of a cell over its own cuts in drawing order: the
// row at its north side first, down to its south side, each row from its
// west side (the order of the exported mesh gradient, so that where patches
// overlap the same one shows everywhere).
void AppendCellTopDown(const CoonsCell& cell, std::vector<SubPatch>* out);

// The border of a mesh as one closed chain of cubics: the bottom row from
// node (0, 0), the right column up, the top row back and the left column
// down. This is the one rule for what of a mesh shows, wherever it is drawn:
// its patches fill the inside of this outline (nonzero winding) and nothing
// else, so a folded mesh, whose surface reaches past its border, is clipped to
// the border in the picture, the PDF and the SVG alike.
std::vector<Cubic> MeshOutline(const Mesh& mesh);

// Sorted union without repeats (closer than 1e-12 counts as the same).
std::vector<double> MergeCuts(const std::vector<double>& a, const std::vector<double>& b);

}  // namespace mkh
