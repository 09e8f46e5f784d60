// Axes and corner-node markers of a mesh.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/suites.h"
#include "ops/visual/show_mesh_markers.h"
#include "visual_ops/visual_fixture.h"

namespace {

using mkh::Art;
using mkh::Pt;
using mktest::kTol;

constexpr mktest::Stroke kIAxis{1, 0, 0, 3, 1, false};   // red
constexpr mktest::Stroke kJAxis{0, 0, 1, 3, 1, false};   // blue
constexpr mktest::Stroke kSquare{0, 0, 0, 1, 0, true};  // black, the host's cap

class MeshMarkersTest : public mktest::VisualTest {
 protected:
  // The mesh's groups, looked up by name among the art above it.
  const Art* Group(const Art* mesh, const std::string& name) {
    for (const Art* a : doc.root.children) {
      if (a == mesh) break;
      if (a->name == name) return a;
    }
    return nullptr;
  }
  // The controls of the piece from node (0, 0) along an axis.
  static std::vector<Pt> FirstPiece(const mkh::Mesh& mesh, mkh::Axis axis) {
    return mesh.PieceControls(axis, 0, 0);
  }
  // A closed square of half-size 4 around p, corners in the order
  // (-, -), (-, +), (+, +), (+, -), handles retracted.
  static void ExpectSquareAround(const Art* path, Pt p) {
    ExpectStroke(path, kSquare);
    const auto& a = path->path.anchors;
    ASSERT_EQ(a.size(), 4u);
    const Pt corners[4] = {{p.x - 4, p.y - 4}, {p.x - 4, p.y + 4}, {p.x + 4, p.y + 4}, {p.x + 4, p.y - 4}};
    for (int k = 0; k < 4; ++k) {
      EXPECT_PT_NEAR(a[k].at, corners[k], kTol) << "corner " << k;
      EXPECT_PT_NEAR(a[k].in, a[k].at, 0);
      EXPECT_PT_NEAR(a[k].out, a[k].at, 0);
    }
  }
};

// A 2 x 2 mesh with a vertex in the first piece of row 0: the I axis runs
// node (0, 0), vertex, node (1, 0); the J axis is the plain first piece of
// column 0. Coords holds the I axis above the J axis; Corner Nodes lies
// between the mesh and Coords with four squares, (0, 0) first made.
TEST_F(MeshMarkersTest, AxesFollowTheFirstPiecesAndSquaresMarkTheCorners) {
  Art* mesh = AddMesh(2, 2);
  AddRowVertex(mesh, 0, 0);
  mesh->mesh->vertices[mesh->mesh->Node(2, 2)].at = {23, 21};  // a moved corner is marked where it is
  doc.SetSelected(*mesh, true);
  EXPECT_EQ(mkp::ShowMeshMarkers(mkp::kAxesAndCorners), kMkNoErr);
  ExpectNoLiveHandles();

  ASSERT_EQ(NamesAbove(mesh), (std::vector<std::string>{"Coords", "Corner Nodes"}));
  const Art* coords = Group(mesh, "Coords");
  ASSERT_EQ(coords->children.size(), 2u);
  EXPECT_EQ(coords->children[0]->path.anchors.size(), 3u);
  ExpectAnchorsOnControls(coords->children[0], FirstPiece(mesh->mesh, mkh::kAxisI));
  ExpectAnchorsOnControls(coords->children[1], FirstPiece(mesh->mesh, mkh::kAxisJ));
  ExpectStroke(coords->children[0], kIAxis);
  ExpectStroke(coords->children[1], kJAxis);

  const Art* corners = Group(mesh, "Corner Nodes");
  ASSERT_EQ(corners->children.size(), 4u);
  const Pt centres[4] = {{0, 20}, {23, 21}, {20, 0}, {0, 0}};  // made (0,0), (2,0), (2,2), (0,2); last on top
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE("square " + std::to_string(k) + " from the top");
    ExpectSquareAround(corners->children[size_t(k)], centres[k]);
  }
}

