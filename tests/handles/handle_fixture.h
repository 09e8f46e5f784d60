// Fixtures for the handle operations: handles named by the vertex they belong
// to and the neighbour their segment runs to (or by axis and side), angles in
// degrees, and snapshots of every handle of a mesh.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <utility>

#include "support/plugin_fixture.h"
#include "support/testing.h"

namespace mktest {

constexpr double kPiD = 3.14159265358979323846;

// Single-precision results on points about 10 units from the origin.
constexpr double kTol = 1e-5;

inline mkh::Pt Polar(mkh::Pt anchor, double length, double degrees) {
  const double a = degrees * kPiD / 180;
  return {anchor.x + length * std::cos(a), anchor.y + length * std::sin(a)};
}

// (vertex, neighbour at the far end of the segment) -> handle end.
using HandleMap = std::map<std::pair<mkh::VertexId, mkh::VertexId>, mkh::Pt>;

inline HandleMap AllHandles(const mkh::Mesh& mesh) {
  HandleMap handles;
  for (mkh::VertexId v = mesh.FirstVertex(); v != mkh::kNoVertex; v = mesh.NextVertex(v)) {
    for (int k = 0; k < mesh.SegmentCount(v); ++k) {
      mkh::SegRef s;
      mkh::Pt end;
      if (mesh.SegmentAt(v, k, &s) && mesh.GetHandle(v, k, &end)) handles[{v, mesh.SegEnd(s)}] = end;
    }
  }
  return handles;
}

class HandleOpsTest : public PluginTest {
 protected:
  mkh::Pt At(mkh::Art* art, mkh::VertexId v) const { return art->mesh->vertices[v].at; }
  mkh::Pt Handle(mkh::Art* art, mkh::VertexId v, int axis, int side) const {
    mkh::Pt end;
    EXPECT_TRUE(art->mesh->GetHandle(v, art->mesh->SegmentIndex(v, mkh::Axis(axis), side), &end));
    return end;
  }
  // Puts the handle of v along axis/side at length and angle (degrees) from v.
  void SetHandle(mkh::Art* art, mkh::VertexId v, int axis, int side, double length, double degrees) {
    const int k = art->mesh->SegmentIndex(v, mkh::Axis(axis), side);
    ASSERT_GE(k, 0);
    ASSERT_TRUE(art->mesh->SetHandle(v, k, Polar(At(art, v), length, degrees)));
  }
  void ExpectHandle(mkh::Art* art, mkh::VertexId v, int axis, int side, double length, double degrees) {
    EXPECT_PT_NEAR(Handle(art, v, axis, side), Polar(At(art, v), length, degrees), kTol)
        << "axis " << axis << " side " << side << ", expected " << degrees << " degrees";
  }
  // Puts a non-node vertex into the column piece from node (i, j) to (i, j + 1).
  mkh::VertexId AddColumnVertex(mkh::Art* art, int i, int j) {
    mkh::Piece& piece = art->mesh->columns[i][j];
    mkh::SegRef segment{piece.segments.front(), false};
    EXPECT_EQ(art->mesh->InsertKnots(segment, 0, 1), kMkNoErr);
    EXPECT_EQ(art->mesh->KnotToVertex(segment, 0), kMkNoErr);
    art->mesh->Select(piece.points.front().vertex, false);
    return piece.points.front().vertex;
  }
};

}  // namespace mktest
