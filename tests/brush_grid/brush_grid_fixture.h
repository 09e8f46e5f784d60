// Fixtures for brush grid tests: meshes whose nodes have colours of their
// own, and the parts of a brush grid group as the model holds them.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "docfile.h"
#include "support/plugin_fixture.h"
#include "support/testing.h"

namespace mktest {

class BrushGridTest : public PluginTest {
 protected:
  // An a x b mesh, selected, node (i, j) coloured (i / 4, j / 4, 0.5).
  mkh::Art* AddColouredMesh(int a, int b) {
    mkh::Art* art = AddMesh(a, b);
    for (int j = 0; j <= b; ++j)
      for (int i = 0; i <= a; ++i)
        art->mesh->vertices[art->mesh->Node(i, j)].color = mkh::RgbColor(i / 4.0f, j / 4.0f, 0.5f);
    doc.SetSelected(*art, true);
    return art;
  }

  static MkArtHandle Handle(mkh::Art* art) { return reinterpret_cast<MkArtHandle>(art); }

  // The art of a type in the layer, the topmost first.
  std::vector<mkh::Art*> TopLevel(int type) const {
    std::vector<mkh::Art*> found;
    for (mkh::Art* a : doc.root.children)
      if (a->type == type) found.push_back(a);
    return found;
  }

  // Children of the brush grid: 0 size I, 1 size J, 2 lines, 3 cells.
  static mkh::Art* Part(const mkh::Art* grid, size_t k) { return grid->children.at(k); }
};

inline bool SameColour(const MkColor& a, const MkColor& b) {
  if (a.kind != b.kind) return false;
  for (int k = 0; k < 4; ++k)
    if (a.c[k] != b.c[k]) return false;
  return true;
}

}  // namespace mktest
