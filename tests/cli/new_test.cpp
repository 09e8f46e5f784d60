// mkhost new: a mesh of R x C cells made into a new or an existing document.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "docfile.h"
#include "document.h"
#include "support/mkhost_runner.h"

namespace fs = std::filesystem;

namespace {

using mktest::Outcome;
using mktest::Slurp;

using New = mktest::MkhostTest;

// A failed load is recorded but does not stop the caller, which must check the document before
// indexing into it.
void Load(const std::string& path, mkh::Document* doc) {
  std::string error;
  EXPECT_TRUE(mkh::LoadDocument(path, doc, &error)) << error;
}

TEST_F(New, MakesAMeshAndAddsToAnExistingFile) {
  ASSERT_EQ(Mkhost("new --rows 2 --columns 3 --rect 10 20 40 40 --color corners -o " + P("a.json")).status, 0);
  // Names the same file again, so this mesh has to join the one already there.
  Outcome second = Mkhost("new --rows 1 --columns 1 --color cmyk:0,0,0,0.5 -o " + P("a.json"));
  ASSERT_EQ(second.status, 0) << second.err;
  mkh::Document doc;
  Load(P("a.json"), &doc);
  // Fatal, because the next lines index both children.
  ASSERT_EQ(doc.root.children.size(), 2u);
  // The newer mesh comes first in the list.
  const mkh::Art& top = *doc.root.children[0];
  const mkh::Art& first = *doc.root.children[1];
  EXPECT_EQ(top.name, "Mesh 2");
  EXPECT_EQ(first.name, "Mesh 1");
  // Only the newest is selected.
  EXPECT_TRUE(doc.IsSelected(top));
  EXPECT_FALSE(doc.IsSelected(first));
  const mkh::Mesh& m = first.mesh;
  // Columns run along i and rows along j.
  ASSERT_EQ(m.iSize, 3);
  ASSERT_EQ(m.jSize, 2);
  EXPECT_EQ(m.Validate(), "");
  EXPECT_EQ(m.vertices[m.Node(0, 0)].at, (mkh::Pt{10, 20}));
  EXPECT_EQ(m.vertices[m.Node(3, 2)].at, (mkh::Pt{40, 40}));
  // The width 10 to 40 over 3 columns and the height 20 to 40 over 2 rows both give cells of 10,
  // so node (1, 1) is at (10 + 10, 20 + 10).
  EXPECT_EQ(m.vertices[m.Node(1, 1)].at, (mkh::Pt{20, 30}));
  // The handle reaches a third of the way along the 10 unit cell to the right.
  EXPECT_EQ(m.rows[1][1].out, (mkh::Pt{20 + 10.0 / 3, 30}));
  EXPECT_EQ(m.vertices[m.Node(3, 0)].color.c[1], 1.0f);  // yellow
  EXPECT_EQ(m.vertices[m.Node(3, 0)].color.c[2], 0.0f);
  // Without a rectangle: 10 units a cell from the origin.
  EXPECT_EQ(top.mesh->vertices[top.mesh->Node(1, 1)].at, (mkh::Pt{10, 10}));
  EXPECT_EQ(top.mesh->vertices[top.mesh->Node(1, 1)].color.kind, kMkFourColor);
}

TEST_F(New, RefusesBadInputAndWritesNothing) {
  std::ofstream(P("bad.json")) << "{";
  const struct {
    std::string args;
    // 2 is for arguments that cannot be read or are missing, 1 for well-formed ones that cannot be
    // carried out: no rows, a rectangle of no width, or an existing file that does not parse.
    int status;
  } cases[] = {
      {"new --rows 2 -o " + P("x.json"), 2},
      {"new --rows 2 --columns 2", 2},
      {"new --rows 2 --columns two -o " + P("x.json"), 2},
      {"new --rows 2 --columns 2 --rect 0 0 1 -o " + P("x.json"), 2},
      {"new --rows 2 --columns 2 --color purple -o " + P("x.json"), 2},
      {"new --rows 2 --columns 2 --color rgb:1,2,0 -o " + P("x.json"), 2},
      {"new --rows 0 --columns 2 -o " + P("x.json"), 1},
      {"new --rows 2 --columns 2 --rect 0 0 0 5 -o " + P("x.json"), 1},
      {"new --rows 2 --columns 2 -o " + P("bad.json"), 1},
  };
  for (const auto& c : cases) {
    Outcome r = Mkhost(c.args);
    EXPECT_EQ(r.status, c.status) << "mkhost " << c.args << "\n" << r.err;
    EXPECT_FALSE(r.err.empty()) << c.args;
  }
  EXPECT_FALSE(fs::exists(P("x.json")));
  // The unreadable file must be left as it was, not replaced by a new document.
  EXPECT_EQ(Slurp(P("bad.json")), "{");
}

}  // namespace
