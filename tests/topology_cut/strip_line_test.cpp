// A strip mesh without a usable border node gets a new grid line through the
// selected vertices on the two long sides of one cell.
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "cut_fixture.h"
#include "ops/topology/cut_mesh.h"

namespace cuttest {
namespace {

// A piece to shape: its anchors as in PatternOf, 'V' a selected vertex.
struct Shaped {
  mkh::Axis axis;
  int line, piece;
  std::string anchors;
};

std::string Lower(std::string s) {
  for (char& c : s) c = char(std::tolower(c));
  return s;
}

class StripTest : public CutTest {
 protected:
  mkh::Art* AddStrip(int a, int b, const std::vector<Shaped>& shaped) {
    mkh::Art* art = AddMesh(a, b);
    int seed = 0;
    for (const Shaped& s : shaped) {
      ShapePiece(art->mesh, s.axis, s.line, s.piece, Lower(s.anchors), ++seed, LoudColour());
      const mkh::Piece& p = art->mesh->PieceOf(s.axis, s.line, s.piece);
      for (size_t m = 0; m < s.anchors.size(); ++m)
        if (s.anchors[m] == 'V') art->mesh->Select(p.points[m].vertex, true);
    }
    return art;
  }
};

// The cell whose two long sides both hold selected vertices, and those sides.
struct StripCase {
  const char* name;
  mkh::Axis along;  // the axis the strip's cells run along
  int cells, cell;
  std::string sides[2];
};
void PrintTo(const StripCase& c, std::ostream* os) { *os << c.name; }

class InsertLineTest : public StripTest, public ::testing::WithParamInterface<StripCase> {};

// Each side is split at its first selected vertex into two pieces whose
// controls together are the side's former controls, knots and vertices at
// their places, the vertices with their own colours and the new node with the
// cut point's; the two new nodes are joined by a straight segment; the other
// cells keep their sides; the mesh ends up wholly selected.
TEST_P(InsertLineTest, SplitsTheCellAtTheSelectedVertices) {
  const StripCase& c = GetParam();
  const mkh::Axis across = c.along == mkh::kAxisI ? mkh::kAxisJ : mkh::kAxisI;
  const int a = c.along == mkh::kAxisI ? c.cells : 1, b = c.along == mkh::kAxisI ? 1 : c.cells;
  mkh::Art* art = AddStrip(a, b, {{c.along, 0, c.cell, c.sides[0]}, {c.along, 1, c.cell, c.sides[1]}});
  for (size_t v = 1; v < art->mesh->vertices.size(); ++v)
    if (art->mesh->Alive(mkh::VertexId(v)) && !art->mesh->vertices[v].isNode)
      art->mesh->vertices[v].color = NodeColour(50 + int(v));
  const mkh::Mesh before = art->mesh;

  Run([] { return mkp::CutMesh(0); });

  ASSERT_EQ(LayerArt(), std::vector<mkh::Art*>{art});
  const mkh::Mesh& after = art->mesh;
  EXPECT_EQ(after.Validate(), "");
  ASSERT_EQ(after.PieceCount(c.along), c.cells + 1);
  ASSERT_EQ(after.PieceCount(across), 1);
  for (int s : {0, 1}) {
    SCOPED_TRACE("side " + std::to_string(s));
    const std::string pattern = Lower(c.sides[s]);
    const size_t cut = c.sides[s].find('V');
    const std::vector<mkh::Pt> was = before.PieceControls(c.along, s, c.cell);
    const std::vector<mkh::Pt> first = after.PieceControls(c.along, s, c.cell);
    const std::vector<mkh::Pt> second = after.PieceControls(c.along, s, c.cell + 1);
    EXPECT_EQ(PatternOf(after.PieceOf(c.along, s, c.cell)), pattern.substr(0, cut));
    EXPECT_EQ(PatternOf(after.PieceOf(c.along, s, c.cell + 1)), pattern.substr(cut + 1));
    ASSERT_EQ(first.size() + second.size() - 1, was.size());
    for (size_t x = 0; x < was.size(); ++x)
      EXPECT_PT_NEAR(x < first.size() ? first[x] : second[x - first.size() + 1], was[x], 0.0) << x;
    std::vector<MkColor> wasColours, colours;
    for (const mkh::PieceAnchor& p : before.PieceOf(c.along, s, c.cell).points)
      if (p.vertex != mkh::kNoVertex) wasColours.push_back(before.vertices[p.vertex].color);
    for (int k : {c.cell, c.cell + 1}) {
      for (const mkh::PieceAnchor& p : after.PieceOf(c.along, s, k).points)
        if (p.vertex != mkh::kNoVertex) colours.push_back(after.vertices[p.vertex].color);
      if (k == c.cell) colours.push_back(after.vertices[after.PieceEnd(c.along, s, k)].color);
    }
    ASSERT_EQ(colours.size(), wasColours.size());
    for (size_t k = 0; k < colours.size(); ++k) EXPECT_TRUE(SameColour(colours[k], wasColours[k])) << "vertex " << k;
    for (int k = 0; k < c.cells; ++k) {
      if (k == c.cell) continue;
      const std::vector<mkh::Pt> kept = after.PieceControls(c.along, s, k < c.cell ? k : k + 1);
      const std::vector<mkh::Pt> wasKept = before.PieceControls(c.along, s, k);
      ASSERT_EQ(kept.size(), wasKept.size());
      for (size_t x = 0; x < kept.size(); ++x) EXPECT_PT_NEAR(kept[x], wasKept[x], 0.0) << "cell " << k;
    }
  }
  // The new line: from the side-0 node to the side-1 node, straight.
  const mkh::Piece& line = after.PieceOf(across, c.cell + 1, 0);
  EXPECT_TRUE(line.points.empty());
  const mkh::Pt p0 = after.vertices[after.PieceStart(across, c.cell + 1, 0)].at;
  const mkh::Pt p1 = after.vertices[after.PieceEnd(across, c.cell + 1, 0)].at;
  EXPECT_PT_NEAR(line.out, p0 + (1.0 / 3) * (p1 - p0), 1e-5);
  EXPECT_PT_NEAR(line.in, p1 + (1.0 / 3) * (p0 - p1), 1e-5);
  EXPECT_TRUE(after.HasAll());
}

INSTANTIATE_TEST_SUITE_P(
    Cells, InsertLineTest,
    ::testing::Values(StripCase{"OneVertexEachSide", mkh::kAxisI, 3, 1, {"V", "V"}},
                      // Of two selected vertices on a side only the first becomes the node.
                      StripCase{"KnotsAndOtherVerticesStay", mkh::kAxisI, 3, 1, {"VkV", "kVv"}},
                      StripCase{"AlongJ", mkh::kAxisJ, 3, 2, {"vV", "Vk"}},
                      StripCase{"SingleCellMesh", mkh::kAxisI, 1, 0, {"kV", "V"}}),
    [](const ::testing::TestParamInfo<StripCase>& info) { return info.param.name; });

// After the new line, selecting one of its nodes cuts the strip there.
TEST_F(StripTest, NewLineThenCutsTheStrip) {
  mkh::Art* art = AddStrip(3, 1, {{mkh::kAxisI, 0, 1, "V"}, {mkh::kAxisI, 1, 1, "V"}});
  Run([] { return mkp::CutMesh(0); });
  ASSERT_EQ(art->mesh->iSize, 4);
  art->mesh->SelectAll(false);
  SelectNodes(art, {{2, 0}});
  const mkh::Mesh before = art->mesh;

  Run([] { return mkp::CutMesh(0); });

  const std::vector<mkh::Art*> pieces = LayerArt();
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_FALSE(art->alive);
  ExpectReproduces(before, pieces[0]->mesh, 0, 0, 2, 1);
  ExpectReproduces(before, pieces[1]->mesh, 2, 0, 2, 1);
}

// Selections that give no cell both of whose long sides hold a selected
// vertex leave the mesh as it was.
struct StripNoChangeCase {
  const char* name;
  int a, b;
  std::vector<Shaped> shaped;
  bool selectAll;
};
void PrintTo(const StripNoChangeCase& c, std::ostream* os) { *os << c.name; }

class StripNoChangeTest : public StripTest, public ::testing::WithParamInterface<StripNoChangeCase> {};

TEST_P(StripNoChangeTest, ChangesNothing) {
  const StripNoChangeCase& c = GetParam();
  mkh::Art* art = AddStrip(c.a, c.b, c.shaped);
  if (c.selectAll) art->mesh->SelectAll(true);
  const mkh::Mesh before = art->mesh;

  Run([] { return mkp::CutMesh(0); });

  ASSERT_EQ(LayerArt(), std::vector<mkh::Art*>{art});
  ExpectUnchanged(before, art->mesh);
}

INSTANTIATE_TEST_SUITE_P(
    Selections, StripNoChangeTest,
    ::testing::Values(
        StripNoChangeCase{"OneSideOnly", 3, 1, {{mkh::kAxisI, 0, 1, "V"}, {mkh::kAxisI, 1, 1, "v"}}, false},
        StripNoChangeCase{"TwoDifferentCells", 3, 1, {{mkh::kAxisI, 0, 0, "V"}, {mkh::kAxisI, 1, 1, "V"}}, false},
        StripNoChangeCase{"ShortSidesOnly", 3, 1, {{mkh::kAxisJ, 1, 0, "V"}, {mkh::kAxisJ, 2, 0, "V"}}, false},
        StripNoChangeCase{"WholeMeshSelected", 3, 1, {{mkh::kAxisI, 0, 1, "V"}, {mkh::kAxisI, 1, 1, "V"}}, true},
        StripNoChangeCase{"NotAStrip", 2, 2, {{mkh::kAxisI, 0, 0, "V"}, {mkh::kAxisI, 1, 0, "V"}}, false}),
    [](const ::testing::TestParamInfo<StripNoChangeCase>& info) { return info.param.name; });

}  // namespace
}  // namespace cuttest
