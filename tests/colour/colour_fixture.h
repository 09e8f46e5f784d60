// Meshes with index-coded node colours for the colour operations.
//
// Node (i, j) of a coded mesh starts with the colour Coded(offset + NodeCode(i,
// j)), NodeCode(i, j) = 10 (i + 1) + (j + 1), so 32 is the colour node (2, 1)
// started with. Every field of a coded colour (kind and all four channels)
// depends on the code: a grid of codes read back proves colours were copied
// whole. Meshes up to 8 cells per side keep the codes readable.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>
#include <set>
#include <utility>
#include <vector>

#include "support/plugin_fixture.h"

namespace colourtest {

using Node = std::pair<int, int>;  // (i, j)
using Nodes = std::set<Node>;
// Codes of a mesh's nodes: rows[j][i], rows from j = 0 upwards. Printed as
// the mesh is drawn, the top row (largest j) first.
struct Grid {
  std::vector<std::vector<int>> rows;
  int At(int i, int j) const { return rows[j][i]; }
  bool operator==(const Grid& other) const { return rows == other.rows; }
};
inline void PrintTo(const Grid& grid, std::ostream* os) {
  for (size_t j = grid.rows.size(); j-- > 0;) {
    *os << "\n  ";
    for (int code : grid.rows[j]) *os << code << ' ';
  }
}

inline int NodeCode(int i, int j) { return 10 * (i + 1) + (j + 1); }

inline MkColor Coded(int code) {
  static const int32_t kinds[3] = {kMkGrayColor, kMkFourColor, kMkThreeColor};
  MkColor c{};
  c.kind = kinds[code % 3];
  c.c[0] = code / 1000.0f;
  c.c[1] = 0.5f + code / 4000.0f;
  c.c[2] = 1.0f - code / 1000.0f;
  c.c[3] = 0.125f + code / 8000.0f;
  return c;
}

// The code of a colour equal to a coded colour in every field, else -1.
inline int CodeOf(const MkColor& c) {
  const int code = int(c.c[0] * 1000.0f + 0.5f);
  const MkColor expected = Coded(code);
  return std::memcmp(&c, &expected, sizeof c) == 0 ? code : -1;
}

// Every node (i, j) with i0 <= i <= i1 and j0 <= j <= j1.
inline Nodes Block(int i0, int i1, int j0, int j1) {
  Nodes nodes;
  for (int i = i0; i <= i1; ++i)
    for (int j = j0; j <= j1; ++j) nodes.insert({i, j});
  return nodes;
}

class ColourTest : public mktest::PluginTest {
 protected:
  // An a x b-cell mesh above all art, coded from offset, nothing selected.
  mkh::Art* AddCodedMesh(int a, int b, int offset = 0) {
    mkh::Art* art = AddMesh(a, b);
    for (int j = 0; j <= b; ++j)
      for (int i = 0; i <= a; ++i) ColourOf(art, i, j) = Coded(offset + NodeCode(i, j));
    return art;
  }
  static MkColor& ColourOf(mkh::Art* art, int i, int j) { return art->mesh->vertices[art->mesh->Node(i, j)].color; }

  static Grid Codes(const mkh::Art* art) {
    const mkh::Mesh& m = art->mesh;
    Grid grid{std::vector<std::vector<int>>(m.jSize + 1, std::vector<int>(m.iSize + 1))};
    for (int j = 0; j <= m.jSize; ++j)
      for (int i = 0; i <= m.iSize; ++i) grid.rows[j][i] = CodeOf(m.vertices[m.Node(i, j)].color);
    return grid;
  }
  // The grid whose node (i, j) holds what before held at from(i, j).
  static Grid Moved(const Grid& before, const std::function<Node(int, int)>& from) {
    Grid grid = before;
    for (size_t j = 0; j < grid.rows.size(); ++j)
      for (size_t i = 0; i < grid.rows[j].size(); ++i) {
        const Node f = from(int(i), int(j));
        grid.rows[j][i] = before.At(f.first, f.second);
      }
    return grid;
  }

  static Nodes SelectedNodes(const mkh::Art* art) {
    const mkh::Mesh& m = art->mesh;
    Nodes nodes;
    for (int j = 0; j <= m.jSize; ++j)
      for (int i = 0; i <= m.iSize; ++i)
        if (m.vertices[m.Node(i, j)].selected) nodes.insert({i, j});
    return nodes;
  }
  void Select(mkh::Art* art, const Nodes& nodes) {
    for (auto [i, j] : nodes) art->mesh->Select(art->mesh->Node(i, j), true);
  }

  // A non-node vertex in the row piece from (i, j) to (i + 1, j), given the
  // colour Coded(99) and the selection state `selected`.
  mkh::VertexId AddMarkedVertex(mkh::Art* art, int i, int j, bool selected) {
    const mkh::VertexId v = AddRowVertex(art, i, j);
    art->mesh->vertices[v].color = Coded(99);
    art->mesh->Select(v, selected);
    return v;
  }
  static void ExpectVertexKept(const mkh::Art* art, mkh::VertexId v, bool selected) {
    EXPECT_EQ(CodeOf(art->mesh->vertices[v].color), 99) << "non-node vertex colour";
    EXPECT_EQ(art->mesh->vertices[v].selected, selected) << "non-node vertex selection";
  }

  // Runs an operation: it returns 0 and leaves no host handle alive.
  template <class Op>
  void Run(Op&& op) {
    EXPECT_EQ(op(), kMkNoErr);
    ExpectNoLiveHandles();
  }
};

}  // namespace colourtest

