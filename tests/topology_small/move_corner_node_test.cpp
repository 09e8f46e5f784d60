// Moving a corner node along the outline: the corner takes the chosen
// border vertex's place, the outline keeps every anchor and handle end, the
// old corner place becomes a plain vertex; any other selection changes
// nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "docfile.h"
#include "ops/topology/move_corner_node.h"
#include "palette/dispatch.h"
#include "support/line_vertex_fixture.h"
#include "support/plugin_fixture.h"
#include "support/testing.h"

namespace mktest {
namespace {

using mkh::Pt;

// One anchor of the mesh's outline, read once around the border from node
// (0, 0): along j = 0, up i = iSize, back along j = jSize, down i = 0.
struct OutlineAnchor {
  Pt at, in, out;
  char kind;  // 'n' node, 'v' non-node vertex, 'k' knot
};

// A border piece: its axis, line and piece index, and whether the loop runs
// against the piece's own direction.
struct BorderPiece {
  mkh::Axis axis;
  int line, piece;
  bool backwards;
};

std::vector<BorderPiece> BorderPieces(const mkh::Mesh& m) {
  std::vector<BorderPiece> pieces;
  for (int i = 0; i < m.iSize; ++i) pieces.push_back({mkh::kAxisI, 0, i, false});
  for (int j = 0; j < m.jSize; ++j) pieces.push_back({mkh::kAxisJ, m.iSize, j, false});
  for (int i = m.iSize - 1; i >= 0; --i) pieces.push_back({mkh::kAxisI, m.jSize, i, true});
  for (int j = m.jSize - 1; j >= 0; --j) pieces.push_back({mkh::kAxisJ, 0, j, true});
  return pieces;
}

std::vector<OutlineAnchor> Outline(const mkh::Mesh& m) {
  std::vector<Pt> controls;  // cyclic: anchor k at 3k
  std::vector<char> kinds;
  for (const BorderPiece& b : BorderPieces(m)) {
    std::vector<Pt> c = m.PieceControls(b.axis, b.line, b.piece);
    std::vector<mkh::PieceAnchor> points = m.PieceOf(b.axis, b.line, b.piece).points;
    if (b.backwards) {
      std::reverse(c.begin(), c.end());
      std::reverse(points.begin(), points.end());
    }
    controls.insert(controls.end(), c.begin(), c.end() - 1);
    kinds.push_back('n');
    for (const mkh::PieceAnchor& p : points) kinds.push_back(p.vertex != mkh::kNoVertex ? 'v' : 'k');
  }
  const size_t n = kinds.size(), size = controls.size();
  std::vector<OutlineAnchor> outline;
  for (size_t k = 0; k < n; ++k)
    outline.push_back({controls[3 * k], controls[(3 * k + size - 1) % size], controls[3 * k + 1], kinds[k]});
  return outline;
}

// Bends every anchor inside a piece and its handle ends off the straight line.
void Bend(mkh::Mesh& m, mkh::Axis axis, int line, int piece, double by) {
  mkh::Piece& p = m.PieceOf(axis, line, piece);
  for (size_t k = 0; k < p.points.size(); ++k) {
    mkh::PieceAnchor& a = p.points[k];
    const Pt shift{by * (k + 1) * 0.25, -by * 0.5};
    if (a.vertex != mkh::kNoVertex)
      m.vertices[a.vertex].at = m.vertices[a.vertex].at + shift;
    else
      a.at = a.at + shift;
    a.in = a.in + shift + Pt{0.125, 0.375};
    a.out = a.out + shift - Pt{0.25, 0.125};
  }
  p.out = p.out + Pt{0.5 * by, 0.25};
  p.in = p.in - Pt{0.25, 0.5 * by};
}

class MoveCornerTest : public PluginTest {
 protected:
  // A mesh whose border pieces each hold two vertices with a knot between
  // them, every one bent off the line: border[k] are the vertices of
  // BorderPieces()[k] in the piece's own order.
  mkh::Art* AddBorderedMesh(int a, int b) {
    mkh::Art* art = AddMesh(a, b);
    mkh::Mesh& m = art->mesh;
    border.clear();
    double by = 1;
    for (const BorderPiece& piece : BorderPieces(m)) {
      border.push_back(AddLineVertices(m, piece.axis, piece.line, piece.piece, 2));
      const mkh::SegRef middle{m.PieceOf(piece.axis, piece.line, piece.piece).segments[1], false};
      EXPECT_EQ(m.InsertKnots(middle, 0, 1), kMkNoErr);
      Bend(m, piece.axis, piece.line, piece.piece, by);
      by += 0.5;
    }
    EXPECT_EQ(m.Validate(), "");
    return art;
  }

