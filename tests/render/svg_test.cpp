// SVG export and import: round trips, Inkscape's notations, plain shapes, and
// bad input that must be refused or skipped, never crash.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <set>
#include <sstream>

#include <sys/wait.h>

#include "support/mkhost_runner.h"
#include "fixtures.h"
#include "io/render.h"
#include "io/svg_export.h"
#include "io/svg_import.h"
#include "support/testing.h"

namespace {

using namespace mkrender;
using mkh::Pt;

// Resolves the view with default options and returns the SVG text. The three out pointers go
// together: only view is tested, so a caller that passes view must pass w and h as well. A failed
// resolve is reported with EXPECT because ASSERT works only in functions returning void.
std::string Export(const mkh::Document& doc, mkh::View* view = nullptr, int* w = nullptr, int* h = nullptr) {
  mkh::View v;
  int width, height;
  std::string error;
  EXPECT_TRUE(mkh::ResolveView(doc, {}, &v, &width, &height, &error)) << error;
  if (view) *view = v, *w = width, *h = height;
  return mkh::DocumentToSvg(doc, v, width, height);
}

// Collects the meshes at any depth: a mesh inside an imported layer group is found too, which the
// Inkscape and clip tests below rely on. The pointers point into doc, so the document must outlive
// the result.
std::vector<mkh::Art*> Meshes(mkh::Document& doc) {
  std::vector<mkh::Art*> out;
  for (mkh::Art* a : doc.All())
    if (a->type == mkh::kMesh) out.push_back(a);
  return out;
}

// Colours on whole 1/255 steps, so that #rrggbb carries them exactly.
MkColor Bytes(int i, int j) {
  // The formulas stay within 0 to 255 for i up to 7 and j up to 4. Node (3, 2) gets 130, 100 and
  // 85. A larger grid would leave that range and no longer survive a trip through two hex digits
  // per channel.
  return mkh::RgbColor(float(40 + 30 * i) / 255, float(200 - 50 * j) / 255, float(17 * (i + j)) / 255);
}

// Exports a bent mesh without knots or extra vertices, so each cell maps to one patch and the grid
// must come back with the same size. That lets nodes and handles be compared index by index,
// unlike in the next test.
TEST(SvgRoundTrip, PlainMeshKeepsNodesHandlesAndColours) {
  mkh::Document doc;
  mkh::Mesh& mesh = doc.Append(nullptr, mkh::kMesh)->mesh;
  BentMesh(&mesh, 3, 2, Bytes);
  Imported back = Import(Export(doc));
  ASSERT_TRUE(back.ok) << back.error;
  EXPECT_EQ(back.warnings.size(), 0u) << back.Warnings();
  std::vector<mkh::Art*> meshes = Meshes(*back.doc);
  ASSERT_EQ(meshes.size(), 1u);
  const mkh::Mesh& got = meshes[0]->mesh;
  // The sizes are asserted, not merely expected, because the loops below index the imported mesh
  // with the original's bounds.
  ASSERT_EQ(got.iSize, 3);
  ASSERT_EQ(got.jSize, 2);
  // Both bounds are inclusive: 3 by 2 cells have 4 by 3 nodes, 12 in all.
  for (int j = 0; j <= 2; ++j)
    for (int i = 0; i <= 3; ++i) {
      const mkh::Vertex &a = mesh.vertices[mesh.Node(i, j)], &b = got.vertices[got.Node(i, j)];
      EXPECT_PT_NEAR(b.at, a.at, 1e-6) << "node " << i << "," << j;
      // Both colours are converted to RGB first, so the comparison does not depend on the form in
      // which either mesh stores them.
      mkh::Rgb ca = mkh::ToRgb(a.color), cb = mkh::ToRgb(b.color);
      EXPECT_NEAR(cb.r, ca.r, 1e-6);
      EXPECT_NEAR(cb.g, ca.g, 1e-6);
      EXPECT_NEAR(cb.b, ca.b, 1e-6);
    }
  // Rows run along i: there are three of them, one for each j from 0 to 2, each with three pieces
  // between neighbouring nodes. Hence j is inclusive here and i is not. The columns below swap the
  // roles, four columns of two pieces.
  for (int j = 0; j <= 2; ++j)
    for (int i = 0; i < 3; ++i) {
      EXPECT_PT_NEAR(got.rows[j][i].out, mesh.rows[j][i].out, 1e-6);
      EXPECT_PT_NEAR(got.rows[j][i].in, mesh.rows[j][i].in, 1e-6);
    }
  for (int i = 0; i <= 3; ++i)
    for (int j = 0; j < 2; ++j) {
      EXPECT_PT_NEAR(got.columns[i][j].out, mesh.columns[i][j].out, 1e-6);
      EXPECT_PT_NEAR(got.columns[i][j].in, mesh.columns[i][j].in, 1e-6);
    }
}

// An SVG mesh patch has only four corners and four sides, so a knot or vertex inside a cell has to
// become a grid line of its own. The imported grid is therefore finer than the source and cannot
// be compared node by node; the two renderings are compared instead.
TEST(SvgRoundTrip, KnotsAndVerticesSplitIntoPatchesThatDrawTheSame) {
  mkh::Document doc;
  mkh::Mesh& mesh = doc.Append(nullptr, mkh::kMesh)->mesh;
  BentMesh(&mesh, 4, 3, Ramp);
  AddKnotsAndVertex(&mesh);
  mkh::View view;
  int w, h;
  // The view and size chosen for the export are kept, so that both pictures below are drawn in the
  // same frame and pixel dimensions.
  std::string svg = Export(doc, &view, &w, &h);
  EXPECT_EQ(svg.find("<script"), std::string::npos);
  Imported back = Import(svg);
  ASSERT_TRUE(back.ok) << back.error;
  std::vector<mkh::Art*> meshes = Meshes(*back.doc);
  ASSERT_EQ(meshes.size(), 1u);
  // A knot or vertex halves its piece's parameter: cell columns 1 and 2 and
  // cell rows 0 and 1 are cut in two.
  EXPECT_EQ(meshes[0]->mesh->iSize, 6);
  // Three cell rows with two of them halved give 3 + 2 = 5. In the same way the four columns above
  // give 4 + 2 = 6.
  EXPECT_EQ(meshes[0]->mesh->jSize, 5);
  cairo_surface_t* a = mkh::RenderDocument(doc, view, w, h);
  cairo_surface_t* b = mkh::RenderDocument(*back.doc, view, w, h);
  // The tolerance is looser than for an unsplit mesh because the same surface is now drawn from
  // other patches. The surfaces are freed after the check, which is why it must not return early.
  EXPECT_LE(MeanDifference(a, b), 0.5);
  cairo_surface_destroy(a);
  cairo_surface_destroy(b);
}

// One 1 x 1 mesh gradient in several notations; the patch's corners are
// (0, 0) (10, 0) (10, 10) (0, 10) on the page before any transform.
struct NotationCase {
  const char* name;
  // Both strings are pasted into the opening tags as they stand, and stops holds the attributes of
  // one stop each, in path order. Their values use single quotes, as the text around them does.
  std::string gradientAttributes, shapeAttributes;
  std::vector<std::string> stops;
  Pt lowerLeft, upperRight;  // document positions of nodes (0, 0) and (1, 1)
  // This is the colour of the fourth stop. Stops go round the patch from SVG's upper left corner
  // to upper right, lower right and lower left, and a stop colours the corner where its side
  // starts.
  mkh::Rgb lowerLeftColour;
};

// The shape is always a rect filled by the gradient. Its attributes have to make it cover the
// whole patch, or the import would wrap the mesh in a clip group.
std::string OneMesh(const NotationCase& c) {
  std::string s = "<svg xmlns='http://www.w3.org/2000/svg'><defs><meshgradient id='g' " + c.gradientAttributes +
                  "><meshrow><meshpatch>";
  for (const std::string& stop : c.stops) s += "<stop " + stop + "/>";
  return s + "</meshpatch></meshrow></meshgradient></defs><rect id='shape' " + c.shapeAttributes +
         " style='fill:url(#g)'/></svg>";
}

// Document y is SVG's y negated, so node (0, 0) is the patch's lower left corner on the page. The
// plain 10 x 10 patch has that corner at SVG (0, 10), which becomes (0, -10), and its upper right
// corner at (10, 0).
TEST(SvgImport, ReadsInkscapeMeshNotations) {
  const std::string user = "gradientUnits='userSpaceOnUse' x='0' y='0'";
  const std::string rect = "x='0' y='0' width='10' height='10'";
  // Transforms apply before the flip. For translate(5,2) scale(2), SVG (0, 10) scales to (0, 20),
  // moves to (5, 22) and ends as (5, -22). With objectBoundingBox the unit patch is stretched over
  // the shape: (0, 1) becomes (100, 50 + 40), so (100, -90). The shape's own matrix moves (0, 10)
  // to (-3, 14), so (-3, -14).
  const NotationCase cases[] = {
      {"relative c, colours in style", user, rect,
       {"path='c 3,0 7,0 10,0' style='stop-color:#ff0000;stop-opacity:1'",
        "path='c 0,3 0,7 0,10' style='stop-color:#00ff00'", "path='c -3,0 -7,0 -10,0' style='stop-color:#0000ff'",
        "path='c 0,-3 0,-7 0,-10' style='stop-color:#808080'"},
       {0, -10}, {10, 0}, {128 / 255.0, 128 / 255.0, 128 / 255.0}},
      {"absolute C, rgb() in attributes", user, rect,
       {"path='C 3,0 7,0 10,0' stop-color='rgb(255,0,0)'", "path='C 10,3 10,7 10,10' stop-color='rgb(0, 255, 0)'",
        "path='C 7,10 3,10 0,10' stop-color='rgb(0%,0%,100%)'", "path='C 0,7 0,3 0,0' stop-color='rgb(10,20,30)'"},
       {0, -10}, {10, 0}, {10 / 255.0, 20 / 255.0, 30 / 255.0}},
      {"l and L, short hex", user, rect,
       {"path='l 10,0' style='stop-color:#f00'", "path='L 10,10' style='stop-color:#0f0'",
        "path='l -10,0' style='stop-color:#00f'", "path='L 0,0' style='stop-color:#fff'"},
       {0, -10}, {10, 0}, {1, 1, 1}},
      // The shape covers the moved mesh, so nothing of it is clipped.
      {"gradientTransform", user + " gradientTransform='translate(5,2) scale(2)'",
       "x='5' y='2' width='20' height='20'",
       {"path='l 10,0' style='stop-color:#f00'", "path='l 0,10' style='stop-color:#0f0'",
        "path='l -10,0' style='stop-color:#00f'", "path='l 0,-10' style='stop-color:#000'"},
       {5, -22}, {25, -2}, {0, 0, 0}},
      {"objectBoundingBox", "x='0' y='0'", "x='100' y='50' width='20' height='40'",
       {"path='l 1,0' style='stop-color:#f00'", "path='l 0,1' style='stop-color:#0f0'",
        "path='l -1,0' style='stop-color:#00f'", "path='l 0,-1' style='stop-color:#000'"},
       {100, -90}, {120, -50}, {0, 0, 0}},
      {"shape transform", user, rect + " transform='matrix(1,0,0,1,-3,4)'",
       {"path='l 10,0' style='stop-color:#f00'", "path='l 0,10' style='stop-color:#0f0'",
        "path='l -10,0' style='stop-color:#00f'", "path='l 0,-10' style='stop-color:#000'"},
       {-3, -14}, {7, -4}, {0, 0, 0}},
  };
  for (const NotationCase& c : cases) {
    Imported r = Import(OneMesh(c));
    ASSERT_TRUE(r.ok) << c.name << ": " << r.error;
    EXPECT_EQ(r.warnings.size(), 0u) << c.name << ": " << r.Warnings();
    std::vector<mkh::Art*> meshes = Meshes(*r.doc);
    ASSERT_EQ(meshes.size(), 1u) << c.name;
    const mkh::Mesh& m = meshes[0]->mesh;
    // A wrong size must stop the test here, since node (1, 1) is read next.
    ASSERT_EQ(m.iSize, 1);
    ASSERT_EQ(m.jSize, 1);
    EXPECT_PT_NEAR(m.vertices[m.Node(0, 0)].at, c.lowerLeft, 1e-9) << c.name;
    EXPECT_PT_NEAR(m.vertices[m.Node(1, 1)].at, c.upperRight, 1e-9) << c.name;
    mkh::Rgb got = mkh::ToRgb(m.vertices[m.Node(0, 0)].color);
    EXPECT_NEAR(got.r, c.lowerLeftColour.r, 1e-6) << c.name;
    EXPECT_NEAR(got.g, c.lowerLeftColour.g, 1e-6) << c.name;
    EXPECT_NEAR(got.b, c.lowerLeftColour.b, 1e-6) << c.name;
    // The upper-left corner is the first stop's colour: red in every case.
    mkh::Rgb first = mkh::ToRgb(m.vertices[m.Node(0, 1)].color);
    EXPECT_NEAR(first.r, 1, 1e-6) << c.name;
    EXPECT_NEAR(first.g, 0, 1e-6) << c.name;
  }
}

// A 2 x 2 mesh the way Inkscape writes it: ids, its namespaces, a layer with
// a transform, shared sides left out, colours only on new corners.
const char kInkscapeTwoByTwo[] = R"svg(<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" xmlns:inkscape="http://www.inkscape.org/namespaces/inkscape"
     xmlns:sodipodi="http://sodipodi.sourceforge.net/DTD/sodipodi-0.dtd" width="100" height="100" viewBox="0 0 100 100">
  <sodipodi:namedview id="base" pagecolor="#ffffff"/>
  <defs id="defs2">
    <meshgradient inkscape:collect="always" id="meshgradient1" gradientUnits="userSpaceOnUse" x="0" y="0">
      <meshrow id="meshrow1">
        <meshpatch id="meshpatch1">
          <stop path="c 3,0 7,0 10,0" style="stop-color:#000000;stop-opacity:1" id="stop1"/>
          <stop path="c 0,3 0,7 0,10" style="stop-color:#100000;stop-opacity:1" id="stop2"/>
          <stop path="c -3,0 -7,0 -10,0" style="stop-color:#200000;stop-opacity:1" id="stop3"/>
          <stop path="c 0,-3 0,-7 0,-10" style="stop-color:#300000;stop-opacity:1" id="stop4"/>
        </meshpatch>
        <meshpatch id="meshpatch2">
          <stop path="c 3,0 7,0 10,0" id="stop5"/>
          <stop path="c 0,3 0,7 0,10" style="stop-color:#400000;stop-opacity:1" id="stop6"/>
          <stop path="c -3,0 -7,0 -10,0" style="stop-color:#500000;stop-opacity:1" id="stop7"/>
        </meshpatch>
      </meshrow>
      <meshrow id="meshrow2">
        <meshpatch id="meshpatch3">
          <stop path="c 0,3 0,7 0,10" id="stop8"/>
          <stop path="c -3,0 -7,0 -10,0" style="stop-color:#600000;stop-opacity:1" id="stop9"/>
          <stop path="c 0,-3 0,-7 0,-10" style="stop-color:#700000;stop-opacity:1" id="stop10"/>
        </meshpatch>
        <meshpatch id="meshpatch4">
          <stop path="c 0,3 0,7 0,10" id="stop11"/>
          <stop path="c -3,0 -7,0 -10,0" style="stop-color:#800000;stop-opacity:1" id="stop12"/>
        </meshpatch>
      </meshrow>
    </meshgradient>
  </defs>
  <g inkscape:label="Layer 1" inkscape:groupmode="layer" id="layer1" transform="translate(10,20)">
    <path id="rect1" style="fill:url(#meshgradient1);stroke:none" d="M 0,0 H 20 V 20 H 0 Z"/>
  </g>
</svg>)svg";

