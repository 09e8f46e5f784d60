// Meshes for the cut: every node, handle, knot and non-node vertex at its own
// place, so a piece that reproduces the wrong part of the grid, or a line
// shifted by one, cannot pass for the right one.
//
// The shaped coordinates are multiples of 1/8, exact in single precision;
// the plain grid's handles at a third of a piece are not, so copies are
// compared within the rounding of the host's reals.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "support/plugin_fixture.h"
#include "support/testing.h"

namespace cuttest {

// A piece's anchors between its nodes from its start: 'v' a non-node vertex,
// 'k' a knot.
inline std::string PatternOf(const mkh::Piece& piece) {
  std::string pattern;
  for (const mkh::PieceAnchor& a : piece.points) pattern += a.vertex != mkh::kNoVertex ? 'v' : 'k';
  return pattern;
}

inline double Eighths(double x) { return double(long(x * 8)) / 8; }

// Gives a piece the anchors of `pattern`, each off the chord and with handle
// ends of its own, and moves the piece's end handles; `seed` makes them
// differ from piece to piece. The vertices get the colour `vertexColour`.
inline void ShapePiece(mkh::Mesh& mesh, mkh::Axis axis, int line, int piece, const std::string& pattern, int seed,
                       const MkColor& vertexColour) {
  mkh::Piece& p = mesh.PieceOf(axis, line, piece);
  const int n = int(pattern.size());
  if (n > 0) {
    ASSERT_EQ(mesh.InsertKnots(mkh::SegRef{p.segments.front(), false}, 0, n), kMkNoErr);
    // From the last anchor back, the knot to convert is still in the first segment.
    for (int m = n - 1; m >= 0; --m)
      if (pattern[m] == 'v') {
        ASSERT_EQ(mesh.KnotToVertex(mkh::SegRef{p.segments.front(), false}, m), kMkNoErr);
      }
  }
  ASSERT_EQ(PatternOf(p), pattern);
  const mkh::Pt a = mesh.vertices[mesh.PieceStart(axis, line, piece)].at;
  const mkh::Pt b = mesh.vertices[mesh.PieceEnd(axis, line, piece)].at;
  const double bend = 0.5 + 0.125 * (seed % 5);
  const mkh::Pt side = axis == mkh::kAxisI ? mkh::Pt{0, bend} : mkh::Pt{-bend, 0};
  auto along = [&](double t) { return mkh::Pt{Eighths(a.x + t * (b.x - a.x)), Eighths(a.y + t * (b.y - a.y))}; };
  p.out = along(0.25) + side;
  p.in = along(0.75) - side;
  for (int m = 0; m < n; ++m) {
    mkh::PieceAnchor& anchor = p.points[m];
    const mkh::Pt at = along(double(m + 1) / (n + 1)) + side;
    anchor.in = at - mkh::Pt{0.375, 0.125 * (m + 1)};
    anchor.out = at + mkh::Pt{0.25 * (m + 1), 0.625};
    if (anchor.vertex != mkh::kNoVertex) {
      mesh.vertices[anchor.vertex].at = at;
      mesh.vertices[anchor.vertex].color = vertexColour;
    } else {
      anchor.at = at;
    }
  }
}

// A colour whose every field depends on k.
inline MkColor NodeColour(int k) {
  static const int32_t kinds[3] = {kMkGrayColor, kMkFourColor, kMkThreeColor};
  MkColor c{};
  c.kind = kinds[k % 3];
  for (int x = 0; x < 4; ++x) c.c[x] = float((k * 7 + x * 3) % 64) / 64.0f;
  return c;
}

// How far a coordinate below 64 may move on its way through the host's
// single-precision reals (half a unit in the last place there is 2^-19).
constexpr double kRealTolerance = 1.0 / (1 << 18);

inline bool SameColour(const MkColor& a, const MkColor& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A colour no interpolation between node colours gives.
inline MkColor LoudColour() { return mkh::CmykColor(0.875f, 0.125f, 0.25f, 0.375f); }

class CutTest : public mktest::PluginTest {
 protected:
  // An a x b mesh with moved nodes of distinct colours, and every piece bent
  // and holding one of the patterns "", "v", "k", "vkv" in turn.
  mkh::Art* AddShapedMesh(int a, int b) {
    mkh::Art* art = AddMesh(a, b);
    mkh::Mesh& mesh = art->mesh;
    for (int j = 0; j <= b; ++j)
      for (int i = 0; i <= a; ++i) {
        mkh::Vertex& node = mesh.vertices[mesh.Node(i, j)];
        node.at = mkh::Pt{10.0 * i + 0.125 * j, 10.0 * j - 0.25 * i};
        node.color = NodeColour(i * 10 + j);
      }
    static const char* const kPatterns[4] = {"", "v", "k", "vkv"};
    for (int j = 0; j <= b; ++j)
      for (int i = 0; i < a; ++i) ShapePiece(mesh, mkh::kAxisI, j, i, kPatterns[(i + j) % 4], i + j, LoudColour());
    for (int i = 0; i <= a; ++i)
      for (int j = 0; j < b; ++j)
        ShapePiece(mesh, mkh::kAxisJ, i, j, kPatterns[(i + 2 * j + 1) % 4], i * 3 + j, LoudColour());
    EXPECT_EQ(mesh.Validate(), "");
    return art;
  }

  // Selects the nodes (i, j) of the mesh.
  static void SelectNodeList(mkh::Art* art, const std::vector<std::pair<int, int>>& nodes) {
    for (auto [i, j] : nodes) art->mesh->Select(art->mesh->Node(i, j), true);
  }

  // The live art directly in the layer, from the topmost down.
  std::vector<mkh::Art*> LayerArt() {
    std::vector<mkh::Art*> live;
    for (mkh::Art* art : doc.root.children)
      if (art->alive) live.push_back(art);
    return live;
  }

  // Runs an operation: it returns 0 and leaves no host handle alive.
  template <class Op>
  void Run(Op&& op) {
    EXPECT_EQ(op(), kMkNoErr);
    ExpectNoLiveHandles();
  }
};

// Every piece of `piece` equals the piece of `source` at the same place
// offset by (i0, j0): the same anchors (knot or vertex) with the same
// controls, and every non-node vertex with the source vertex's colour. A
// `copied` piece went through the host's reals; one not copied must be
// exactly the source.
inline void ExpectPiecesEqual(const mkh::Mesh& source, const mkh::Mesh& piece, int i0, int j0, bool copied) {
  for (mkh::Axis axis : {mkh::kAxisI, mkh::kAxisJ}) {
    for (int line = 0; line < piece.LineCount(axis); ++line) {
      for (int k = 0; k < piece.PieceCount(axis); ++k) {
        const int sLine = line + (axis == mkh::kAxisI ? j0 : i0), sK = k + (axis == mkh::kAxisI ? i0 : j0);
        SCOPED_TRACE((axis == mkh::kAxisI ? "row " : "column ") + std::to_string(line) + " piece " + std::to_string(k));
        const mkh::Piece& want = source.PieceOf(axis, sLine, sK);
        const mkh::Piece& got = piece.PieceOf(axis, line, k);
        ASSERT_EQ(PatternOf(got), PatternOf(want));
        const std::vector<mkh::Pt> wantControls = source.PieceControls(axis, sLine, sK);
        const std::vector<mkh::Pt> gotControls = piece.PieceControls(axis, line, k);
        for (size_t x = 0; x < wantControls.size(); ++x) {
          EXPECT_PT_NEAR(gotControls[x], wantControls[x], copied ? kRealTolerance : 0.0) << x;
        }
        for (size_t m = 0; m < got.points.size(); ++m) {
          if (got.points[m].vertex == mkh::kNoVertex) continue;
          const MkColor& gotColour = piece.vertices[got.points[m].vertex].color;
          const MkColor& wantColour = source.vertices[want.points[m].vertex].color;
          EXPECT_TRUE(SameColour(gotColour, wantColour)) << "vertex " << m;
        }
      }
    }
  }
}

// `piece` is the part of `source` from node (i0, j0) with iCells x jCells
// cells: its nodes in place with their colours, and every grid line between
// them as in the source.
inline void ExpectReproduces(const mkh::Mesh& source, const mkh::Mesh& piece, int i0, int j0, int iCells,
                             int jCells) {
  ASSERT_EQ(piece.iSize, iCells);
  ASSERT_EQ(piece.jSize, jCells);
  EXPECT_EQ(piece.Validate(), "");
  for (int l = 0; l <= jCells; ++l)
    for (int k = 0; k <= iCells; ++k) {
      const mkh::Vertex& want = source.vertices[source.Node(i0 + k, j0 + l)];
      const mkh::Vertex& got = piece.vertices[piece.Node(k, l)];
      EXPECT_PT_NEAR(got.at, want.at, kRealTolerance) << "node " << k << ", " << l;
      EXPECT_TRUE(SameColour(got.color, want.color)) << "node " << k << ", " << l;
    }
  ExpectPiecesEqual(source, piece, i0, j0, true);
}

// Nothing of the mesh changed: geometry, every colour and the selection.
inline void ExpectUnchanged(const mkh::Mesh& before, const mkh::Mesh& after) {
  ASSERT_EQ(after.iSize, before.iSize);
  ASSERT_EQ(after.jSize, before.jSize);
  for (int j = 0; j <= before.jSize; ++j)
    for (int i = 0; i <= before.iSize; ++i) {
      const mkh::Vertex& want = before.vertices[before.Node(i, j)];
      const mkh::Vertex& got = after.vertices[after.Node(i, j)];
      EXPECT_PT_NEAR(got.at, want.at, 0.0);
      EXPECT_TRUE(SameColour(got.color, want.color));
    }
  ExpectPiecesEqual(before, after, 0, 0, false);
  EXPECT_EQ(after.selectedCount, before.selectedCount);
  for (size_t v = 1; v < before.vertices.size() && v < after.vertices.size(); ++v)
    if (before.vertices[v].alive) {
      EXPECT_EQ(after.vertices[v].selected, before.vertices[v].selected) << v;
    }
}

}  // namespace cuttest