// On a one-cell mesh the axes are whole sides of the cell; pressing again
// adds another set.
TEST_F(MeshMarkersTest, OneCellAxesAreItsSidesAndEachPressAddsASet) {
  Art* mesh = AddMesh(1, 1);
  doc.SetSelected(*mesh, true);
  EXPECT_EQ(mkp::ShowMeshMarkers(mkp::kAxesOnly), kMkNoErr);
  EXPECT_EQ(mkp::ShowMeshMarkers(mkp::kAxesOnly), kMkNoErr);
  ExpectNoLiveHandles();
  ASSERT_EQ(NamesAbove(mesh), (std::vector<std::string>{"Coords", "Coords"}));
  const Art* coords = Above(mesh);
  ASSERT_EQ(coords->children.size(), 2u);
  const auto& i = coords->children[0]->path.anchors;
  const auto& j = coords->children[1]->path.anchors;
  ASSERT_EQ(i.size(), 2u);
  ASSERT_EQ(j.size(), 2u);
  EXPECT_PT_NEAR(i[0].at, (Pt{0, 0}), kTol);
  EXPECT_PT_NEAR(i[1].at, (Pt{10, 0}), kTol);
  EXPECT_PT_NEAR(j[0].at, (Pt{0, 0}), kTol);
  EXPECT_PT_NEAR(j[1].at, (Pt{0, 10}), kTol);
}

// A failing style write on the first axis ends the mesh's markers with its
// code: no J axis and no corner squares; the next mesh is still drawn.
// The squares' own failures are not looked at.
const MkPathStyleSuite* gRealStyle = nullptr;
bool gFailOnce = false;
MkErr FailFirstSetStyle(MkArtHandle art, const MkPathStyle* style) {
  if (gFailOnce) {
    gFailOnce = false;
    return kMkBadArgumentErr;
  }
  return gRealStyle->PathSetStyle(art, style);
}

TEST_F(MeshMarkersTest, FailingAxisEndsThatMeshBeforeItsCorners) {
  Art* first = AddMesh(1, 1);
  Art* second = AddMesh(1, 1);
  gRealStyle = mkp::gSuites.pathStyle;
  const MkPathStyleSuite failing{gRealStyle->PathGetStyle, FailFirstSetStyle};
  mkp::gSuites.pathStyle = &failing;
  gFailOnce = true;
  const MkErr direct = mkp::DrawMeshMarkers(reinterpret_cast<MkArtHandle>(first), mkp::kAxesAndCorners);
  ExpectNoLiveHandles();
  doc.SetSelected(*first, true);
  doc.SetSelected(*second, true);
  gFailOnce = true;
  const MkErr driven = mkp::ShowMeshMarkers(mkp::kCornersOnly);
  mkp::gSuites.pathStyle = gRealStyle;
  ExpectNoLiveHandles();

  EXPECT_EQ(direct, kMkBadArgumentErr);
  EXPECT_EQ(driven, kMkNoErr);
  // second (the topmost, handled first) keeps the square whose style failed
  // with the host's style; the squares' failures stop nothing.
  EXPECT_EQ(NamesAbove(second), (std::vector<std::string>{"Corner Nodes"}));
  ASSERT_EQ(Above(second)->children.size(), 4u);
  EXPECT_EQ(Above(second)->children.back()->style.stroke.kind, kMkGrayColor);
  ExpectSquareAround(Above(second)->children.front(), Pt{0, 10});
  EXPECT_EQ(Above(first)->name, "Corner Nodes");
  EXPECT_EQ(Above(first)->children.size(), 4u);
  const Art* coords = Above(Above(first));
  ASSERT_NE(coords, nullptr);
  EXPECT_EQ(coords->name, "Coords");
  EXPECT_EQ(coords->children.size(), 1u);
}

}  // namespace