// Later patches leave out the side they share with a patch to the left or above, so patch 2 has
// three stops, patch 3 starts with its right side and patch 4 has two stops. A stop without a
// colour starts at a corner an earlier patch has already coloured; the importer must take the
// colour from there.
TEST(SvgImport, ReadsAnInkscapeMeshWithSharedSides) {
  Imported r = Import(kInkscapeTwoByTwo);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.warnings.size(), 0u) << r.Warnings();
  std::vector<mkh::Art*> meshes = Meshes(*r.doc);
  ASSERT_EQ(meshes.size(), 1u);
  const mkh::Mesh& m = meshes[0]->mesh;
  ASSERT_EQ(m.iSize, 2);
  ASSERT_EQ(m.jSize, 2);
  EXPECT_EQ(meshes[0]->name, "rect1");
  // SVG corner (r, c) is node (c, 2 - r), at (10 + 10 c, -(20 + 10 r)).
  const struct {
    // The red values rise in the order the file first colours the corners, so a stop given to the
    // wrong corner shows up as another value. Stop 6, for example, starts at SVG corner (0, 2) and
    // carries 0x40.
    int r, c, red;
  } corners[] = {{0, 0, 0x00}, {0, 1, 0x10}, {1, 1, 0x20}, {1, 0, 0x30}, {0, 2, 0x40},
                 {1, 2, 0x50}, {2, 1, 0x60}, {2, 0, 0x70}, {2, 2, 0x80}};
  for (const auto& k : corners) {
    const mkh::Vertex& v = m.vertices[m.Node(k.c, 2 - k.r)];
    // The layer's translate(10,20) accounts for the offsets. SVG corner (1, 2) lies at (30, 40 -
    // 10) on the page, so node (2, 1) must be at (30, -30).
    EXPECT_PT_NEAR(v.at, (Pt{10.0 + 10 * k.c, -(20.0 + 10 * k.r)}), 1e-9) << k.r << "," << k.c;
    EXPECT_NEAR(mkh::ToRgb(v.color).r, k.red / 255.0, 1e-6) << k.r << "," << k.c;
  }
  EXPECT_EQ(m.Validate(), "");
}