  std::vector<std::vector<mkh::VertexId>> border;
};

struct MoveCase {
  int a, b;        // grid size
  int corner;      // 0 (0, 0), 1 (iSize, 0), 2 (iSize, jSize), 3 (0, jSize)
  int piece;       // index into BorderPieces: a piece touching the corner
  int vertex;      // which of its two vertices
};

class MoveCornerCaseTest : public MoveCornerTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MoveCornerCaseTest, CornerSlidesToTheVertexAndTheOutlineStays) {
  const MoveCase& c = GetParam();
  mkh::Art* art = AddBorderedMesh(c.a, c.b);
  mkh::Mesh& m = art->mesh;
  const int cornerI[4] = {0, m.iSize, m.iSize, 0}, cornerJ[4] = {0, 0, m.jSize, m.jSize};
  const mkh::VertexId corner = m.Node(cornerI[c.corner], cornerJ[c.corner]);
  const mkh::VertexId chosen = border[size_t(c.piece)][size_t(c.vertex)];
  const Pt target = m.vertices[chosen].at;
  m.Select(corner, true);
  m.Select(chosen, true);
  std::vector<OutlineAnchor> before = Outline(m);
  const size_t vertices = m.liveCount;
  // What each anchor is to become: the chosen vertex the corner, the old corner a plain vertex.
  for (OutlineAnchor& anchor : before) {
    if (anchor.kind == 'v' && anchor.at == target) anchor.kind = 'n';
    else if (anchor.kind == 'n' && anchor.at == m.vertices[corner].at) anchor.kind = 'v';
  }

  EXPECT_EQ(mkp::MoveCornerNode(), kMkNoErr);

