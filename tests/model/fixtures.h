// Small meshes for the model tests.
#pragma once

#include <cmath>
#include <vector>

#include "mesh.h"

namespace mktest {

// An a x b grid whose nodes are shifted and whose handles are bent, each by
// a different amount, so that no piece is straight and no two are alike.
inline mkh::Mesh BentGrid(int a, int b) {
  mkh::Mesh m;
  m.InitGrid(a, b);
  for (int j = 0; j <= b; ++j)
    for (int i = 0; i <= a; ++i) m.vertices[m.Node(i, j)].at = m.vertices[m.Node(i, j)].at + mkh::Pt{0.7 * j, 0.4 * i};
  for (int axis = mkh::kAxisI; axis <= mkh::kAxisJ; ++axis) {
    for (int line = 0; line < m.LineCount(mkh::Axis(axis)); ++line) {
      for (int piece = 0; piece < m.PieceCount(mkh::Axis(axis)); ++piece) {
        mkh::Piece& p = m.PieceOf(mkh::Axis(axis), line, piece);
        double w = 1 + line + 2 * piece + 3 * axis;
        p.out = m.vertices[m.PieceStart(mkh::Axis(axis), line, piece)].at + mkh::Pt{2 + std::sin(w), 1.5 * std::cos(w)};
        p.in = m.vertices[m.PieceEnd(mkh::Axis(axis), line, piece)].at + mkh::Pt{-1.5 * std::cos(w), -2 + std::sin(2 * w)};
      }
    }
  }
  return m;
}

// Colour every node by its grid position: RGB (i / iSize, j / jSize, 0.5).
inline void PaintNodes(mkh::Mesh* m) {
  for (int j = 0; j <= m->jSize; ++j)
    for (int i = 0; i <= m->iSize; ++i)
      m->vertices[m->Node(i, j)].color = mkh::RgbColor(float(i) / m->iSize, float(j) / m->jSize, 0.5f);
}

inline double MaxChainDistance(const std::vector<mkh::Pt>& a, const std::vector<mkh::Pt>& b, int samples = 64) {
  double worst = 0;
  for (int k = 0; k <= samples; ++k) {
    double s = double(k) / samples;
    worst = std::max(worst, mkh::Length(mkh::ChainPoint(a, s) - mkh::ChainPoint(b, s)));
  }
  return worst;
}

}  // namespace mktest
