// Fixtures for the operations that draw a mesh's structure as path art: the
// art created around a mesh, what a path is stroked with, and the one-cell
// mesh whose row 0 holds a non-node vertex and, after it, a knot.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "docfile.h"
#include "support/plugin_fixture.h"
#include "support/testing.h"

namespace mktest {

// What an outline path is stroked with; fill is always off.
struct Stroke {
  float red, green, blue;
  double width;
  int cap;
  bool closed;
};

// Points of the model pass the boundary in single precision.
constexpr double kTol = 1e-5;

constexpr Stroke kGridStroke{0, 0, 0, 1, 1, false};    // grid lines and segments: round ends
constexpr Stroke kMarkerStroke{0, 0, 0, 1, 0, false};  // points and handle lines: the host's butt cap

class VisualTest : public PluginTest {
 protected:
  // The art directly above `art` among its siblings, or null.
  static mkh::Art* Above(const mkh::Art* art, const mkh::Document& doc) {
    const auto& siblings = art->parent ? art->parent->children : doc.root.children;
    for (size_t k = 1; k < siblings.size(); ++k)
      if (siblings[k] == art) return siblings[k - 1];
    return nullptr;
  }
  mkh::Art* Above(const mkh::Art* art) const { return Above(art, doc); }

  // Names of the art in the layer above `art`, the topmost first.
  std::vector<std::string> NamesAbove(const mkh::Art* art) const {
    std::vector<std::string> names;
    for (const mkh::Art* a : doc.root.children) {
      if (a == art) break;
      names.push_back(a->name);
    }
    return names;
  }

  static std::vector<std::string> ChildNames(const mkh::Art* group) {
    std::vector<std::string> names;
    for (const mkh::Art* child : group->children) names.push_back(child->name);
    return names;
  }

  static const mkh::Art* Child(const mkh::Art* group, const std::string& name) {
    for (const mkh::Art* child : group->children)
      if (child->name == name) return child;
    return nullptr;
  }

  // Anchor counts of the paths in a group, the topmost first.
  static std::vector<size_t> AnchorCounts(const mkh::Art* group) {
    std::vector<size_t> counts;
    for (const mkh::Art* child : group->children) counts.push_back(child->path.anchors.size());
    return counts;
  }

  // A path of the group: unnamed, stroked as asked, no fill, corner flag on
  // every anchor, nothing of it selected.
  static void ExpectStroke(const mkh::Art* path, const Stroke& s) {
    ASSERT_EQ(path->type, mkh::kPath);
    EXPECT_EQ(path->name, "");
    EXPECT_FALSE(path->style.fillPaint);
    EXPECT_TRUE(path->style.strokePaint);
    EXPECT_EQ(path->style.stroke.kind, kMkThreeColor);
    EXPECT_EQ(path->style.stroke.c[0], s.red);
    EXPECT_EQ(path->style.stroke.c[1], s.green);
    EXPECT_EQ(path->style.stroke.c[2], s.blue);
    EXPECT_EQ(path->style.width, s.width);
    EXPECT_EQ(path->style.cap, s.cap);
    EXPECT_EQ(path->path.closed, s.closed);
    for (const mkh::PathAnchor& a : path->path.anchors) {
      EXPECT_TRUE(a.corner);
      EXPECT_FALSE(a.selected);
    }
  }
  static void ExpectStrokes(const mkh::Art* group, const Stroke& s) {
    for (const mkh::Art* child : group->children) ExpectStroke(child, s);
  }

  // The anchors of a path follow the chain of controls: anchor k at control
  // 3k, its handle ends at 3k - 1 and 3k + 1, the ends' missing ones on the
  // anchor itself.
  static void ExpectAnchorsOnControls(const mkh::Art* path, const std::vector<mkh::Pt>& controls) {
    const auto& anchors = path->path.anchors;
    ASSERT_EQ(3 * anchors.size() - 2, controls.size());
    for (size_t k = 0; k < anchors.size(); ++k) {
      const mkh::Pt at = controls[3 * k];
      EXPECT_PT_NEAR(anchors[k].at, at, kTol) << "anchor " << k;
      EXPECT_PT_NEAR(anchors[k].in, k == 0 ? at : controls[3 * k - 1], kTol) << "anchor " << k;
      EXPECT_PT_NEAR(anchors[k].out, k + 1 == anchors.size() ? at : controls[3 * k + 1], kTol) << "anchor " << k;
    }
  }

  // The document without the art placed above `art` since: the operation's
  // only effect must be that art.
  std::string JsonWithoutArtAbove(const mkh::Art* art) {
    for (mkh::Art* a : std::vector<mkh::Art*>(doc.root.children.begin(), doc.root.children.end())) {
      if (a == art) break;
      EXPECT_EQ(doc.Dispose(a), kMkNoErr);
    }
    return mkh::DocumentToJson(doc);
  }

  // A wholly selected one-cell mesh (nodes at 0 and 10) whose row 0 runs
  // node (0, 0), non-node vertex (5, 0), a knot, node (1, 0).
  mkh::Art* AddMeshWithVertexAndKnot() {
    mkh::Art* art = AddMesh(1, 1);
    AddRowVertex(art, 0, 0);
    mkh::Piece& row = art->mesh->rows[0][0];
    EXPECT_EQ(art->mesh->InsertKnots(mkh::SegRef{row.segments.back(), false}, 0, 1), kMkNoErr);
    EXPECT_EQ(row.points.size(), 2u);
    doc.SetSelected(*art, true);
    return art;
  }
};

}  // namespace mktest