// Broken mesh gradients: the mesh is skipped with a warning that names it.
TEST(SvgImport, SkipsTruncatedMeshGradientsWithAWarning) {
  // The path fills itself with the broken gradient, because a gradient that no shape uses would
  // give the importer no mesh to build. The id 'bad' is what the warnings are searched for.
  auto mesh = [](const std::string& rows) {
    return "<svg xmlns='http://www.w3.org/2000/svg'><meshgradient id='bad' gradientUnits='userSpaceOnUse'>" + rows +
           "</meshgradient><path d='M0,0 H10 V10 Z' fill='url(#bad)'/></svg>";
  };
  // Three good sides, so that each case breaks one thing only. They complete a patch that shares
  // one side with a neighbour, as in the case of uneven rows, but leave a first patch one stop
  // short.
  const std::string full =
      "<stop path='l 10,0' stop-color='red'/><stop path='l 0,10' stop-color='red'/><stop path='l -10,0' "
      "stop-color='red'/>";
  const struct {
    const char* name;
    std::string svg;
    const char* says;
  } cases[] = {
      {"fourth stop of the first patch has no path",
       mesh("<meshrow><meshpatch>" + full + "<stop stop-color='red'/></meshpatch></meshrow>"), "has no path"},
      {"a stop missing", mesh("<meshrow><meshpatch>" + full + "</meshpatch></meshrow>"), "has 3 stops, needs 4"},
      {"rows of uneven length",
       mesh("<meshrow><meshpatch>" + full + "<stop path='l 0,-10'/></meshpatch><meshpatch>" + full +
            "</meshpatch></meshrow><meshrow><meshpatch>" + full + "</meshpatch></meshrow>"),
       "row 2 has 1 patches, row 1 has 2"},
      {"a side that is not one curve",
       mesh("<meshrow><meshpatch>" + full + "<stop path='q 1,1 0,-10'/></meshpatch></meshrow>"), "is not one c"},
      {"a side with numbers missing",
       mesh("<meshrow><meshpatch><stop path='c 1,2 3'/>" + full + "</meshpatch></meshrow>"), "is not one c"},
      {"no rows", mesh(""), "has no patches"},
  };
  for (const auto& c : cases) {
    Imported r = Import(c.svg);
    // A broken gradient costs only its mesh: the import as a whole still succeeds.
    ASSERT_TRUE(r.ok) << c.name << ": " << r.error;
    EXPECT_EQ(Meshes(*r.doc).size(), 0u) << c.name;
    // The warnings are searched as one text and not counted, so a case may give more than one.
    std::string all = r.Warnings();
    EXPECT_NE(all.find("'bad'"), std::string::npos) << c.name << ": " << all;
    EXPECT_NE(all.find(c.says), std::string::npos) << c.name << ": " << all;
  }
}

