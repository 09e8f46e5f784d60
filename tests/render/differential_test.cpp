// Other programs draw the files we write as we draw the document: Inkscape
// our SVG's mesh gradients (exported without the fallback pictures, so it has
// only the gradient to draw), Chromium our SVG (which draws no mesh
// gradients and shows the fallback pictures) and poppler our PDF's mesh
// shadings. The cases are small meshes built here, the examples, and the
// result of one operation of each group of the palette, run through the
// real plug-in by mkhost as a user runs it.
//
// Inkscape and Chromium run once for all the cases, pdftoppm once a file.
// Each test prints, per case, the mean and largest difference inside the
// meshes (and how many pixels there differ visibly) and over the whole
// picture. A test is skipped, saying why, when its program is not installed.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>

#include "fixtures.h"
#include "io/docfile.h"
#include "io/render.h"
#include "io/svg_export.h"
#include "other_renderers.h"
#include "support/mkhost_runner.h"

namespace {

using namespace mkrender;

// The largest mean difference allowed inside the meshes and over the whole
// picture, and the largest share of the pixels inside that may differ
// visibly (by kVisible or more).
struct Bound {
  double inside, whole, visible = 1;
};

// Inkscape draws our mesh gradients with cairo, patch for patch as we do:
// inside a mesh they agree to well under 1/255, and since both fill the same
// antialiased outline (a folded mesh clipped alike), over the whole picture
// too. Where patches overlap or meet with different colours, both show the
// same patch: hardly a pixel differs visibly (a few where a fold turns).
constexpr Bound kInkscape{1, 1, 0.0005};
// Chromium shows the fallback picture, our own picture of the mesh clipped
// to its outline: inside they agree but for paths over a mesh, whose edges
// it antialiases a little differently, as it does the outline.
constexpr Bound kChromium{3, 1};
// poppler draws a mesh shading without antialiasing, even at its clip, so
// the pixels the outline covers in part are either the mesh or the
// background: the whole picture differs more, the more outline it has.
constexpr Bound kPoppler{1, 1.5};

// A case: a document from a fixture or an example file, and the run script
// of one palette click on it ("" for none).
struct Case {
  const char* name;
  const char* from;  // "bent", "knots", "folded", "clipped" (see SourceFile), or an example's file name
  const char* script;
  Bound poppler = kPoppler;
  // False where the result covers its meshes with opaque art, so that a
  // browser shows the same picture without the fallback pictures.
  bool meshShows = true;
};

const char* const kKnotExample = "mesh-with-knot-and-vertex.mkd.json";
const char* const kTwoMeshes = "two-meshes-sharing-a-side.mkd.json";

const Case kCases[] = {
    {"bent", "bent", ""},
    {"knots", "knots", ""},
    {"folded", "folded", ""},
    // Inside a clip group of a star: outside it the background shows (the
    // whole-picture bounds catch a clip left out).
    {"clipped", "clipped", ""},
    // poppler's aliased outline costs most here: the mesh fills most of the
    // picture and its dark border meets the white background, so an edge
    // pixel differs by up to 252 (measured 1.66).
    {"example-knot-and-vertex", kKnotExample, "", {1, 2}},
    // poppler enlarges the 2 x 2 raster with a filter of its own: measured
    // 3.12, 0.61 without the raster's square.
    {"example-mixed-art", "mixed-art.mkd.json", "", {1, 3.5}},
    {"example-two-meshes", kTwoMeshes, ""},
    // One operation of each group of the palette. Selection:
    {"select-region", "knots", "deselect\nselect bent 1,1 3,2\nclick select-region\n"},
    // handles:
    {"smooth-nodes", "knots", "deselect\nselect bent 1..3,1..2\nclick smooth-nodes\n"},
    // colours:
    {"rotate-colours", "knots", "deselect\nselect bent 1..2,1..2\nclick rotate-colours\n"},
    // topology: the two meshes stitched, joined through a row of cells of no
    // height (its colours jump across it), a mesh cut in two, knots made
    // vertices;
    {"stitch-meshes", kTwoMeshes, "select-all\nclick stitch-meshes\n"},
    {"join-extra-row", kTwoMeshes, "select-all\nclick join-extra-row\n"},
    {"cut-mesh", "knots", "deselect\nselect bent 2,0\nclick cut-mesh\n"},
    {"knots-to-vertices", "knots", "deselect\nselect-art bent\nclick knots-to-vertices\n"},
    // visualisation: the grid lines as a group of stroked paths over the
    // mesh, and a brush grid over the kept mesh, whose filled cells hide it.
    {"mesh-to-paths", "knots", "deselect\nselect-art bent\nclick mesh-to-paths\n"},
    {"create-brush-grid", "knots", "deselect\nselect-art bent\nclick create-brush-grid alt\n", kPoppler, false},
};

// A case's document, framed 400 pixels wide, with our picture of it and
// where its meshes are.
struct Scene {
  const Case* c;
  mkh::Document doc;
  mkh::View view;
  int width = 400, height = 0;
  cairo_surface_t* ours = nullptr;
  std::vector<bool> inside;
  ~Scene() {
    if (ours) cairo_surface_destroy(ours);
  }
};

class Differential : public mktest::MkhostTest {
 protected:
  // Builds every case's document (running its click through mkhost), frames
  // and renders it. A click that fails, leaves host handles alive or changes
  // nothing fails the test.
  void Prepare() {
    for (const Case& c : kCases) {
      auto scene = std::make_unique<Scene>();
      scene->c = &c;
      std::string source = SourceFile(c);
      std::string error;
      if (*c.script) {
        std::ofstream(P(std::string(c.name) + ".txt")) << c.script;
        const std::string result = P(std::string(c.name) + ".mkd.json");
        const mktest::Outcome r =
            Mkhost("run " + P(std::string(c.name) + ".txt") + " " + source + " -o " + result + " --check-handles");
        ASSERT_NE(r.status, 3) << c.name << ": the click left host handles alive: " << r.err;
        ASSERT_EQ(r.status, 0) << c.name << ": " << r.err;
        ASSERT_NE(mktest::Slurp(result), mktest::Slurp(source)) << c.name << ": the click changed nothing";
        source = result;
      }
      ASSERT_TRUE(mkh::LoadDocument(source, &scene->doc, &error)) << c.name << ": " << error;
      ASSERT_TRUE(mkh::ResolveView(scene->doc, {scene->width, 0, false, {}}, &scene->view, &scene->width,
                                   &scene->height, &error))
          << c.name << ": " << error;
      scene->ours = mkh::RenderDocument(scene->doc, scene->view, scene->width, scene->height);
      scene->inside = MeshInterior(scene->doc, scene->view, scene->width, scene->height);
      scenes_.push_back(std::move(scene));
    }
  }

