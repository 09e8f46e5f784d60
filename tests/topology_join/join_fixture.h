// Meshes placed and coloured for the seam tests: a plain grid moved to an
// origin, node colours that name their node, and handles bent off the chord
// so that every handle end of a mesh is a different point.
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "handles.h"
#include "support/plugin_fixture.h"
#include "support/testing.h"

namespace jointest {

// Moves every position and handle end of a mesh by d.
inline void Translate(mkh::Mesh& mesh, mkh::Pt d) {
  for (mkh::Vertex& v : mesh.vertices)
    if (v.alive) v.at = v.at + d;
  for (auto* lines : {&mesh.rows, &mesh.columns}) {
    for (auto& line : *lines) {
      for (mkh::Piece& piece : line) {
        piece.out = piece.out + d;
        piece.in = piece.in + d;
        for (mkh::PieceAnchor& a : piece.points) {
          a.at = a.at + d;
          a.in = a.in + d;
          a.out = a.out + d;
        }
      }
    }
  }
}

// Turns every position and handle end of a mesh about the origin.
inline void Rotate(mkh::Mesh& mesh, double degrees) {
  const double r = degrees * 3.14159265358979323846 / 180, c = std::cos(r), s = std::sin(r);
  auto turn = [&](mkh::Pt& p) { p = {c * p.x - s * p.y, s * p.x + c * p.y}; };
  for (mkh::Vertex& v : mesh.vertices)
    if (v.alive) turn(v.at);
  for (auto* lines : {&mesh.rows, &mesh.columns})
    for (auto& line : *lines)
      for (mkh::Piece& piece : line) {
        turn(piece.out);
        turn(piece.in);
        for (mkh::PieceAnchor& a : piece.points) turn(a.at), turn(a.in), turn(a.out);
      }
}

// Every node an RGB colour of its own: (i / 10, j / 10, tag / 10).
inline MkColor NodeColour(int i, int j, int tag) { return mkh::RgbColor(i / 10.0f, j / 10.0f, tag / 10.0f); }

inline void ColourNodes(mkh::Mesh& mesh, int tag) {
  for (int i = 0; i <= mesh.iSize; ++i)
    for (int j = 0; j <= mesh.jSize; ++j) mesh.vertices[mesh.Node(i, j)].color = NodeColour(i, j, tag);
}

// Pushes each piece's two handle ends sideways by amounts that differ from
// piece to piece, so no two handle ends coincide.
inline void BendHandles(mkh::Mesh& mesh) {
  double bend = 0.25;
  for (auto& line : mesh.rows)
    for (mkh::Piece& piece : line) {
      piece.out.y += bend;
      piece.in.y -= 2 * bend;
      bend += 0.25;
    }
  for (auto& line : mesh.columns)
    for (mkh::Piece& piece : line) {
      piece.out.x += bend;
      piece.in.x -= 2 * bend;
      bend += 0.25;
    }
}

inline mkh::Pt Position(const mkh::Mesh& mesh, int i, int j) { return mesh.vertices[mesh.Node(i, j)].at; }

// The handle end of node (i, j) towards its grid neighbour (ni, nj).
inline mkh::Pt HandleTowards(const mkh::Mesh& mesh, int i, int j, int ni, int nj) {
  if (ni == i + 1) return mesh.rows[j][i].out;
  if (ni == i - 1) return mesh.rows[j][i - 1].in;
  if (nj == j + 1) return mesh.columns[i][j].out;
  return mesh.columns[i][j - 1].in;
}

inline mkh::Pt Pt(MkRealPoint p) { return {p.h, p.v}; }

class JoinTest : public mktest::PluginTest {
 protected:
  // An a x b mesh above all art with its node (0, 0) at origin, coloured
  // with tag, its handles bent.
  mkh::Art* AddPlacedMesh(int a, int b, mkh::Pt origin, int tag) {
    mkh::Art* art = AddMesh(a, b);
    BendHandles(art->mesh);
    Translate(art->mesh, origin);
    ColourNodes(art->mesh, tag);
    return art;
  }
  // An a x b mesh above all art spanning w x h units from origin, coloured
  // with tag, its handles bent.
  mkh::Art* AddSizedMesh(int a, int b, double w, double h, mkh::Pt origin, int tag) {
    mkh::Art* art = AddMesh(a, b);
    mkh::Mesh& m = art->mesh;
    // From the plain grid's 10-unit cells to the size asked for.
    const double sx = w / (10.0 * a), sy = h / (10.0 * b);
    auto scale = [&](mkh::Pt& q) { q = {q.x * sx, q.y * sy}; };
    for (mkh::Vertex& v : m.vertices) scale(v.at);
    for (auto* lines : {&m.rows, &m.columns})
      for (auto& line : *lines)
        for (mkh::Piece& piece : line) scale(piece.out), scale(piece.in);
    BendHandles(m);
    Translate(m, origin);
    ColourNodes(m, tag);
    return art;
  }
  static MkArtHandle H(mkh::Art* art) { return mkh::ToHandle(art); }
};

}  // namespace jointest