// Unlike a broken gradient, these inputs fail the whole import: a path closed by the wrong tag,
// empty text, and well-formed XML with another root element.
TEST(SvgImport, RefusesTextThatIsNotAnSvg) {
  const struct {
    const char* svg;
    const char* says;
  } cases[] = {
      {"<svg xmlns='http://www.w3.org/2000/svg'><path d='M0,0 L1,1'></svg>", "not well-formed"},
      {"", "not well-formed"},
      {"<html/>", "not svg"},
  };
  for (const auto& c : cases) {
    Imported r = Import(c.svg);
    EXPECT_FALSE(r.ok) << c.svg;
    EXPECT_NE(r.error.find(c.says), std::string::npos) << r.error;
    // A refused import must leave nothing behind in the document, not even the shapes read before
    // the error.
    EXPECT_EQ(r.doc->root.children.size(), 0u);
  }
}

// The group's fill, stroke and width are inherited by its shapes, and the arc overrides the fill
// with none. The text element cannot be imported and accounts for the one warning.
TEST(SvgImport, ReadsPlainShapes) {
  Imported r = Import(
      "<svg xmlns='http://www.w3.org/2000/svg'>"
      "<g fill='#0000ff' stroke='black' stroke-width='2'>"
      "<circle id='c' cx='10' cy='10' r='5'/>"
      "<path id='ring' fill-rule='evenodd' d='M0,0 h20 v20 h-20 z m5,5 v10 h10 v-10 z'/>"
      "<path id='arc' fill='none' stroke-linecap='round' d='M0,30 a10,10 0 0 1 20,0'/>"
      "</g><text>words</text></svg>");
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_EQ(r.warnings.size(), 1u) << r.Warnings();
  EXPECT_NE(r.warnings[0].find("text"), std::string::npos);
  ASSERT_EQ(r.doc->root.children.size(), 1u);
  const mkh::Art* g = r.doc->root.children[0];
  ASSERT_EQ(g->type, mkh::kGroup);
  ASSERT_EQ(g->children.size(), 3u);
  // Front first: the arc was written last.
  const mkh::Art &arc = *g->children[0], &ring = *g->children[1], &circle = *g->children[2];
  ASSERT_EQ(circle.type, mkh::kPath);
  EXPECT_TRUE(circle.path.closed);
  ASSERT_EQ(circle.path.anchors.size(), 4u);
  for (const mkh::PathAnchor& a : circle.path.anchors) {
    // SVG's centre (10, 10) is (10, -10) in the document, and each anchor must lie on the circle
    // of radius 5 around it.
    EXPECT_NEAR(mkh::Length(a.at - Pt{10, -10}), 5, 1e-9);
    EXPECT_FALSE(a.corner);
  }
  EXPECT_TRUE(circle.style.fillPaint);
  EXPECT_NEAR(mkh::ToRgb(circle.style.fill).b, 1, 1e-6);
  EXPECT_NEAR(circle.style.width, 2, 1e-9);
  // The path has two subpaths, so it becomes a compound path. After z the current point is back at
  // the start (0, 0), so the relative m5,5 begins the hole at (5, 5).
  ASSERT_EQ(ring.type, mkh::kCompound);
  EXPECT_EQ(ring.children.size(), 2u);
  ASSERT_EQ(arc.type, mkh::kPath);
  EXPECT_FALSE(arc.style.fillPaint);
  EXPECT_EQ(arc.style.cap, 1);
  EXPECT_FALSE(arc.path.closed);
  // The arc's end is relative: (0, 30) plus (20, 0) is SVG (20, 30), which flips to (20, -30).
  EXPECT_PT_NEAR(arc.path.anchors.back().at, (Pt{20, -30}), 1e-9);
}