  // The file of a case's document before its click: an example, or a bent
  // 4 x 3 mesh named "bent" (fixtures.h), with knots bent off their pieces
  // and a non-node vertex ("knots"), the same inside a clip group of a star
  // ("clipped"), or folded, a node below its border ("folded").
  std::string SourceFile(const Case& c) {
    const std::string from = c.from;
    if (from.find(".mkd.json") != std::string::npos) return std::string(MK_EXAMPLES_DIR) + "/" + from;
    const std::string path = P(from + "-source.mkd.json");
    mkh::Document doc;
    mkh::Art* art = doc.Append(from == "clipped" ? NestClips(&doc, {{{Star({20, 15}, 15, 6.5)}}}) : nullptr, mkh::kMesh);
    art->name = "bent";
    BentMesh(&*art->mesh, 4, 3, Ramp);
    if (from == "knots" || from == "clipped") AddKnotsAndVertex(&*art->mesh);
    if (from == "folded") FoldOut(&*art->mesh);
    std::string error;
    EXPECT_TRUE(mkh::SaveDocument(doc, path, &error)) << error;
    return path;
  }

  // Writes each scene's file (named after the case, with `suffix`) and says
  // where it is and what size its picture must have.
  template <typename Write>
  std::vector<Drawing> WriteAll(const std::string& suffix, Write write) {
    std::vector<Drawing> files;
    for (const auto& s : scenes_) {
      const std::string path = P(std::string(s->c->name) + suffix);
      std::ofstream(path, std::ios::binary) << write(*s);
      files.push_back({path, s->width, s->height});
    }
    return files;
  }