  EXPECT_EQ(m.Validate(), "");
  EXPECT_PT_NEAR(m.vertices[corner].at, target, 1e-5);
  EXPECT_EQ(m.liveCount, vertices);
  const std::vector<OutlineAnchor> after = Outline(m);
  ASSERT_EQ(after.size(), before.size());
  // The loop starts at node (0, 0), which may have moved: line the two up.
  size_t shift = 0;
  while (shift < before.size() && mkh::Length(before[shift].at - after[0].at) > 1e-5) ++shift;
  ASSERT_LT(shift, before.size());
  for (size_t k = 0; k < after.size(); ++k) {
    const OutlineAnchor& want = before[(k + shift) % before.size()];
    EXPECT_PT_NEAR(after[k].at, want.at, 1e-4) << "anchor " << k;
    EXPECT_PT_NEAR(after[k].in, want.in, 1e-4) << "anchor " << k;
    EXPECT_PT_NEAR(after[k].out, want.out, 1e-4) << "anchor " << k;
    EXPECT_EQ(after[k].kind, want.kind) << "anchor " << k;
  }
  ExpectNoLiveHandles();
}

// Border pieces of a 2 x 2 mesh: 0, 1 along j = 0; 2, 3 up i = 2; 4, 5 back
// along j = 2; 6, 7 down i = 0. Of a 1 x 1 mesh: 0 bottom, 1 right, 2 top, 3 left.
INSTANTIATE_TEST_SUITE_P(
    Corners, MoveCornerCaseTest,
    ::testing::Values(MoveCase{2, 2, 0, 0, 0}, MoveCase{2, 2, 0, 0, 1},  // corner (0, 0), along j = 0
                      MoveCase{2, 2, 0, 7, 0}, MoveCase{2, 2, 0, 7, 1},  // corner (0, 0), along i = 0
                      MoveCase{2, 2, 1, 1, 1}, MoveCase{2, 2, 1, 2, 0},  // corner (2, 0)
                      MoveCase{2, 2, 2, 3, 1}, MoveCase{2, 2, 2, 4, 0},  // corner (2, 2)
                      MoveCase{2, 2, 3, 5, 0}, MoveCase{2, 2, 3, 6, 1},  // corner (0, 2)
                      MoveCase{1, 1, 0, 0, 1}, MoveCase{1, 1, 1, 1, 0},  // one cell: the far node is a corner
                      MoveCase{1, 1, 2, 1, 1}, MoveCase{1, 1, 3, 2, 0}));

// Each move leaves the old corner place a vertex next to the corner, so
// moving onto it again and again swings the corner between two places; the
// pieces take a vertex in and give it back every time.
TEST_F(MoveCornerTest, CornerSwingsBackAndForthManyTimes) {
  mkh::Art* art = AddMesh(2, 2);
  mkh::Mesh& m = art->mesh;
  const mkh::VertexId corner = m.Node(0, 0);
  const Pt home = m.vertices[corner].at;
  const Pt away = m.vertices[AddLineVertices(m, mkh::kAxisI, 0, 0, 1)[0]].at;
  m.Select(corner, true);
  for (int move = 0; move < 100; ++move) {
    mkh::VertexId next = mkh::kNoVertex;
    for (const mkh::Piece* piece : {&m.rows[0][0], &m.columns[0][0]})
      for (const mkh::PieceAnchor& p : piece->points)
        if (p.vertex != mkh::kNoVertex) next = p.vertex;
    ASSERT_NE(next, mkh::kNoVertex) << "move " << move;
    m.Select(next, true);

    ASSERT_EQ(mkp::MoveCornerNode(), kMkNoErr);

    ASSERT_EQ(m.Validate(), "") << "move " << move;
    ASSERT_PRED_FORMAT3(PtNear, m.vertices[corner].at, move % 2 ? home : away, 1e-4) << "move " << move;
  }
  EXPECT_EQ(m.liveCount, 10u);
  ExpectNoLiveHandles();
}

TEST_F(MoveCornerTest, ButtonMovesTheCornerWhateverTheModifiers) {
  mkh::Art* art = AddBorderedMesh(1, 1);
  mkh::Mesh& m = art->mesh;
  const mkh::VertexId chosen = border[0][0];
  const Pt target = m.vertices[chosen].at;
  m.Select(m.Node(0, 0), true);
  m.Select(chosen, true);

  mkp::RunDispatchEntry(147, 128, 64);

  EXPECT_PT_NEAR(m.vertices[m.Node(0, 0)].at, target, 1e-5);
  ExpectNoLiveHandles();
}

// Selections that do not name one corner and one vertex on its border lines.
struct RefusedCase {
  const char* name;
  std::vector<std::pair<int, int>> nodes;
  std::vector<std::pair<int, int>> vertices;  // (border piece, which vertex)
};

class RefusedMoveTest : public MoveCornerTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedMoveTest, NothingChanges) {
  mkh::Art* art = AddBorderedMesh(2, 2);
  mkh::Mesh& m = art->mesh;
  for (auto [i, j] : GetParam().nodes) m.Select(m.Node(i, j), true);
  for (auto [piece, k] : GetParam().vertices) m.Select(border[size_t(piece)][size_t(k)], true);
  const std::string before = mkh::DocumentToJson(doc);

  EXPECT_EQ(mkp::MoveCornerNode(), kMkNoErr);

  EXPECT_EQ(mkh::DocumentToJson(doc), before);
  ExpectNoLiveHandles();
}

INSTANTIATE_TEST_SUITE_P(
    Selections, RefusedMoveTest,
    ::testing::Values(RefusedCase{"CornerAlone", {{0, 0}}, {}},
                      RefusedCase{"VertexAlone", {}, {{0, 0}}},
                      RefusedCase{"InteriorNode", {{1, 1}}, {{0, 0}}},
                      RefusedCase{"BorderNodeNotACorner", {{1, 0}}, {{0, 1}}},
                      RefusedCase{"TwoNodes", {{0, 0}, {2, 0}}, {}},
                      RefusedCase{"TwoVertices", {}, {{0, 0}, {7, 1}}},
                      RefusedCase{"ThreePoints", {{0, 0}}, {{0, 0}, {7, 1}}},
                      RefusedCase{"VertexBeyondTheNextNode", {{0, 0}}, {{1, 0}}},
                      RefusedCase{"VertexOnAnotherSide", {{0, 0}}, {{3, 0}}}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

TEST_F(MoveCornerTest, TwoSelectedMeshesAreLeftAlone) {
  for (int k = 0; k < 2; ++k) {
    mkh::Art* art = AddBorderedMesh(1, 1);
    art->mesh->Select(art->mesh->Node(0, 0), true);
    art->mesh->Select(border[0][0], true);
  }
  const std::string before = mkh::DocumentToJson(doc);

  EXPECT_EQ(mkp::MoveCornerNode(), kMkNoErr);

  EXPECT_EQ(mkh::DocumentToJson(doc), before);
  ExpectNoLiveHandles();
}

}  // namespace
}  // namespace mktest