// Truncated and mangled exports: read or refused, never a crash (run under
// the sanitizers as well).
TEST(SvgImport, SurvivesTruncationsAndMangledBytes) {
  // The export holds a mesh with knots and a curved open path, so the damage below can hit
  // gradient data as well as ordinary path data.
  mkh::Document doc;
  mkh::Mesh& mesh = doc.Append(nullptr, mkh::kMesh)->mesh;
  BentMesh(&mesh, 4, 3, Ramp);
  AddKnotsAndVertex(&mesh);
  mkh::Art* path = doc.Append(nullptr, mkh::kPath);
  path->path.anchors = {{Pt{0, 0}, Pt{0, 0}, Pt{1, 1}, true, false}, {Pt{5, 5}, Pt{4, 4}, Pt{5, 5}, true, false}};
  std::string svg = Export(doc);
  // The seed is fixed so that a failing input comes up again on the next run.
  std::mt19937 random(11);
  int refused = 0, read = 0;
  // The step gives at most 400 prefixes whatever the length of the export. The first one is the
  // empty text.
  for (size_t cut = 0; cut < svg.size(); cut += 1 + svg.size() / 400) {
    Imported r = Import(svg.substr(0, cut));
    (r.ok ? read : refused)++;
  }
  const char junk[] = "<>\"'&;#,.-eE0159cClLz ";
  for (int n = 0; n < 300; ++n) {
    std::string mangled = svg;
    // The junk is made of characters that matter to XML, numbers, colours and path commands, so
    // that the damage reaches beyond the XML parser. Subtracting one keeps the string's closing
    // null byte out of the draw.
    for (int k = 0; k < 4; ++k) mangled[random() % mangled.size()] = junk[random() % (sizeof junk - 1)];
    Imported r = Import(mangled);
    (r.ok ? read : refused)++;
  }
  // Both outcomes must occur, or the test would exercise one route only. The empty prefix is
  // certain to be refused. A prefix without its closing tag is not well-formed, so reads have to
  // come mainly from mangled copies that are still valid XML.
  EXPECT_GT(refused, 0);
  EXPECT_GT(read, 0);
}