  // Compares the program's picture of each scene (the first pictures of
  // `theirs`, in the order of the scenes) with ours against the bound the case has for it, and prints the figures.
  // A picture beyond its bound is kept, with ours, in the test's temporary
  // folder to be looked at.
  template <typename BoundOf>
  void Check(const char* program, const Pictures& theirs, BoundOf boundOf) {
    for (size_t k = 0; k < scenes_.size(); ++k) {
      const Scene& s = *scenes_[k];
      const Difference d = Compare(s.ours, theirs.list[k], s.inside);
      std::printf("%-9s %-24s inside %5.2f (max %3d, %4ld of %6ld px >= %d)  whole %5.2f (max %3d)\n", program,
                  s.c->name, d.inside, d.maxInside, d.visibleInside, d.insidePixels, kVisible, d.whole, d.maxWhole);
      const Bound b = boundOf(*s.c);
      EXPECT_GT(d.insidePixels, 0) << s.c->name << ": no pixel inside a mesh";
      EXPECT_LE(d.inside, b.inside) << program << " on " << s.c->name << ", inside the meshes"
                                    << Kept(program, s, theirs.list[k]);
      EXPECT_LE(double(d.visibleInside), b.visible * double(d.insidePixels))
          << program << " on " << s.c->name << ": pixels inside that differ visibly"
          << Kept(program, s, theirs.list[k]);
      EXPECT_LE(d.whole, b.whole) << program << " on " << s.c->name << ", the whole picture"
                                  << Kept(program, s, theirs.list[k]);
    }
  }

  // Keeps our picture of a scene and the program's for a failure message.
  static std::string Kept(const char* program, const Scene& s, cairo_surface_t* theirs) {
    const std::string base = ::testing::TempDir() + "differential-" + program + "-" + s.c->name;
    cairo_surface_write_to_png(s.ours, (base + "-ours.png").c_str());
    cairo_surface_write_to_png(theirs, (base + "-theirs.png").c_str());
    return "; pictures: " + base + "-{ours,theirs}.png";
  }

  std::vector<std::unique_ptr<Scene>> scenes_;
};

mkh::SvgOptions WithFallback(bool fallback) {
  mkh::SvgOptions options;
  options.fallback = fallback;
  return options;
}

TEST_F(Differential, InkscapeDrawsOurMeshGradientsAsWeDo) {
  if (!InstalledInkscape()) GTEST_SKIP() << "inkscape is not on PATH; our SVG is not compared with Inkscape's";
  Prepare();
  if (HasFatalFailure()) return;
  const auto svgs = WriteAll("-inkscape.svg", [](const Scene& s) {
    return mkh::DocumentToSvg(s.doc, s.view, s.width, s.height, WithFallback(false));
  });
  Pictures theirs;
  std::string error;
  ASSERT_TRUE(InkscapeDraws(svgs, &theirs, &error)) << error;
  Check("inkscape", theirs, [](const Case&) { return kInkscape; });
}

TEST_F(Differential, ChromiumShowsOurMeshesThroughTheirFallbackPictures) {
  const std::string chromium = InstalledChromium();
  if (chromium.empty()) GTEST_SKIP() << "no chromium on PATH (or MK_CHROMIUM): our SVG is not tried in a browser";
  Prepare();
  if (HasFatalFailure()) return;
  std::vector<Drawing> svgs = WriteAll(
      ".svg", [](const Scene& s) { return mkh::DocumentToSvg(s.doc, s.view, s.width, s.height, WithFallback(true)); });
  // Without the fallback pictures a browser shows nothing where the meshes
  // are: what it shows with them is the picture, not a gradient of its own.
  const std::vector<Drawing> plain = WriteAll("-plain.svg", [](const Scene& s) {
    return mkh::DocumentToSvg(s.doc, s.view, s.width, s.height, WithFallback(false));
  });
  svgs.insert(svgs.end(), plain.begin(), plain.end());
  Pictures theirs;
  std::string error;
  ASSERT_TRUE(ChromiumDraws(chromium, svgs, P("chromium.html"), &theirs, &error)) << error;
  Check("chromium", theirs, [](const Case&) { return kChromium; });
  for (size_t k = 0; k < scenes_.size(); ++k) {
    const Scene& s = *scenes_[k];
    if (!s.c->meshShows) continue;
    const Difference d = Compare(s.ours, theirs.list[scenes_.size() + k], s.inside);
    EXPECT_GT(d.inside, 30.0) << s.c->name << ": the browser drew the mesh without its picture";
  }
}

TEST_F(Differential, PopplerDrawsOurMeshShadingsAsWeDo) {
  if (!InstalledPoppler()) GTEST_SKIP() << "pdftoppm (poppler-utils) is not on PATH; our PDF is not rasterised";
  Prepare();
  if (HasFatalFailure()) return;
  const auto pdfs = WriteAll(".pdf", [](const Scene& s) {
    std::string pdf, error;
    EXPECT_TRUE(mkh::RenderPdf(s.doc, {s.width, 0, false, {}}, {}, &pdf, &error)) << s.c->name << ": " << error;
    return pdf;
  });
  Pictures theirs;
  std::string error;
  ASSERT_TRUE(PopplerDraws(pdfs, &theirs, &error)) << error;
  Check("poppler", theirs, [](const Case& c) { return c.poppler; });
}

}  // namespace
