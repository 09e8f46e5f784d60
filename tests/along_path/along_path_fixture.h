// Fixtures for laying a line of mesh nodes along a path: paths from a few
// anchors, the controls a stretch of path should hand a mesh segment, and
// the controls of a grid line's pieces.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "support/plugin_fixture.h"
#include "support/testing.h"

namespace mktest {

inline mkh::PathAnchor Anchor(mkh::Pt at, mkh::Pt in, mkh::Pt out) {
  mkh::PathAnchor a;
  a.at = at;
  a.in = in;
  a.out = out;
  a.selected = true;
  return a;
}

// An anchor with both handles retracted.
inline mkh::PathAnchor Corner(mkh::Pt at) { return Anchor(at, at, at); }

// The same curve traversed the other way: anchors in reverse order, each
// anchor's in- and out-handle ends swapped.
inline std::vector<mkh::PathAnchor> Reversed(std::vector<mkh::PathAnchor> anchors) {
  std::vector<mkh::PathAnchor> back(anchors.rbegin(), anchors.rend());
  for (mkh::PathAnchor& a : back) std::swap(a.in, a.out);
  return back;
}

// The controls of the path from anchor a to anchor b (either way round), as
// a mesh segment from a node on a to a node on b holds them.
inline std::vector<mkh::Pt> Stretch(const std::vector<mkh::PathAnchor>& anchors, int a, int b) {
  const int step = b > a ? 1 : -1;
  auto leaving = [&](int k) { return step > 0 ? anchors[k].out : anchors[k].in; };
  auto arriving = [&](int k) { return step > 0 ? anchors[k].in : anchors[k].out; };
  std::vector<mkh::Pt> c{anchors[a].at, leaving(a)};
  for (int k = a + step; k != b; k += step) {
    c.push_back(arriving(k));
    c.push_back(anchors[k].at);
    c.push_back(leaving(k));
  }
  c.push_back(arriving(b));
  c.push_back(anchors[b].at);
  return c;
}

inline std::vector<mkh::Pt> CubicControls(const mkh::Cubic& c) { return {c.p[0], c.p[1], c.p[2], c.p[3]}; }

class AlongPathTest : public PluginTest {
 protected:
  // A new open path above all art, every anchor selected.
  mkh::Art* AddPath(const std::vector<mkh::PathAnchor>& anchors) {
    mkh::Art* art = nullptr;
    EXPECT_EQ(doc.Create(mkh::kPath, kMkPlaceAboveAll, nullptr, &art), kMkNoErr);
    art->path.anchors = anchors;
    return art;
  }

  // Selects the nodes of row j from i = 0 to iLast, or of column i from j = 0 to jLast.
  void SelectRow(mkh::Art* mesh, int j, int iLast) {
    for (int i = 0; i <= iLast; ++i) SelectNodes(mesh, {{i, j}});
  }
  void SelectColumn(mkh::Art* mesh, int i, int jLast) {
    for (int j = 0; j <= jLast; ++j) SelectNodes(mesh, {{i, j}});
  }

  // Every control of each piece in the order given, compared within tol.
  static void ExpectControls(const std::vector<mkh::Pt>& got, const std::vector<mkh::Pt>& want, double tol) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t c = 0; c < got.size(); ++c) EXPECT_PT_NEAR(got[c], want[c], tol) << "control " << c;
  }
};

}  // namespace mktest