// --- the command line ---------------------------------------------------------------

using VisualCommands = mktest::MkhostTest;

// Status 0 is success, 1 is input that cannot be read and 2 is a wrong command line, such as a
// missing value, an unknown option or a view whose right edge lies left of its left edge (5 to 1).
TEST_F(VisualCommands, ExitStatusesAndMessages) {
  const std::string dir = P("");
  std::string example = std::string(MK_EXAMPLES_DIR) + "/mesh-with-knot-and-vertex.mkd.json";
  std::string bad = dir + "visual_bad.svg";
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before a command opens it.
  std::ofstream(bad) << "<svg><path";
  const struct {
    std::string args;
    int status;
  } cases[] = {
      {"render " + example + " -o " + dir + "visual.png --width 300", 0},
      {"render " + example + " -o " + dir + "visual.png --view 0 0 30 20 --height 200", 0},
      {"export-svg " + example + " -o " + dir + "visual.svg", 0},
      {"import-svg " + dir + "visual.svg -o " + dir + "visual.mkd.json", 0},
      {"render " + dir + "visual.mkd.json -o " + dir + "visual2.png", 0},
      {"render " + example, 2},
      {"render " + example + " -o x.png --width", 2},
      {"render " + example + " -o x.png --view 1 2 3", 2},
      {"render " + example + " -o x.png --view 5 0 1 1", 2},
      {"render " + example + " -o x.png --bogus", 2},
      {"export-svg " + example + " -o x.svg --width 10", 2},
      {"render " + dir + "no-such-file.mkd.json -o x.png", 1},
      {"import-svg " + bad + " -o " + dir + "never.mkd.json", 1},
  };
  // The order of the cases matters: export-svg writes visual.svg, import-svg turns it into
  // visual.mkd.json, and the render after that reads this document.
  for (const auto& c : cases) {
    const mktest::Outcome r = Mkhost(c.args);
    EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.err;
    // A file that cannot be read is reported in exactly one line on the error stream. Usage errors
    // may print more, so their output is not counted.
    if (c.status == 1) {
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
  }
  // The failed import must not leave an output file, not even an empty one.
  EXPECT_FALSE(std::filesystem::exists(dir + "never.mkd.json"));
}

}  // namespace

