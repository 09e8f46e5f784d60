// A small mesh whose points have names, for tables of selection cases.
//
// 3 x 2 cells; nodes are named by their grid position "ij" ("21" is node
// (2, 1)). Non-node vertices: "a" and "b" on column 1 between nodes (1, 0)
// and (1, 1); "c" on row 1 between (2, 1) and (3, 1); "d" on row 2 between
// (0, 2) and (1, 2); "e" on column 3 between (3, 1) and (3, 2).
#pragma once

#include <map>
#include <set>
#include <string>

#include "support/line_vertex_fixture.h"
#include "support/plugin_fixture.h"

namespace mktest {

using Names = std::set<std::string>;

class NamedMeshTest : public PluginTest {
 protected:
  void SetUp() override {
    PluginTest::SetUp();
    art = AddMesh(3, 2);
    Name(art, ids);
  }

  // Names the nodes and the five non-node vertices of a fresh 3 x 2 mesh.
  static void Name(mkh::Art* mesh, std::map<std::string, mkh::VertexId>& names) {
    mkh::Mesh& m = mesh->mesh;
    for (int i = 0; i <= m.iSize; ++i)
      for (int j = 0; j <= m.jSize; ++j) names[std::to_string(i) + std::to_string(j)] = m.Node(i, j);
    const auto ab = AddLineVertices(m, mkh::kAxisJ, 1, 0, 2);
    names["a"] = ab[0];
    names["b"] = ab[1];
    names["c"] = AddLineVertices(m, mkh::kAxisI, 1, 2, 1)[0];
    names["d"] = AddLineVertices(m, mkh::kAxisI, 2, 0, 1)[0];
    names["e"] = AddLineVertices(m, mkh::kAxisJ, 3, 1, 1)[0];
  }

  static void Select(mkh::Art* mesh, const std::map<std::string, mkh::VertexId>& names, const Names& which) {
    for (const std::string& name : which) mesh->mesh->Select(names.at(name), true);
  }
  static Names Selected(const mkh::Art* mesh, const std::map<std::string, mkh::VertexId>& names) {
    Names selected;
    for (const auto& [name, v] : names)
      if (mesh->mesh->vertices[v].selected) selected.insert(name);
    return selected;
  }
  static Names All(const std::map<std::string, mkh::VertexId>& names) {
    Names all;
    for (const auto& entry : names) all.insert(entry.first);
    return all;
  }

  void Select(const Names& which) { Select(art, ids, which); }
  Names Selected() const { return Selected(art, ids); }
  // The name of the vertex at a point of the mesh, "?" for none.
  std::string NameAt(MkRealPoint p) const {
    for (const auto& [name, v] : ids) {
      const mkh::Pt at = art->mesh->vertices[v].at;
      if (float(at.x) == p.h && float(at.y) == p.v) return name;
    }
    return "?";
  }

  // The art handle the host hands out for the mesh: its Art record.
  MkArtHandle Handle() const { return reinterpret_cast<MkArtHandle>(art); }

  mkh::Art* art = nullptr;
  std::map<std::string, mkh::VertexId> ids;
};

}  // namespace mktest
