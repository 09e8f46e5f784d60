// Clips through SVG: a mesh whose shape hides part of it and clip-path come
// in as clip groups (nested for a clip of a clip), clip groups go out as
// clip-path and come back as they were; what cannot be carried is one
// warning naming the element.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures.h"
#include "io/render.h"
#include "io/svg_export.h"
#include "io/svg_import.h"
#include "support/testing.h"

namespace {

using namespace mkrender;
using mkh::Art;
using mkh::Pt;

// The art tree in one line: type, ":clip" on a clip group, the name in
// quotes, the children in brackets.
std::string Shape(const Art& art) {
  std::string s = mkh::ArtTypeName(art.type);
  if (art.clip) s += ":clip";
  if (!art.name.empty()) s += " \"" + art.name + "\"";
  if (art.type == mkh::kGroup || art.type == mkh::kCompound) {
    s += " [";
    for (size_t k = 0; k < art.children.size(); ++k) s += (k ? ", " : "") + Shape(*art.children[k]);
    s += "]";
  }
  return s;
}

std::string Shape(const mkh::Document& doc) {
  std::string s;
  for (const Art* art : doc.root.children) s += (s.empty() ? "" : "; ") + Shape(*art);
  return s;
}

// An SVG of a red-to-blue 10 x 10 mesh gradient at the origin and clipPaths
// to clip with, around the body.
std::string WithMesh(const std::string& body) {
  return "<svg xmlns='http://www.w3.org/2000/svg'><defs>"
         "<clipPath id='corner' clipPathUnits='userSpaceOnUse'><rect x='0' y='0' width='5' height='5'/></clipPath>"
         "<clipPath id='right' transform='translate(5,0)'><rect width='5' height='10'/></clipPath>"
         "<clipPath id='top' clip-path='url(#right)'><rect width='10' height='5'/></clipPath>"
         "<clipPath id='half' clipPathUnits='objectBoundingBox'><rect width='0.5' height='1'/></clipPath>"
         "<clipPath id='ring' clip-rule='evenodd'><path d='M 0,0 H 10 V 10 H 0 Z M 3,3 H 7 V 7 H 3 Z'/></clipPath>"
         "<clipPath id='apart'><rect width='3' height='3'/><rect x='6' y='6' width='3' height='3'/></clipPath>"
         "<clipPath id='overlapping'><rect width='6' height='6'/><rect x='4' y='4' width='6' height='6'/></clipPath>"
         "<clipPath id='words'><text>hi</text></clipPath>"
         "<clipPath id='loop' clip-path='url(#loop)'><rect width='5' height='5'/></clipPath>"
         "<meshgradient id='g' gradientUnits='userSpaceOnUse' x='0' y='0'><meshrow><meshpatch>"
         "<stop path='l 10,0' stop-color='red'/><stop path='l 0,10' stop-color='red'/>"
         "<stop path='l -10,0' stop-color='blue'/><stop path='l 0,-10' stop-color='blue'/>"
         "</meshpatch></meshrow></meshgradient></defs>" +
         body + "</svg>";
}

const char kStar[] = "d='M 5,0 L 6,4 10,5 6,6 5,10 4,6 0,5 4,4 Z'";
const char kSquare[] = "d='M 0,0 H 10 V 10 H 0 Z'";

// The clip shape of the first clip group met depth first, or null.
const Art* FirstClipShape(const Art& art) {
  if (const Art* shape = mkh::ClipShape(art)) return shape;
  for (const Art* child : art.children)
    if (const Art* shape = FirstClipShape(*child)) return shape;
  return nullptr;
}

struct ClipImportCase {
  const char* name;
  std::string body;
  const char* tree;
  mkh::Box clip;  // the bounds of the outermost clipping shape, in the document (y up)
};

TEST(SvgClipImport, ClipsBecomeClipGroups) {
  const std::string star = kStar, square = kSquare;
  const ClipImportCase cases[] = {
      {"a star filled by the mesh", "<path id='star' " + star + " fill='url(#g)'/>",
       "group:clip \"star\" [path, mesh \"star\"]", {0, -10, 10, 0}},
      {"a stroked star: the stroke over the clip group",
       "<path id='star' " + star + " style='fill:url(#g);stroke:black'/>",
       "path \"star\"; group:clip \"star\" [path, mesh \"star\"]", {0, -10, 10, 0}},
      {"clip-path on a mesh-filled shape", "<path id='s' " + square + " fill='url(#g)' clip-path='url(#corner)'/>",
       "group:clip \"s\" [path, mesh \"s\"]", {0, -5, 5, 0}},
      {"clip-path on a group", "<g id='grp' clip-path='url(#corner)'><path " + square + " fill='url(#g)'/></g>",
       "group:clip \"grp\" [path, mesh]", {0, -5, 5, 0}},
      {"clip-path on a transformed shape, a transformed clipPath",
       "<path id='s' " + square + " fill='url(#g)' transform='translate(20,0)' clip-path='url(#right)'/>",
       "group:clip \"s\" [path, mesh \"s\"]", {25, -10, 30, 0}},
      {"a clipped clipPath: clip groups nested",
       "<path id='s' " + square + " fill='url(#g)' clip-path='url(#top)'/>",
       "group:clip \"s\" [path, group:clip [path, mesh \"s\"]]", {0, -5, 10, 0}},
      {"clip-path on a star filled by the mesh: the clip of a clip",
       "<path id='star' " + star + " fill='url(#g)' clip-path='url(#corner)'/>",
       "group:clip \"star\" [path, group:clip \"star\" [path, mesh \"star\"]]", {0, -5, 5, 0}},
      {"objectBoundingBox units on a shape",
       "<rect id='r' x='2' y='0' width='8' height='10' fill='url(#g)' clip-path='url(#half)'/>",
       "group:clip \"r\" [path, group:clip \"r\" [path, mesh \"r\"]]", {2, -10, 6, 0}},
      {"an even-odd clip: a compound path", "<path id='s' " + square + " fill='url(#g)' clip-path='url(#ring)'/>",
       "group:clip \"s\" [compound [path, path], mesh \"s\"]", {0, -10, 10, 0}},
      {"two shapes apart: a compound path", "<path id='s' " + square + " fill='red' clip-path='url(#apart)'/>",
       "group:clip \"s\" [compound [path, path], path \"s\"]", {0, -9, 9, 0}},
  };
  for (const ClipImportCase& c : cases) {
    Imported r = Import(WithMesh(c.body));
    ASSERT_TRUE(r.ok) << c.name << ": " << r.error;
    EXPECT_EQ(r.warnings.size(), 0u) << c.name << ": " << r.Warnings();
    EXPECT_EQ(Shape(*r.doc), c.tree) << c.name;
    const Art* shape = FirstClipShape(r.doc->root);
    ASSERT_NE(shape, nullptr) << c.name;
    EXPECT_FALSE(shape->style.fillPaint || shape->style.strokePaint) << c.name << ": a clip is not drawn";
    const mkh::Box got = mkh::ArtBounds(*shape);
    EXPECT_NEAR(got.x0, c.clip.x0, 1e-9) << c.name;
    EXPECT_NEAR(got.y0, c.clip.y0, 1e-9) << c.name;
    EXPECT_NEAR(got.x1, c.clip.x1, 1e-9) << c.name;
    EXPECT_NEAR(got.y1, c.clip.y1, 1e-9) << c.name;
  }
}

// What the model cannot hold keeps a warning naming the element, and the art
// comes in unclipped or clipped by what could be read.
TEST(SvgClipImport, WarnsOnceAboutWhatItCannotCarry) {
  const std::string square = kSquare;
  struct Case {
    const char* name;
    std::string body;
    const char* says;
    const char* tree;
  } cases[] = {
      {"a missing clipPath", "<path id='s' " + square + " fill='url(#g)' clip-path='url(#nowhere)'/>",
       "'s' (line 1): clip-path 'url(#nowhere)' names no clipPath", "mesh \"s\""},
      {"a basic shape", "<path id='s' " + square + " fill='url(#g)' clip-path='circle(50%)'/>",
       "'s' (line 1): clip-path 'circle(50%)' is not a reference", "mesh \"s\""},
      {"a clipPath of text", "<path id='s' " + square + " fill='url(#g)' clip-path='url(#words)'/>",
       "holds no shape", "mesh \"s\""},
      {"objectBoundingBox units on a group",
       "<g id='grp' clip-path='url(#half)'><path " + square + " fill='url(#g)'/></g>", "'grp'", "group \"grp\" [mesh]"},
      {"a clipPath that clips itself", "<path id='s' " + square + " fill='url(#g)' clip-path='url(#loop)'/>",
       "nests clipPaths deeper", "mesh \"s\""},
      {"overlapping shapes", "<path id='s' " + square + " fill='red' clip-path='url(#overlapping)'/>",
       "clipPath 'overlapping': its shapes are clipped by the even-odd rule",
       "group:clip \"s\" [compound [path, path], path \"s\"]"},
  };
  for (const Case& c : cases) {
    Imported r = Import(WithMesh(c.body));
    ASSERT_TRUE(r.ok) << c.name << ": " << r.error;
    ASSERT_EQ(r.warnings.size(), 1u) << c.name << ": " << r.Warnings();
    EXPECT_NE(r.warnings[0].find(c.says), std::string::npos) << c.name << ": " << r.warnings[0];
    EXPECT_EQ(Shape(*r.doc), c.tree) << c.name;
  }
}

// One large clipPath named by many elements: each reads it again and gets
// its own copy of the shape until the importer's budget for clips runs out,
// and the rest come in unclipped, each with its warning. (The clipPath is
// large in elements, which cost as anchors do and read faster.)
TEST(SvgClipImport, ManyCopiesOfALargeClipStopAtABudget) {
  std::string titles;
  for (int k = 0; k < 20000; ++k) titles += "<title/>";
  std::string svg = "<svg xmlns='http://www.w3.org/2000/svg'><defs><clipPath id='big'><rect width='3' height='3'/>" +
                    titles + "</clipPath></defs>";
  const int elements = 60;
  for (int k = 0; k < elements; ++k)
    svg += "<rect id='r" + std::to_string(k) + "' width='5' height='5' fill='red' clip-path='url(#big)'/>";
  Imported r = Import(svg + "</svg>");
  ASSERT_TRUE(r.ok) << r.error;
  int clipped = 0, plain = 0;
  for (const Art* art : r.doc->root.children) (art->clip ? clipped : plain)++;
  EXPECT_GT(clipped, 10);
  EXPECT_GT(plain, 0);
  EXPECT_EQ(clipped + plain, elements);
  ASSERT_EQ(r.warnings.size(), size_t(plain)) << r.Warnings();
  EXPECT_NE(r.warnings[0].find("elements and anchors one import reads for clips"), std::string::npos) << r.warnings[0];
}

// A mesh imported from a star draws inside the star only.
TEST(SvgClipImport, AStarFilledByAMeshDrawsAsTheStar) {
  Imported r = Import(WithMesh("<path id='star' " + std::string(kStar) + " fill='url(#g)'/>"));
  ASSERT_TRUE(r.ok) << r.error;
  // Document y is SVG's -y: the star spans 0..10 by -10..0.
  const mkh::View view{0, -10, 10, 0};
  cairo_surface_t* s = mkh::RenderDocument(*r.doc, view, 100, 100);
  const Pixel centre = At(s, 50, 50), corner = At(s, 8, 8), tip = At(s, 50, 5);
  EXPECT_TRUE(centre.r < 250 || centre.g < 250 || centre.b < 250) << "the mesh shows at the centre";
  EXPECT_TRUE(tip.r < 250 || tip.b < 250) << "and at the star's top point";
  EXPECT_EQ(corner.r + corner.g + corner.b, 3 * 255) << "the mesh's corner is outside the star";
  cairo_surface_destroy(s);
}

// Colours on whole 1/255 steps, so that #rrggbb carries them exactly.
MkColor Bytes(int i, int j) {
  return mkh::RgbColor(float(40 + 30 * i) / 255, float(200 - 50 * j) / 255, float(17 * (i + j)) / 255);
}

// Clip groups go out as clip-path and come back as they were, drawing the
// same picture.
TEST(SvgClipRoundTrip, ClipGroupsComeBackAsTheyWere) {
  const std::vector<Pt> star = Star({20, 15}, 15, 6.5);
  const std::vector<Pt> square{{4, 2}, {36, 2}, {36, 28}, {4, 28}};
  const std::vector<Pt> left{{-5, -5}, {21, -5}, {21, 40}, {-5, 40}};
  struct Case {
    const char* name;
    std::vector<ClipLevel> levels;
    const char* tree;
  } cases[] = {
      {"a star", {{{star}}}, "group:clip \"clip 1\" [path \"shape\", mesh \"m\"]"},
      {"a compound", {{{square, star}}}, "group:clip \"clip 1\" [compound \"shape\" [path, path], mesh \"m\"]"},
      {"nested", {{{left}}, {{star}}},
       "group:clip \"clip 1\" [path \"shape\", group:clip \"clip 2\" [path \"shape\", mesh \"m\"]]"},
  };
  for (const Case& c : cases) {
    mkh::Document doc;
    Art* inner = NestClips(&doc, c.levels);
    int level = 0;
    for (Art* g = doc.root.children[0];; g = g->children[1]) {
      g->name = "clip " + std::to_string(++level);
      g->children[0]->name = "shape";
      if (g == inner) break;
    }
    Art* mesh = doc.Append(inner, mkh::kMesh);
    mesh->name = "m";
    BentMesh(&*mesh->mesh, 4, 3, Bytes);
    mkh::View view;
    int w = 0, h = 0;
    std::string error;
    ASSERT_TRUE(mkh::ResolveView(doc, {200, 0, false, {}}, &view, &w, &h, &error)) << error;
    const std::string svg = mkh::DocumentToSvg(doc, view, w, h);
    EXPECT_NE(svg.find("clip-path=\"url(#clip_1-clip)\""), std::string::npos) << c.name;
    Imported back = Import(svg);
    ASSERT_TRUE(back.ok) << c.name << ": " << back.error;
    EXPECT_EQ(back.warnings.size(), 0u) << c.name << ": " << back.Warnings();
    EXPECT_EQ(Shape(*back.doc), c.tree) << c.name;
    cairo_surface_t* ours = mkh::RenderDocument(doc, view, w, h);
    cairo_surface_t* again = mkh::RenderDocument(*back.doc, view, w, h);
    EXPECT_LE(MeanDifference(ours, again), 0.01) << c.name;
    cairo_surface_destroy(ours);
    cairo_surface_destroy(again);
  }
}

}  // namespace
