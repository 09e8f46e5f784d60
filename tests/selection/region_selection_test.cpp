// The three region selections on a mesh with non-node vertices on its lines.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "named_mesh.h"
#include "palette/dispatch.h"
#include "ops/selection/select_region_perimeter.h"
#include "ops/selection/select_region_vertices.h"
#include "ops/selection/select_rows_columns.h"

namespace {

using RegionMeshTest = mktest::NamedMeshTest;

using mktest::Names;

// One row of the table below. The operation is held as a closure because the three take different
// arguments. The text in what labels the case in messages and, with its spaces replaced, in the
// test's name.
struct RegionCase {
  const char* what;
  std::function<MkErr()> run;
  Names before;  // {"*"}: the whole mesh
  Names after;   // {"*"}: the whole mesh
};

// GoogleTest finds this by argument-dependent lookup and prints a failing case as its text;
// without it the case would be shown as raw bytes.
std::ostream& operator<<(std::ostream& out, const RegionCase& c) { return out << c.what; }

// A marker, not a vertex name: the fixture has no "*", and names.at would throw on it, so the test
// body handles it apart. These sets must stay above kCases, which copies them while the file's
// globals are initialized in order of definition.
const Names kWhole = {"*"};
// The ten nodes on the outer lines plus "d" and "e". Nodes "11" and "21" and the vertices "a", "b"
// and "c" lie inside.
const Names kBorder = {"00", "10", "20", "30", "31", "32", "22", "12", "02", "01", "d", "e"};
const Names kRow1 = {"01", "11", "21", "c", "31"};
const Names kColumn1 = {"10", "a", "b", "11", "12"};

// Takes its first set by value, so the constants passed in stay unchanged. A name in both sets is
// kept once, as "11" is for row 1 and column 1.
Names Union(Names a, const Names& b) {
  a.insert(b.begin(), b.end());
  return a;
}

// The arguments are captured by copy because the closure runs after this function has returned.
std::function<MkErr()> Vertices(int32_t nodesOnly) { return [=] { return mkp::SelectRegionVertices(nodesOnly); }; }
std::function<MkErr()> Perimeter(int32_t alongI, int32_t alongJ) {
  return [=] { return mkp::SelectRegionPerimeter(alongI, alongJ, 0); };
}
std::function<MkErr()> RowsColumns(int32_t alongI, int32_t alongJ, int32_t nodesOnly = 0) {
  return [=] { return mkp::SelectRowsColumns(alongI, alongJ, nodesOnly); };
}

// The box is the range of grid lines the selection reaches. "d" lies on row 2 between columns 0
// and 1, "e" on column 3 between rows 1 and 2, so together they span columns 0 to 3 and rows 1 to
// 2, which leaves out row 0, "a" and "b". That box is one cell high, so its perimeter holds the
// same eleven vertices as the full region.
const RegionCase kCases[] = {
    // Region vertices: every vertex on a grid line inside the spanned box.
    {"vertices of one node", Vertices(0), {"11"}, {"11"}},
    {"vertices of a column vertex", Vertices(0), {"a"}, {"10", "a", "b", "11"}},
    {"vertices of a row vertex", Vertices(0), {"c"}, {"21", "c", "31"}},
    {"vertices of two corners", Vertices(0), {"00", "21"}, {"00", "10", "20", "01", "11", "21", "a", "b"}},
    {"vertices of two vertices", Vertices(0), {"d", "e"},
     {"01", "11", "21", "31", "02", "12", "22", "32", "c", "d", "e"}},
    {"vertices of the whole mesh", Vertices(0), kWhole, kWhole},
    {"vertices of nothing", Vertices(0), {}, {}},
    {"nodes only ignore a vertex", Vertices(1), {"a"}, {}},
    {"nodes only select nodes", Vertices(1), {"00", "21", "a"}, {"00", "10", "20", "01", "11", "21"}},
    // Perimeter: the border lines of the box.
    {"perimeter of two corners", Perimeter(1, 1), {"00", "32"}, kBorder},
    {"perimeter rows only", Perimeter(1, 0), {"00", "32"}, {"00", "10", "20", "30", "02", "12", "22", "32", "d"}},
    {"perimeter columns only", Perimeter(0, 1), {"00", "32"}, {"00", "01", "02", "30", "31", "32", "e"}},
    {"perimeter one column wide", Perimeter(1, 1), {"a"}, {"10", "a", "b", "11"}},
    {"perimeter of one node", Perimeter(1, 1), {"11"}, {"11"}},
    {"perimeter of two vertices", Perimeter(1, 1), {"d", "e"},
     {"01", "02", "31", "32", "e", "11", "21", "c", "d", "12", "22"}},
    {"perimeter of the whole mesh", Perimeter(1, 1), kWhole, kBorder},
    {"perimeter of nothing", Perimeter(1, 1), {}, {}},
    // Rows and columns: whole lines through the selected points.
    {"row and column of a node", RowsColumns(1, 1), {"11"}, Union(kRow1, kColumn1)},
    {"rows of a column vertex", RowsColumns(1, 0), {"a"}, {}},
    {"columns of a column vertex", RowsColumns(0, 1), {"a"}, kColumn1},
    {"rows of a row vertex", RowsColumns(1, 0), {"c"}, kRow1},
    {"columns of a row vertex", RowsColumns(0, 1), {"c"}, {}},
    {"lines of a node and a vertex", RowsColumns(1, 1), {"11", "d"},
     Union(Union(kRow1, kColumn1), {"02", "d", "12", "22", "32"})},
    {"lines of nodes only", RowsColumns(1, 1, 1), {"11", "c"}, {"01", "11", "21", "31", "10", "12"}},
    {"lines of the whole mesh", RowsColumns(1, 1), kWhole, kWhole},
    {"lines of nothing", RowsColumns(1, 1), {}, {}},
};

class RegionSelectionTest : public mktest::NamedMeshTest, public ::testing::WithParamInterface<RegionCase> {
 protected:
  Names Expand(const Names& names) const { return names == kWhole ? All(ids) : names; }
};

TEST_P(RegionSelectionTest, SelectsExactlyTheRegion) {
  const RegionCase& c = GetParam();
  if (c.before == kWhole)
    doc.SetSelected(*art, true);
  else
    Select(c.before);
  EXPECT_EQ(c.run(), kMkNoErr);
  ExpectNoLiveHandles();
  EXPECT_EQ(Selected(), Expand(c.after));
  // The mesh keeps this count beside the flags of its vertices; checking both catches one that
  // changed without the other.
  EXPECT_EQ(art->mesh->selectedCount, Expand(c.after).size());
  // The art has to count as selected exactly when some point of it is, so a case that ends empty
  // must also leave the art unselected.
  EXPECT_EQ(doc.IsSelected(*art), !c.after.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, RegionSelectionTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<RegionCase>& info) {
                           // GoogleTest wants unique names made of letters, digits and
                           // underscores. "rows of a row vertex" becomes rows_of_a_row_vertex; two
                           // texts that differ just in punctuation would collide.
                           std::string name = info.param.what;
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

// Each selected mesh is grown on its own region; an unselected mesh is left alone.
TEST_F(RegionMeshTest, EachSelectedMeshGetsItsOwnRegion) {
  mkh::Art* second = AddMesh(3, 2);
  std::map<std::string, mkh::VertexId> secondIds;
  // Vertex ids belong to one mesh, so the second mesh gets a map of its own.
  Name(second, secondIds);
  mkh::Art* idle = AddMesh(2, 2);
  Select({"a"});
  Select(second, secondIds, {"c"});
  EXPECT_EQ(mkp::SelectRegionVertices(0), kMkNoErr);
  ExpectNoLiveHandles();
  // One box over both selections would span columns 1 to 3 and rows 0 to 1 and bring in node "20",
  // which neither result holds.
  EXPECT_EQ(Selected(), (Names{"10", "a", "b", "11"}));
  EXPECT_EQ(Selected(second, secondIds), (Names{"21", "c", "31"}));
  EXPECT_EQ(idle->mesh->selectedCount, 0u);
}

TEST_F(RegionMeshTest, TheFixtureNamesEveryVertex) {
  // 4 x 3 nodes and five line vertices make 17. Selected() looks at named vertices, so one without
  // a name could be selected without showing there.
  EXPECT_EQ(All(ids).size(), art->mesh->liveCount);
  EXPECT_EQ(art->mesh->Validate(), "");
}

// The three buttons reach their operations with the variants of their modifiers.
TEST_F(RegionMeshTest, TheButtonsRunTheRegionSelections) {
  struct Click {
    int32_t key;
    uint32_t alt, ctrl;
    Names before, after;
  };
  // For 156 and 157, alt keeps the rows and ctrl the columns; 157 with neither takes both. "c"
  // lies on row 1 but on no column, so ctrl leaves nothing selected. For 155 the non-node "a"
  // still counts with both modifiers down.
  const Click clicks[] = {
      {155, 0x80, 0x40, {"a"}, {"10", "a", "b", "11"}},
      {156, 0x80, 0, {"00", "32"}, {"00", "10", "20", "30", "02", "12", "22", "32", "d"}},
      {156, 0, 0x40, {"00", "32"}, {"00", "01", "02", "30", "31", "32", "e"}},
      {157, 0, 0, {"11"}, Union(kRow1, kColumn1)},
      {157, 0x80, 0, {"c"}, kRow1},
      {157, 0, 0x40, {"c"}, {}},
  };
  for (const Click& click : clicks) {
    SCOPED_TRACE("button " + std::to_string(click.key) + " alt " + std::to_string(click.alt) + " ctrl " +
                 std::to_string(click.ctrl));
    // Select only adds to the selection, so the result of the previous click has to be cleared
    // first.
    art->mesh->SelectAll(false);
    Select(click.before);
    mkp::RunDispatchEntry(click.key, click.alt, click.ctrl);
    ExpectNoLiveHandles();
    EXPECT_EQ(Selected(), click.after);
  }
}

}  // namespace
