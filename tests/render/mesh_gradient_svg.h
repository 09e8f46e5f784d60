// SVG text of one mesh gradient filling a rectangle, written as Inkscape
// writes them: rows of patches, each side a relative cubic, sides shared with
// an earlier patch left out. For the import tests.
#pragma once

#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "geometry.h"

namespace mkrender {

struct MeshGradientSvg {
  int rows = 1, columns = 1;
  // Corner (r, c) in SVG order (r down, c right), in the gradient's space.
  std::function<mkh::Pt(int r, int c)> place;
  // Its colour as bytes.
  std::function<std::array<int, 3>(int r, int c)> colour;
  // How far the sides bow off their chords, as a share of the chord: side k
  // of a kind bows by bend * sin(1.7 r + 2.3 c + kind), so shared sides are
  // one curve and neighbours differ.
  double bend = 0;
  std::string type = "bicubic";
  std::string attributes;         // more attributes of the meshgradient element
  int width = 100, height = 100;  // the picture: viewBox 0 0 width height, one rect filled

  std::string Text() const {
    auto side = [&](int kind, int r0, int c0, int r1, int c1) {
      const mkh::Pt a = place(r0, c0), b = place(r1, c1), d = b - a, n{-d.y, d.x};
      const double k = bend * std::sin(1.7 * r0 + 2.3 * c0 + kind);
      return mkh::Cubic{{a, mkh::Lerp(a, b, 1.0 / 3) + k * n, mkh::Lerp(a, b, 2.0 / 3) - 0.5 * k * n, b}};
    };
    // Rows of sides along the rows and down the columns, each once.
    auto across = [&](int r, int c) { return side(0, r, c, r, c + 1); };
    auto down = [&](int r, int c) { return side(1, r, c, r + 1, c); };
    auto reversed = [](const mkh::Cubic& k) { return mkh::Cubic{{k.p[3], k.p[2], k.p[1], k.p[0]}}; };
    auto stop = [&](const mkh::Cubic& k, int r, int c) {
      const std::array<int, 3> rgb = colour(r, c);
      char text[256];
      std::snprintf(text, sizeof text, "<stop path='c %.9g,%.9g %.9g,%.9g %.9g,%.9g' stop-color='#%02x%02x%02x'/>",
                    k.p[1].x - k.p[0].x, k.p[1].y - k.p[0].y, k.p[2].x - k.p[0].x, k.p[2].y - k.p[0].y,
                    k.p[3].x - k.p[0].x, k.p[3].y - k.p[0].y, rgb[0], rgb[1], rgb[2]);
      return std::string(text);
    };
    const mkh::Pt start = place(0, 0);
    std::string s = "<svg xmlns='http://www.w3.org/2000/svg' width='" + std::to_string(width) + "' height='" +
                    std::to_string(height) + "' viewBox='0 0 " + std::to_string(width) + " " + std::to_string(height) +
                    "'><defs><meshgradient id='g' gradientUnits='userSpaceOnUse' x='" + std::to_string(start.x) +
                    "' y='" + std::to_string(start.y) + "' type='" + type + "' " + attributes + ">";
    for (int r = 0; r < rows; ++r) {
      s += "<meshrow>";
      for (int c = 0; c < columns; ++c) {
        s += "<meshpatch>";
        if (r == 0) s += stop(across(r, c), r, c);
        s += stop(down(r, c + 1), r, c + 1);
        s += stop(reversed(across(r + 1, c)), r + 1, c + 1);
        if (c == 0) s += stop(reversed(down(r, c)), r + 1, c);
        s += "</meshpatch>";
      }
      s += "</meshrow>";
    }
    return s + "</meshgradient></defs><rect id='shape' x='0' y='0' width='" + std::to_string(width) + "' height='" +
           std::to_string(height) + "' fill='url(#g)'/></svg>";
  }
};

}  // namespace mkrender