namespace {

// --- names, the fallback picture and import warnings --------------------------------

TEST(SvgNames, ArtNamesBecomeUniqueXmlIdsAndComeBack) {
  mkh::Document doc;
  // The names cover what an XML id cannot hold directly: a duplicate, spaces, a leading digit with
  // markup characters, an empty name and a letter outside ASCII. The ids have to change, yet the
  // original names must return on import.
  const std::vector<std::string> names = {"left mesh", "left mesh", "3 <&> \"quoted\"", "", "caf\xc3\xa9"};
  for (const std::string& name : names) {
    mkh::Art* art = doc.Append(nullptr, mkh::kMesh);
    BentMesh(&*art->mesh, 2, 2, Bytes);
    art->name = name;
  }
  mkh::Art* path = doc.Append(nullptr, mkh::kPath);
  path->name = "outline";
  path->path.anchors = {{Pt{0, 0}, Pt{0, 0}, Pt{0, 0}, true, false}, {Pt{5, 5}, Pt{5, 5}, Pt{5, 5}, true, false}};
  mkh::Art* group = doc.Append(nullptr, mkh::kGroup);
  group->name = "a group";
  // The path inside the group gets no name, so nested and unnamed art goes through the id checks
  // too.
  mkh::Art* inner = doc.Append(group, mkh::kPath);
  inner->path.anchors = path->path.anchors;
  const std::string svg = Export(doc);
  // Every id is an XML name and appears once.
  std::set<std::string> ids;
  // The leading space in the search text keeps attributes that merely end in id from matching. The
  // text is five characters long, hence the offset to the start of the value.
  for (size_t at = svg.find(" id=\""); at != std::string::npos; at = svg.find(" id=\"", at + 1)) {
    size_t b = at + 5, e = svg.find('"', b);
    std::string id = svg.substr(b, e - b);
    EXPECT_TRUE(ids.insert(id).second) << "id " << id << " twice";
    // The cast is needed because isalpha is undefined for negative values, which a char outside
    // ASCII may have. An empty id fails here as well, since its first character reads as the null
    // byte.
    EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(id[0])) || id[0] == '_') << id;
    // This is stricter than XML, which allows many letters outside ASCII; the accented letter in
    // the last name must have been replaced.
    EXPECT_EQ(id.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_."),
              std::string::npos)
        << id;
  }
  // Both meshes are called left mesh. The space becomes an underscore and the second one gets a
  // suffix to stay unique.
  EXPECT_TRUE(ids.count("left_mesh") && ids.count("left_mesh-2")) << svg.substr(0, 400);
  Imported back = Import(svg);
  ASSERT_TRUE(back.ok) << back.error;
  EXPECT_EQ(back.warnings.size(), 0u) << back.Warnings();
  // Art comes back in the same order with the same names, the fallback
  // pictures not read as rasters.
  ASSERT_EQ(back.doc->root.children.size(), doc.root.children.size());
  // Only the top level is compared, so the unnamed path inside the group is not checked here.
  for (size_t k = 0; k < doc.root.children.size(); ++k) {
    EXPECT_EQ(back.doc->root.children[k]->type, doc.root.children[k]->type) << k;
    EXPECT_EQ(back.doc->root.children[k]->name, doc.root.children[k]->name) << k;
  }
}

TEST(SvgFallback, EachMeshHasItsPictureUnlessAskedNot) {
  mkh::Document doc;
  for (int k = 0; k < 2; ++k) BentMesh(&*doc.Append(nullptr, mkh::kMesh)->mesh, 3, 2, Ramp);
  mkh::View view;
  int w, h;
  std::string with = Export(doc, &view, &w, &h);
  auto count = [](const std::string& s, const std::string& what) {
    int n = 0;
    // The opening bracket in a search for the gradient tag keeps its closing tag from being
    // counted, as a slash follows the bracket there.
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count(with, "class=\"mesh-fallback\""), 2);
  EXPECT_EQ(count(with, "<meshgradient"), 2);
  EXPECT_EQ(with.find("<script"), std::string::npos);
  mkh::SvgOptions plain;
  plain.fallback = false;
  std::string without = mkh::DocumentToSvg(doc, view, w, h, plain);
  // Without fallback the pictures go, but the gradients have to stay, as they carry the mesh
  // itself.
  EXPECT_EQ(count(without, "mesh-fallback"), 0);
  EXPECT_EQ(count(without, "<meshgradient"), 2);
  // The picture's resolution follows the option: twice the dpi, about four
  // times the pixels.
  mkh::SvgOptions fine;
  fine.fallbackDpi = 192;
  std::string sharper = mkh::DocumentToSvg(doc, view, w, h, fine);
  // Subtracting the size without pictures leaves the bytes of the pictures alone. The test asks
  // for more than double, not four times, because encoded bytes need not grow in step with the
  // pixels.
  EXPECT_GT(sharper.size() - without.size(), 2 * (with.size() - without.size()));
}

