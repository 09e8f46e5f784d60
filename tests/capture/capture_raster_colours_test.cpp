// Colour capture: which pixel a node reads, how each colour space and tint
// becomes a colour, and what is never touched.
#include <cmath>
#include <string>
#include <vector>

#include "capture/capture_fixture.h"
#include "frame/suites.h"
#include "palette/dispatch.h"

namespace {

using mkh::CmykColor;
using mkh::GrayColor;
using mkh::RgbColor;
using mktest::CaptureTest;
using mktest::Matrix;

// The size is bounded by Sample: up to 4 columns and 4 rows, every pixel and channel gets its own
// byte. The largest here is 64 * 2 + 16 * 3 + 2 + 1 = 179. A fifth column would repeat the next
// row's values (16 * 4 = 64), and a fifth row would wrap past 255.
constexpr int kWidth = 4, kHeight = 3;

// Sample k of pixel (q, r): distinct for every pixel and channel.
uint8_t Sample(int q, int r, int k) { return uint8_t(64 * r + 16 * q + k + 1); }

// The loops nest row, column, channel because AddImage takes interleaved rows from the top;
// another order would make PixelColour name the wrong pixel. The result is 4 * 3 * 3 = 36 bytes.
std::vector<uint8_t> IndexCodedRgb() {
  std::vector<uint8_t> pixels;
  for (int r = 0; r < kHeight; ++r)
    for (int q = 0; q < kWidth; ++q)
      for (int k = 0; k < 3; ++k) pixels.push_back(Sample(q, r, k));
  return pixels;
}

// Dividing by 255.0f in float matters, since the result is compared bit for bit. Pixel (1, 1)
// holds 81, 82 and 83, so it gives 81 / 255, 82 / 255 and 83 / 255.
MkColor PixelColour(int q, int r) {
  return RgbColor(Sample(q, r, 0) / 255.0f, Sample(q, r, 1) / 255.0f, Sample(q, r, 2) / 255.0f);
}

// Marks a node that was not coloured. No index-coded pixel can be mistaken for it, as their bytes
// stop at 179.
const MkColor kWhite = RgbColor(1, 1, 1);

// Nodes at pixel centres under placements of every shape: each node of a
// 2 x 2 mesh sits on its own pixel and takes exactly that pixel's bytes / 255.
TEST_F(CaptureTest, NodeAtAPixelCentreTakesThatPixel) {
  // In pixel space v grows upwards and the image lies between v = -kHeight and v = 0, so a shift
  // of kHeight rests its lower edge on y = 0. Under the quarter turn, the centre (0.5, -0.5) of
  // the first pixel lands at x = -2 * -0.5 + 7 = 8, y = 2 * 0.5 + 1 = 2.
  const struct {
    const char* what;
    Matrix m;
  } placements[] = {
      {"one unit per pixel", {1, 0, 0, 1, 0, kHeight}},
      {"scaled and moved", {10, 0, 0, 10, -5, 35}},
      {"turned a quarter and scaled", {0, 2, -2, 0, 7, 1}},
      {"sheared", {1, 0, 0.5, 1, 2, 3}},
  };
  for (const auto& p : placements) {
    SCOPED_TRACE(p.what);
    mkh::Art* image = AddImage(mkh::kSpaceRgb, false, kWidth, kHeight, IndexCodedRgb(), p.m);
    mkh::Art* mesh = AddMesh(2, 2);
    for (int i = 0; i <= 2; ++i)
      for (int j = 0; j <= 2; ++j) {
        // Numbers the nodes 0 to 8 and lays them over the 12 pixels in reading order, so no two
        // nodes share a pixel.
        const int n = 3 * i + j;
        // n / kWidth is an integer division and gives the row. Node (1, 2) has n = 5, which is
        // column 1, row 1, so it goes to u = 1.5, v = -1.5.
        NodeOf(mesh, i, j).at = Place(p.m, n % kWidth + 0.5, -(n / kWidth + 0.5));
      }
    mesh->mesh->SelectAll(true);
    Capture();
    for (int i = 0; i <= 2; ++i)
      for (int j = 0; j <= 2; ++j) {
        const int n = 3 * i + j;
        EXPECT_SAME_COLOUR(NodeOf(mesh, i, j).color, PixelColour(n % kWidth, n / kWidth)) << "node " << i << ", " << j;
      }
    // Both go before the next placement, because a second selected image or mesh would make the
    // capture refuse.
    ASSERT_EQ(doc.Dispose(image), kMkNoErr);
    ASSERT_EQ(doc.Dispose(mesh), kMkNoErr);
  }
}

// Only points strictly inside the image are read; on an edge nothing changes.
TEST_F(CaptureTest, OnlyNodesStrictlyInsideTheImageAreColoured) {
  const Matrix m{1, 0, 0, 1, 0, kHeight};
  AddImage(mkh::kSpaceRgb, false, kWidth, kHeight, IndexCodedRgb(), m);
  mkh::Art* mesh = AddMesh(1, 1);
  SelectNodes(mesh, {{0, 0}});
  // The image is open on all sides: 0 < u < 4 and -3 < v < 0. The first row of cases lies on the
  // four edges and the second lies outside. The third has points just inside two corners, then
  // points on a line between pixels: u = 1 reads column 1 and v = -1 reads row 1, so such a point
  // belongs to the pixel on its right or below.
  const struct {
    double u, v;
    int q, r;  // the pixel read, q < 0 for none
  } cases[] = {
      {0, -0.5, -1, 0},       {0.5, 0, -1, 0},       {kWidth, -0.5, -1, 0},  {0.5, -kHeight, -1, 0},
      {-0.5, -0.5, -1, 0},    {kWidth + 0.5, -1, -1, 0}, {0.5, 0.5, -1, 0},  {0.5, -kHeight - 0.5, -1, 0},
      {0.001, -0.001, 0, 0},  {3.999, -2.999, 3, 2}, {1, -1.5, 1, 1},        {2.5, -1, 2, 1},
  };
  for (const auto& c : cases) {
    // Back to white for each case, or a point that reads nothing would still show the colour of an
    // earlier one.
    NodeOf(mesh, 0, 0).color = kWhite;
    NodeOf(mesh, 0, 0).at = Place(m, c.u, c.v);
    Capture();
    const MkColor expected = c.q < 0 ? kWhite : PixelColour(c.q, c.r);
    EXPECT_SAME_COLOUR(NodeOf(mesh, 0, 0).color, expected) << "at u = " << c.u << ", v = " << c.v;
  }
}

// Each colour space, with and without alpha: the colour channels come first
// whatever the image stores, and alpha never reaches the colour.
TEST_F(CaptureTest, EachColourSpaceGivesItsKindOfColour) {
  // Grey turns round on the way: the byte counts light and the grey colour counts ink, so 51
  // becomes (255 - 51) / 255 = 204 / 255. RGB and CMYK bytes are only divided by 255. The alpha
  // bytes 200 and 77 differ from the colour bytes, so reading the wrong channel would show.
  const struct {
    mkh::RasterSpace space;
    bool alpha;
    std::vector<uint8_t> pixel;
    MkColor expected;
  } cases[] = {
      {mkh::kSpaceGray, false, {0}, GrayColor(1)},
      {mkh::kSpaceGray, false, {255}, GrayColor(0)},
      {mkh::kSpaceGray, false, {51}, GrayColor(204 / 255.0f)},
      {mkh::kSpaceGray, true, {51, 200}, GrayColor(204 / 255.0f)},
      {mkh::kSpaceRgb, false, {10, 20, 30}, RgbColor(10 / 255.0f, 20 / 255.0f, 30 / 255.0f)},
      {mkh::kSpaceRgb, true, {10, 20, 30, 77}, RgbColor(10 / 255.0f, 20 / 255.0f, 30 / 255.0f)},
      {mkh::kSpaceCmyk, false, {10, 20, 30, 40}, CmykColor(10 / 255.0f, 20 / 255.0f, 30 / 255.0f, 40 / 255.0f)},
      {mkh::kSpaceCmyk, true, {10, 20, 30, 40, 77}, CmykColor(10 / 255.0f, 20 / 255.0f, 30 / 255.0f, 40 / 255.0f)},
  };
  mkh::Art* mesh = AddMesh(1, 1);
  SelectNodes(mesh, {{0, 0}});
  // The centre of the one pixel: with a shift of 1 upwards, the 1 x 1 image covers the unit
  // square. The mesh serves all cases and only the image is replaced.
  NodeOf(mesh, 0, 0).at = {0.5, 0.5};
  for (const auto& c : cases) {
    NodeOf(mesh, 0, 0).color = kWhite;
    mkh::Art* image = AddImage(c.space, c.alpha, 1, 1, c.pixel, {1, 0, 0, 1, 0, 1});
    Capture();
    EXPECT_SAME_COLOUR(NodeOf(mesh, 0, 0).color, c.expected)
        << "space " << c.space << (c.alpha ? " with alpha" : "") << ", first byte " << int(c.pixel[0]);
    ASSERT_EQ(doc.Dispose(image), kMkNoErr);
  }
}

::testing::AssertionResult ColourNear(const char* ea, const char* eb, const MkColor& a, const MkColor& b) {
  // The kind has to match exactly; only the components have slack, because tinting does float
  // arithmetic that may miss a literal such as 0.6f by a rounding step. One byte step is about
  // 0.0039, far above the tolerance.
  bool near = a.kind == b.kind;
  // Compares all four components whatever the kind, so those a grey or RGB colour does not use
  // must agree too.
  for (int k = 0; k < 4; ++k) near = near && std::fabs(a.c[k] - b.c[k]) <= 1e-6f;
  if (near) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << ea << " = " << mktest::DescribeColour(a) << " but " << eb << " = "
                                       << mktest::DescribeColour(b) << ", tolerance 1e-6";
}

// A grey image drawn with an RGB fill runs from the fill at black to white;
// with a CMYK fill from full ink to none; any other fill leaves it grey.
TEST_F(CaptureTest, GreyImageTakesTheTintOfItsFill) {
  const MkColor red = RgbColor(1, 0, 0), cyanless = CmykColor(0, 1, 1, 0);
  // With g = grey / 255, an RGB fill gives fill + (1 - fill) * g and a CMYK fill gives fill * (1 -
  // g). For grey 51, g is 0.2: red 0.5 becomes 0.5 + 0.5 * 0.2 = 0.6, and cyan 0.5 becomes 0.5 *
  // 0.8 = 0.4. The last two rows get the plain inverted grey.
  const struct {
    const char* what;
    bool alpha;
    bool fillPaint;
    MkColor fill;
    uint8_t grey;
    MkColor expected;
  } cases[] = {
      {"red fill, black", false, true, red, 0, RgbColor(1, 0, 0)},
      {"red fill, white", false, true, red, 255, RgbColor(1, 1, 1)},
      {"red fill, mid grey", false, true, red, 128, RgbColor(1, 128 / 255.0f, 128 / 255.0f)},
      {"mixed RGB fill", false, true, RgbColor(0.5f, 0, 1), 51, RgbColor(0.6f, 0.2f, 1)},
      {"CMYK fill, black", false, true, cyanless, 0, CmykColor(0, 1, 1, 0)},
      {"CMYK fill, white", false, true, cyanless, 255, CmykColor(0, 0, 0, 0)},
      {"mixed CMYK fill", false, true, CmykColor(0.5f, 0.25f, 1, 0), 51, CmykColor(0.4f, 0.2f, 0.8f, 0)},
      {"CMYK fill, with alpha", true, true, cyanless, 0, CmykColor(0, 1, 1, 0)},
      {"RGB fill colour, not painted", false, false, red, 0, GrayColor(1)},
      {"grey fill", false, true, GrayColor(0.3f), 255, GrayColor(0)},
  };
  mkh::Art* mesh = AddMesh(1, 1);
  SelectNodes(mesh, {{0, 0}});
  NodeOf(mesh, 0, 0).at = {0.5, 0.5};
  for (const auto& c : cases) {
    NodeOf(mesh, 0, 0).color = kWhite;
    std::vector<uint8_t> pixel{c.grey};
    // AddImage checks the byte count, and a grey pixel with alpha takes two bytes.
    if (c.alpha) pixel.push_back(9);
    mkh::Art* image = AddImage(mkh::kSpaceGray, c.alpha, 1, 1, pixel, {1, 0, 0, 1, 0, 1});
    // Has to follow AddImage, which switches the fill off.
    image->style.fillPaint = c.fillPaint;
    image->style.fill = c.fill;
    Capture();
    EXPECT_PRED_FORMAT2(ColourNear, NodeOf(mesh, 0, 0).color, c.expected) << c.what;
    ASSERT_EQ(doc.Dispose(image), kMkNoErr);
  }
}

// A red fill would raise the red component from 10 / 255 to 1, so a tint applied by mistake cannot
// go unnoticed.
TEST_F(CaptureTest, FillDoesNotTintAColourImage) {
  mkh::Art* mesh = AddMesh(1, 1);
  SelectNodes(mesh, {{0, 0}});
  NodeOf(mesh, 0, 0).at = {0.5, 0.5};
  mkh::Art* image = AddImage(mkh::kSpaceRgb, false, 1, 1, {10, 20, 30}, {1, 0, 0, 1, 0, 1});
  image->style.fillPaint = true;
  image->style.fill = RgbColor(1, 0, 0);
  Capture();
  EXPECT_SAME_COLOUR(NodeOf(mesh, 0, 0).color, RgbColor(10 / 255.0f, 20 / 255.0f, 30 / 255.0f));
}

// Through the palette's button: selected nodes only; a selected non-node
// vertex, unselected nodes and the selection itself stay as they were.
TEST_F(CaptureTest, ButtonColoursSelectedNodesOnly) {
  mkh::Art* mesh = AddMesh(2, 1);
  const mkh::VertexId vertex = AddRowVertex(mesh, 0, 0);
  SelectNodes(mesh, {{0, 0}, {2, 1}});
  mesh->mesh->Select(vertex, true);
  std::vector<uint8_t> pixels;
  // One colour throughout, so the result does not depend on where a node lies. The image spans x
  // from -5 to 25 and y from -5 to 15.
  for (int n = 0; n < 30 * 20; ++n) pixels.insert(pixels.end(), {10, 20, 30});
  AddImage(mkh::kSpaceRgb, false, 30, 20, pixels, {1, 0, 0, 1, -5, 15});  // covers the whole mesh

  // Does not pass through Capture(), so the check for live handles is made separately.
  mkp::RunDispatchEntry(169, 0, 0);
  ExpectNoLiveHandles();
  const MkColor captured = RgbColor(10 / 255.0f, 20 / 255.0f, 30 / 255.0f);
  for (int i = 0; i <= 2; ++i)
    for (int j = 0; j <= 1; ++j) {
      const bool selected = (i == 0 && j == 0) || (i == 2 && j == 1);
      EXPECT_SAME_COLOUR(NodeOf(mesh, i, j).color, selected ? captured : kWhite) << "node " << i << ", " << j;
      EXPECT_EQ(NodeOf(mesh, i, j).selected, selected) << "node " << i << ", " << j;
    }
  EXPECT_SAME_COLOUR(mesh->mesh->vertices[vertex].color, kWhite);
  EXPECT_TRUE(mesh->mesh->vertices[vertex].selected);
  // Two nodes and the one other vertex.
  EXPECT_EQ(mesh->mesh->selectedCount, 3u);
}

// Selections the capture refuses, and a placement it cannot undo: the mesh
// keeps every colour.
enum class Refused { kTwoImages, kImageNotSelected, kNoImage, kTwoMeshes, kSingularPlacement };

class CaptureRefusedTest : public CaptureTest, public ::testing::WithParamInterface<Refused> {};

// A refusal is silent: Capture() expects kMkNoErr in these cases too, so only the colours can tell
// that nothing was done.
TEST_P(CaptureRefusedTest, NothingIsColoured) {
  const Matrix covering{1, 0, 0, 1, -5, 15};
  // Black, so that any node coloured by mistake stands out against white.
  std::vector<uint8_t> black(30 * 20 * 3, 0);
  mkh::Art* mesh = AddMesh(2, 1);
  mesh->mesh->SelectAll(true);
  switch (GetParam()) {
    case Refused::kTwoImages:
      AddImage(mkh::kSpaceRgb, false, 30, 20, black, covering);
      AddImage(mkh::kSpaceRgb, false, 30, 20, black, covering);
      break;
    case Refused::kImageNotSelected:
      // AddImage selects what it creates, so the selection is taken away afterwards.
      doc.SetSelected(*AddImage(mkh::kSpaceRgb, false, 30, 20, black, covering), false);
      break;
    case Refused::kNoImage:
      break;
    case Refused::kTwoMeshes:
      AddImage(mkh::kSpaceRgb, false, 30, 20, black, covering);
      AddMesh(1, 1)->mesh->SelectAll(true);
      break;
    case Refused::kSingularPlacement:
      // The determinant is 1 * 4 - 2 * 2 = 0: the whole image collapses onto the line y = 2x, and
      // no pixel can be found from a document point.
      AddImage(mkh::kSpaceRgb, false, 30, 20, black, {1, 2, 2, 4, 0, 0});
      break;
  }
  Capture();
  for (mkh::VertexId v = mesh->mesh->FirstVertex(); v != mkh::kNoVertex; v = mesh->mesh->NextVertex(v))
    EXPECT_SAME_COLOUR(mesh->mesh->vertices[v].color, kWhite) << "vertex " << v;
}

// A new Refused value must be added here as well as to the switch, or it is never run.
INSTANTIATE_TEST_SUITE_P(Selections, CaptureRefusedTest,
                         ::testing::Values(Refused::kTwoImages, Refused::kImageNotSelected, Refused::kNoImage,
                                           Refused::kTwoMeshes, Refused::kSingularPlacement));

// A style request that fails on a grey image ends the capture with its error
// and releases everything; a colour image never asks for the style.
MkErr FailingGetStyle(MkArtHandle, MkPathStyle*) { return kMkBadArgumentErr; }

TEST_F(CaptureTest, FailedStyleRequestEndsTheCaptureWithItsError) {
  const MkPathStyleSuite* real = mkp::gSuites.pathStyle;
  // Only the getter is replaced; the setter is still the real one.
  const MkPathStyleSuite failing{FailingGetStyle, real->PathSetStyle};
  mkh::Art* mesh = AddMesh(1, 1);
  mesh->mesh->SelectAll(true);
  // Puts each node on the centre of its own pixel in the 2 x 2 image, so all four would be
  // coloured if the capture went on.
  for (int i = 0; i <= 1; ++i)
    for (int j = 0; j <= 1; ++j) NodeOf(mesh, i, j).at = {0.5 + i, 0.5 + j};
  mkh::Art* grey = AddImage(mkh::kSpaceGray, false, 2, 2, {0, 0, 0, 0}, {1, 0, 0, 1, 0, 2});

  mkp::gSuites.pathStyle = &failing;
  // Called directly because Capture() would count the error as a failed test.
  const MkErr greyResult = mkp::CaptureRasterColours();
  ExpectNoLiveHandles();
  // Copied now, since the second capture paints the same node black.
  const MkColor afterGrey = NodeOf(mesh, 0, 0).color;
  ASSERT_EQ(doc.Dispose(grey), kMkNoErr);
  // The getter still fails here, so success proves that an RGB image is captured without it. The
  // 12 zero bytes are 2 * 2 pixels of three channels.
  AddImage(mkh::kSpaceRgb, false, 2, 2, std::vector<uint8_t>(12, 0), {1, 0, 0, 1, 0, 2});
  const MkErr rgbResult = mkp::CaptureRasterColours();
  ExpectNoLiveHandles();
  mkp::gSuites.pathStyle = real;

  EXPECT_EQ(greyResult, kMkBadArgumentErr);
  EXPECT_SAME_COLOUR(afterGrey, kWhite);
  EXPECT_EQ(rgbResult, kMkNoErr);
  for (int i = 0; i <= 1; ++i)
    for (int j = 0; j <= 1; ++j) EXPECT_SAME_COLOUR(NodeOf(mesh, i, j).color, RgbColor(0, 0, 0));
}

}  // namespace
