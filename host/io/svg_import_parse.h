// The small languages inside SVG attributes that the importer reads: path
// data, transform lists, colours, lengths and style declarations. Every parser
// reports malformed text with false (never throws, never reads past the text).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "geometry.h"
#include "render_patches.h"

namespace mkh {

// An affine map (a, b, c, d, e, f): (x, y) -> (a x + c y + e, b x + d y + f).
struct Affine {
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
  Pt Apply(Pt p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
  Cubic Apply(const Cubic& k) const { return Cubic{{Apply(k.p[0]), Apply(k.p[1]), Apply(k.p[2]), Apply(k.p[3])}}; }
  // This map after `inner`: (this * inner)(p) = this(inner(p)).
  Affine operator*(const Affine& inner) const;
  double Scale() const;  // the square root of |det|
};

// A subpath as cubic pieces from its start; straight parts have their handles
// retracted onto their ends.
struct SubPath {
  Pt start;
  std::vector<Cubic> cubics;
  bool closed = false;
};

// SVG path data (M L H V C S Q T A Z, absolute and relative). On a syntax error
// the subpaths read so far are kept (as SVG renderers do) and false returned.
bool ParsePathData(const std::string& d, std::vector<SubPath>* out);

// Numbers separated by spaces or commas, nothing else; false otherwise.
bool ParseNumbers(const std::string& text, std::vector<double>* out);

// A transform list; false on a syntax error.
bool ParseTransform(const std::string& text, Affine* out);

// #rgb, #rrggbb, rgb(r, g, b) with numbers or percentages, and the basic
// colour names. "none" is reported through *none.
bool ParseColor(const std::string& text, Rgb* out, bool* none);

// A length in user units (px, pt, pc, mm, cm, in or no unit); false otherwise.
bool ParseLength(const std::string& text, double* out);

// "name: value; ..." into a map (names lower-cased, values trimmed).
std::map<std::string, std::string> ParseStyle(const std::string& text);

std::string Trim(const std::string& s);

}  // namespace mkh