struct ImportWarningCase {
  const char* name;
  std::string gradientAttributes, shape;
  const char* says;  // in the one warning expected, with the element's id
  const char* id;
};

// An effect that the document cannot hold must give exactly one warning with both the effect and
// the element's id, and effects that can be carried must give none. The second half keeps the
// importer from warning too freely.
TEST(SvgImport, WarnsOnceForEachEffectItCannotKeep) {
  // A 10 x 10 mesh at the origin.
  auto svg = [](const ImportWarningCase& c) {
    // The clipPath is in every file, although only one case refers to it; an unused one must not
    // cause a warning.
    return "<svg xmlns='http://www.w3.org/2000/svg'><defs><clipPath id='cp'><rect width='5' height='5'/></clipPath>"
           "<meshgradient id='g' gradientUnits='userSpaceOnUse' x='0' y='0' " +
           c.gradientAttributes +
           "><meshrow><meshpatch><stop path='l 10,0' stop-color='red'/><stop path='l 0,10' stop-color='red'/>"
           "<stop path='l -10,0' stop-color='blue'/><stop path='l 0,-10' stop-color='blue'/></meshpatch></meshrow>"
           "</meshgradient></defs>" +
           c.shape + "</svg>";
  };
  // The square is exactly the mesh's outline, so filling it with the gradient needs no clip.
  const std::string square = "d='M 0,0 H 10 V 10 H 0 Z'";
  const ImportWarningCase cases[] = {
      {"opacity in style", "", "<path id='s' " + square + " style='fill:url(#g);opacity:0.5'/>", "opacity 0.5",
       "'s'"},
      {"fill-opacity on a plain shape", "", "<rect id='r' width='3' height='3' fill='red' fill-opacity='0.25'/>",
       "fill-opacity", "'r'"},
      {"a mask on a group", "", "<g id='grp' mask='url(#m)'><path " + square + " fill='url(#g)'/></g>", "mask",
       "'grp'"},
      {"a filter", "", "<path id='s' " + square + " fill='url(#g)' filter='url(#blur)'/>", "filter", "'s'"},
  };
  // The mask and the filter refer to ids that the file does not define. The warning is about the
  // effect itself and still has to come.
  for (const ImportWarningCase& c : cases) {
    Imported r = Import(svg(c));
    ASSERT_TRUE(r.ok) << c.name << ": " << r.error;
    ASSERT_EQ(r.warnings.size(), 1u) << c.name << ": " << r.Warnings();
    EXPECT_NE(r.warnings[0].find(c.says), std::string::npos) << c.name << ": " << r.warnings[0];
    EXPECT_NE(r.warnings[0].find(c.id), std::string::npos) << c.name << ": " << r.warnings[0];
  }
  // The mesh's own outline, a larger shape, opacity 1 and clip-path none are
  // carried exactly, and so are clips (as clip groups, see
  // svg_clip_test.cpp) and bicubic smoothing (svg_bicubic_test.cpp): no
  // warning.
  const ImportWarningCase exact[] = {
      {"its outline", "", "<path id='s' " + square + " fill='url(#g)' opacity='1' clip-path='none'/>", "", ""},
      {"a larger circle", "", "<circle id='c' cx='5' cy='5' r='8' fill='url(#g)'/>", "", ""},
      {"bicubic smoothing", "type='bicubic'", "<path id='s' " + square + " fill='url(#g)'/>", "", ""},
      {"a star clips the mesh", "",
       "<path id='star' d='M 5,0 L 6,4 10,5 6,6 5,10 4,6 0,5 4,4 Z' fill='url(#g)'/>", "", ""},
      {"clip-path", "", "<path id='s' " + square + " fill='url(#g)' clip-path='url(#cp)'/>", "", ""},
  };
  // Here says and id are empty and not read. The circle of radius 8 covers the mesh, as its
  // corners lie about 7.07 from the centre (5, 5).
  for (const ImportWarningCase& c : exact) {
    Imported r = Import(svg(c));
    ASSERT_TRUE(r.ok) << c.name << ": " << r.error;
    EXPECT_EQ(r.warnings.size(), 0u) << c.name << ": " << r.Warnings();
    // The star and clip-path cases put the mesh inside a clip group, and it must still be found
    // there exactly once.
    EXPECT_EQ(Meshes(*r.doc).size(), 1u) << c.name;
  }
}

}  // namespace
