// The button pictures, one per row of the button table, drawn by us as small
// vector drawings and rasterised each when it is first asked for
// (DrawPicture), so loading the module draws none of them. Each drawing is
// listed under its picture id; the list is checked against the button table
// when this file is compiled.
//
// Each drawing suggests its button's tooltip with a few motifs: a mesh cell
// grid, nodes (filled squares), non-node vertices (filled diamonds), knots
// (hollow circles), handles (a line ending in a dot), arrows for a direction
// and coloured patches for mesh colours. Strokes are antialiased by the
// distance of each pixel centre to the stroke's axis (one pixel of ramp).
#include <algorithm>
#include <atomic>
#include <cmath>
#include <initializer_list>
#include <iterator>
#include <mutex>

#include "palette/button_table.h"
#include "resources/resources.h"

namespace mkp {

namespace {

struct Rgba {
  unsigned char r, g, b, a;
};
struct P {
  float x, y;
};

constexpr Rgba kInk = {35, 35, 45, 255};
constexpr Rgba kGrid = {110, 120, 140, 255};
constexpr Rgba kBlue = {40, 95, 210, 255};
constexpr Rgba kRed = {215, 50, 40, 255};
constexpr Rgba kGreen = {40, 160, 70, 255};
constexpr Rgba kYellow = {240, 190, 30, 255};
constexpr Rgba kPurple = {140, 60, 190, 255};
constexpr Rgba kWhite = {255, 255, 255, 255};

constexpr int kSize = kMkPictureSize;

class Canvas {
 public:
  explicit Canvas(unsigned char* pixels) : px_(pixels) { std::fill(px_, px_ + kPictureBytes, 0); }

  // A stroke of width w along the segment a-b.
  void Line(P a, P b, float w, Rgba c) {
    Cover([&](float x, float y) { return w / 2 + 0.5f - DistanceToSegment({x, y}, a, b); }, c);
  }
  void Polyline(std::initializer_list<P> pts, float w, Rgba c) {
    const P* prev = nullptr;
    for (const P& p : pts) {
      if (prev) Line(*prev, p, w, c);
      prev = &p;
    }
  }
  void Curve(P p0, P p1, P p2, P p3, float w, Rgba c) {
    P prev = p0;
    for (int k = 1; k <= 16; ++k) {
      const float t = k / 16.0f, s = 1 - t;
      const P q = {s * s * s * p0.x + 3 * s * s * t * p1.x + 3 * s * t * t * p2.x + t * t * t * p3.x,
                   s * s * s * p0.y + 3 * s * s * t * p1.y + 3 * s * t * t * p2.y + t * t * t * p3.y};
      Line(prev, q, w, c);
      prev = q;
    }
  }
  void Rect(float x0, float y0, float x1, float y1, Rgba c) {
    Cover([&](float x, float y) { return std::min({x - x0, x1 - x, y - y0, y1 - y}) + 0.5f; }, c);
  }
  void Disc(P at, float r, Rgba c) {
    Cover([&](float x, float y) { return r + 0.5f - std::hypot(x - at.x, y - at.y); }, c);
  }
  void Ring(P at, float r, float w, Rgba c) {
    Cover([&](float x, float y) { return w / 2 + 0.5f - std::fabs(std::hypot(x - at.x, y - at.y) - r); }, c);
  }
  // Motifs.
  void Node(P at, Rgba c = kInk) {
    Rect(at.x - 2.5f, at.y - 2.5f, at.x + 2.5f, at.y + 2.5f, kInk);
    Rect(at.x - 1.5f, at.y - 1.5f, at.x + 1.5f, at.y + 1.5f, c);
  }
  void Vertex(P at, Rgba c = kInk) {
    Cover([&](float x, float y) { return 3.0f - std::fabs(x - at.x) - std::fabs(y - at.y); }, c);
  }
  void Knot(P at) {
    Disc(at, 2.5f, kWhite);
    Ring(at, 2.5f, 1.2f, kInk);
  }
  void Arrow(P a, P b, Rgba c, float w = 1.6f) {
    Line(a, b, w, c);
    const float dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
    const float ux = dx / len, uy = dy / len, head = 4.0f;
    Line(b, {b.x - head * (ux - uy * 0.7f), b.y - head * (uy + ux * 0.7f)}, w, c);
    Line(b, {b.x - head * (ux + uy * 0.7f), b.y - head * (uy - ux * 0.7f)}, w, c);
  }
  // An n x m cell grid over the rectangle.
  void Grid(float x0, float y0, float x1, float y1, int n, int m, Rgba c = kGrid, float w = 1.2f) {
    for (int i = 0; i <= n; ++i) {
      const float x = x0 + (x1 - x0) * i / n;
      Line({x, y0}, {x, y1}, w, c);
    }
    for (int j = 0; j <= m; ++j) {
      const float y = y0 + (y1 - y0) * j / m;
      Line({x0, y}, {x1, y}, w, c);
    }
  }
  void Patch(float x0, float y0, float x1, float y1, Rgba c) {
    Rect(x0 + 1, y0 + 1, x1 - 1, y1 - 1, c);
  }

 private:
  static float DistanceToSegment(P p, P a, P b) {
    const float dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    float t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
    t = std::clamp(t, 0.0f, 1.0f);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
  }
  // Paints c over every pixel with the coverage that cover gives its centre.
  template <class F>
  void Cover(F cover, Rgba c) {
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        const float k = std::clamp(cover(x + 0.5f, y + 0.5f), 0.0f, 1.0f) * (c.a / 255.0f);
        if (k <= 0) continue;
        unsigned char* q = px_ + 4 * (y * kSize + x);
        const float under = q[3] / 255.0f, out = k + under * (1 - k);
        auto mix = [&](unsigned char dst, unsigned char src) {
          return static_cast<unsigned char>(std::lround((src * k + dst * under * (1 - k)) / out));
        };
        q[0] = mix(q[0], c.r);
        q[1] = mix(q[1], c.g);
        q[2] = mix(q[2], c.b);
        q[3] = static_cast<unsigned char>(std::lround(out * 255));
      }
    }
  }
  unsigned char* px_;
};

using Drawing = void (*)(Canvas&);

struct PictureDrawing {
  int32_t id;
  Drawing draw;
};

// Two meshes side by side, used by the joining and stitching pictures.
void TwoMeshes(Canvas& c, float gap) {
  c.Grid(2, 8, 14 - gap, 24, 2, 2, kBlue);
  c.Grid(18 + gap, 8, 30, 24, 2, 2, kGreen);
}

constexpr PictureDrawing kDrawings[] = {
    {131, [](Canvas& c) {  // mesh to paths: the grid lines come apart as separate paths
       c.Grid(3, 3, 17, 17, 2, 2, kGrid);
       c.Arrow({15, 19}, {21, 25}, kInk);
       for (int k = 0; k < 3; ++k) c.Line({14.0f + 5 * k, 22}, {14.0f + 5 * k + 2, 30}, 1.4f, kBlue);
       c.Line({20, 14}, {30, 14}, 1.4f, kRed);
       c.Line({22, 9}, {30, 9}, 1.4f, kRed);
     }},
    {132, [](Canvas& c) {  // knots to vertices
       c.Curve({2, 24}, {8, 6}, {24, 6}, {30, 24}, 1.4f, kGrid);
       c.Knot({8, 14});
       c.Vertex({24, 14}, kRed);
       c.Arrow({12, 24}, {20, 24}, kInk);
     }},
    {135, [](Canvas& c) {  // shift colours along I
       c.Patch(2, 6, 11, 15, kRed);
       c.Patch(11, 6, 20, 15, kYellow);
       c.Patch(20, 6, 29, 15, kBlue);
       c.Grid(2, 6, 29, 15, 3, 1, kInk, 1.0f);
       c.Arrow({4, 24}, {28, 24}, kInk);
     }},
    {136, [](Canvas& c) {  // mirror colours
       c.Patch(2, 8, 9, 24, kRed);
       c.Patch(9, 8, 16, 24, kYellow);
       c.Patch(16, 8, 23, 24, kYellow);
       c.Patch(23, 8, 30, 24, kRed);
       for (int y = 3; y < 30; y += 4) c.Line({16, float(y)}, {16, float(y + 2)}, 1.4f, kInk);
     }},
    {137, [](Canvas& c) {  // clone colours onto another mesh
       c.Patch(2, 2, 9, 9, kRed);
       c.Patch(9, 2, 16, 9, kBlue);
       c.Grid(2, 2, 16, 9, 2, 1, kInk, 1.0f);
       c.Grid(16, 22, 30, 29, 2, 1, kInk, 1.0f);
       c.Arrow({12, 11}, {21, 20}, kGreen);
     }},
    {138, [](Canvas& c) {  // stitch meshes
       TwoMeshes(c, 0);
       c.Polyline({{14, 8}, {18, 12}, {14, 16}, {18, 20}, {14, 24}}, 1.6f, kRed);
     }},
    {139, [](Canvas& c) {  // cut a mesh in two
       c.Grid(3, 6, 29, 26, 4, 3, kBlue);
       c.Line({16, 2}, {16, 30}, 2.2f, kRed);
       c.Ring({16, 4}, 2, 1.2f, kInk);
     }},
    {140, [](Canvas& c) {  // rotate colours
       c.Patch(6, 6, 16, 16, kRed);
       c.Patch(16, 6, 26, 16, kYellow);
       c.Patch(16, 16, 26, 26, kBlue);
       c.Patch(6, 16, 16, 26, kGreen);
       c.Ring({16, 16}, 13, 1.4f, kInk);
       c.Arrow({27, 22}, {24, 27}, kInk);
     }},
    {141, [](Canvas& c) {  // a one-cell mesh from a path
       c.Curve({4, 16}, {4, 2}, {28, 2}, {28, 16}, 1.6f, kInk);
       c.Curve({28, 16}, {28, 30}, {4, 30}, {4, 16}, 1.6f, kInk);
       c.Line({16, 5}, {16, 27}, 1.0f, kBlue);
       c.Line({4, 16}, {28, 16}, 1.0f, kBlue);
       for (P p : {P{4, 16}, P{28, 16}, P{16, 5.5f}, P{16, 26.5f}}) c.Node(p, kBlue);
     }},
    {142, [](Canvas& c) {  // automesh: a mesh made by itself, still being built
       c.Grid(3, 3, 29, 29, 3, 3, kGrid);
       c.Polyline({{9, 25}, {16, 7}, {23, 25}}, 2.4f, kPurple);
       c.Line({11.5f, 19}, {20.5f, 19}, 2.2f, kPurple);
     }},
    {143, [](Canvas& c) {  // a mesh from a brush grid
       for (int k = 0; k < 3; ++k) c.Curve({2, 5.0f + 5 * k}, {8, 2.0f + 5 * k}, {12, 8.0f + 5 * k}, {16, 5.0f + 5 * k}, 1.6f, kPurple);
       c.Arrow({10, 19}, {16, 24}, kInk);
       c.Grid(18, 17, 30, 29, 2, 2, kBlue);
     }},
    {144, [](Canvas& c) {  // a brush grid from a mesh
       c.Grid(2, 3, 14, 15, 2, 2, kBlue);
       c.Arrow({12, 17}, {17, 22}, kInk);
       for (int k = 0; k < 3; ++k) c.Curve({16, 20.0f + 4 * k}, {21, 17.0f + 4 * k}, {25, 23.0f + 4 * k}, {30, 20.0f + 4 * k}, 1.6f, kPurple);
     }},
    {145, [](Canvas& c) {  // vertices to knots
       c.Curve({2, 24}, {8, 6}, {24, 6}, {30, 24}, 1.4f, kGrid);
       c.Vertex({8, 14}, kRed);
       c.Knot({24, 14});
       c.Arrow({12, 24}, {20, 24}, kInk);
     }},
    {146, [](Canvas& c) {  // show the axes and the corner nodes
       c.Arrow({5, 27}, {28, 27}, kRed, 1.8f);
       c.Arrow({5, 27}, {5, 4}, kGreen, 1.8f);
       c.Grid(9, 6, 25, 22, 2, 2, kGrid, 1.0f);
       for (P p : {P{9, 6}, P{25, 6}, P{9, 22}, P{25, 22}}) c.Node(p, kYellow);
     }},
    {147, [](Canvas& c) {  // move a corner node
       c.Grid(4, 10, 22, 28, 2, 2, kGrid);
       c.Node({22, 10}, kRed);
       c.Arrow({23, 9}, {29, 3}, kInk);
     }},
    {148, [](Canvas& c) {  // smooth nodes: the handles of a node in one straight line
       c.Curve({2, 26}, {8, 8}, {16, 16}, {16, 16}, 1.4f, kGrid);
       c.Curve({16, 16}, {16, 16}, {24, 24}, {30, 6}, 1.4f, kGrid);
       c.Line({7, 7}, {25, 25}, 1.2f, kBlue);
       c.Disc({7, 7}, 2, kBlue);
       c.Disc({25, 25}, 2, kBlue);
       c.Node({16, 16});
     }},
    {149, [](Canvas& c) {  // handles at a third of the piece
       c.Line({4, 16}, {28, 16}, 1.4f, kGrid);
       c.Node({4, 16});
       c.Node({28, 16});
       c.Disc({12, 16}, 2.2f, kBlue);
       c.Disc({20, 16}, 2.2f, kBlue);
       c.Line({12, 22}, {12, 26}, 1.2f, kInk);
       c.Line({12, 24}, {20, 24}, 1.0f, kInk);
       c.Line({20, 22}, {20, 26}, 1.2f, kInk);
     }},
    {150, [](Canvas& c) {  // points moved onto one vertical line (x made equal)
       for (int y = 3; y < 30; y += 4) c.Line({16, float(y)}, {16, float(y + 2)}, 1.2f, kGrid);
       c.Node({16, 7});
       c.Vertex({16, 16}, kRed);
       c.Node({16, 25});
       c.Arrow({4, 16}, {11, 16}, kInk);
       c.Arrow({28, 25}, {21, 25}, kInk);
     }},
    {151, [](Canvas& c) {  // zero handles: the handle ends on the nodes
       c.Line({4, 20}, {28, 20}, 1.4f, kGrid);
       c.Node({4, 20});
       c.Node({28, 20});
       c.Ring({4, 20}, 4.5f, 1.2f, kBlue);
       c.Ring({28, 20}, 4.5f, 1.2f, kBlue);
       c.Ring({16, 8}, 4, 1.6f, kInk);  // a zero
     }},
    {152, [](Canvas& c) {  // points moved onto one horizontal line (y made equal)
       for (int x = 3; x < 30; x += 4) c.Line({float(x), 16}, {float(x + 2), 16}, 1.2f, kGrid);
       c.Node({7, 16});
       c.Vertex({16, 16}, kRed);
       c.Node({25, 16});
       c.Arrow({16, 4}, {16, 11}, kInk);
       c.Arrow({25, 28}, {25, 21}, kInk);
     }},
    {153, [](Canvas& c) {  // propagate a colour along the row
       c.Patch(2, 6, 11, 15, kRed);
       c.Patch(11, 6, 20, 15, Rgba{215, 50, 40, 170});
       c.Patch(20, 6, 29, 15, Rgba{215, 50, 40, 90});
       c.Grid(2, 6, 29, 15, 3, 1, kInk, 1.0f);
       c.Arrow({6, 22}, {17, 22}, kRed);
       c.Arrow({15, 27}, {27, 27}, kRed);
     }},
    {154, [](Canvas& c) {  // fill the nodes with a pattern
       for (int j = 0; j < 3; ++j)
         for (int i = 0; i < 3; ++i)
           c.Patch(4.0f + 8 * i, 4.0f + 8 * j, 12.0f + 8 * i, 12.0f + 8 * j, (i + j) % 2 ? kYellow : kBlue);
       c.Grid(4, 4, 28, 28, 3, 3, kInk, 1.0f);
     }},
    {155, [](Canvas& c) {  // select every vertex of a region
       c.Grid(2, 2, 30, 30, 4, 4, kGrid, 1.0f);
       c.Rect(9, 9, 23, 23, Rgba{40, 95, 210, 70});
       for (int j = 1; j <= 3; ++j)
         for (int i = 1; i <= 3; ++i) c.Node({2.0f + 7 * i, 2.0f + 7 * j}, kBlue);
     }},
    {156, [](Canvas& c) {  // select the perimeter of a region
       c.Grid(2, 2, 30, 30, 4, 4, kGrid, 1.0f);
       for (int j = 1; j <= 3; ++j)
         for (int i = 1; i <= 3; ++i)
           c.Node({2.0f + 7 * i, 2.0f + 7 * j}, (i == 2 && j == 2) ? kWhite : kBlue);
     }},
    {157, [](Canvas& c) {  // select the whole rows and columns of the selection
       c.Grid(2, 2, 30, 30, 4, 4, kGrid, 1.0f);
       for (int k = 0; k <= 4; ++k) {
         c.Node({2.0f + 7 * k, 16}, kBlue);
         c.Node({16, 2.0f + 7 * k}, kBlue);
       }
     }},
    {163, [](Canvas& c) {  // join meshes by moving their vertices together
       TwoMeshes(c, 2);
       c.Arrow({4, 29}, {13, 29}, kInk);
       c.Arrow({28, 29}, {19, 29}, kInk);
     }},
    {164, [](Canvas& c) {  // join meshes with an extra row of cells
       TwoMeshes(c, 2);
       c.Rect(12, 8, 20, 24, Rgba{240, 190, 30, 160});
       c.Grid(12, 8, 20, 24, 1, 2, kRed);
     }},
    {166, [](Canvas& c) {  // shift the selection
       c.Grid(2, 8, 30, 24, 4, 2, kGrid, 1.0f);
       c.Node({9, 16}, kWhite);
       c.Node({23, 16}, kBlue);
       c.Arrow({10, 4}, {22, 4}, kInk);
     }},
    {169, [](Canvas& c) {  // capture colours from an embedded raster
       for (int j = 0; j < 4; ++j)
         for (int i = 0; i < 4; ++i) {
           const Rgba k = (i + j) % 3 == 0 ? kRed : (i + j) % 3 == 1 ? kGreen : kYellow;
           c.Rect(2.0f + 3 * i, 2.0f + 3 * j, 5.0f + 3 * i, 5.0f + 3 * j, k);
         }
       c.Arrow({12, 12}, {19, 19}, kInk);
       c.Grid(18, 18, 30, 30, 2, 2, kBlue);
     }},
    {170, [](Canvas& c) {  // line the segments up along a curve
       c.Curve({2, 28}, {6, 2}, {26, 2}, {30, 28}, 1.6f, kPurple);
       for (P p : {P{4.6f, 19}, P{10, 9.4f}, P{16, 7.8f}, P{22, 9.4f}, P{27.4f, 19}}) c.Vertex(p, kBlue);
     }},
    {172, [](Canvas& c) {  // handles at a right angle
       c.Line({8, 24}, {8, 6}, 1.4f, kBlue);
       c.Line({8, 24}, {26, 24}, 1.4f, kBlue);
       c.Disc({8, 6}, 2.2f, kBlue);
       c.Disc({26, 24}, 2.2f, kBlue);
       c.Polyline({{8, 17}, {15, 17}, {15, 24}}, 1.2f, kRed);
       c.Node({8, 24});
     }},
    {173, [](Canvas& c) {  // keep nodes or vertices of the selection
       c.Polyline({{3, 3}, {29, 3}, {19, 15}, {19, 27}, {13, 29}, {13, 15}, {3, 3}}, 1.4f, kInk);
       c.Node({10, 8}, kBlue);
       c.Vertex({20, 8}, kRed);
       c.Node({16, 22}, kBlue);
     }},
};

static_assert(std::size(kDrawings) == size_t(kPictureCount), "one drawing per row of the button table");

// Whether some row of the button table shows picture id, and some drawing draws it.
constexpr bool RowShows(int32_t id) {
  for (const ButtonRow& row : kButtonTable)
    if (row.pictureId == id) return true;
  return false;
}
constexpr bool IsDrawn(int32_t id) {
  for (const PictureDrawing& drawing : kDrawings)
    if (drawing.id == id) return true;
  return false;
}
constexpr bool EveryRowHasItsDrawing() {
  for (const ButtonRow& row : kButtonTable)
    if (!IsDrawn(row.pictureId)) return false;
  for (const PictureDrawing& drawing : kDrawings)
    if (!RowShows(drawing.id)) return false;
  return true;
}
static_assert(EveryRowHasItsDrawing(), "a button's picture has no drawing, or a drawing belongs to no button");

struct PictureIds {
  int32_t ids[kPictureCount];
};
constexpr PictureIds IdsOfDrawings() {
  PictureIds all{};
  for (int k = 0; k < kPictureCount; ++k) all.ids[k] = kDrawings[k].id;
  return all;
}
constexpr PictureIds kIds = IdsOfDrawings();

// The pictures' storage, each drawn once on first use, from any thread.
struct Pictures {
  unsigned char pixels[kPictureCount][kPictureBytes] = {};
  std::once_flag drawn[kPictureCount];
  std::atomic<int> count{0};
};

Pictures& Store() {
  static Pictures pictures;
  return pictures;
}

}  // namespace

// In the order of the drawings.
const int32_t (&kPictureIds)[kPictureCount] = kIds.ids;

const unsigned char* PictureStorage(int k) { return Store().pixels[k]; }

const unsigned char* Picture(int k) {
  Pictures& p = Store();
  std::call_once(p.drawn[k], [&] {
    Canvas canvas(p.pixels[k]);
    kDrawings[k].draw(canvas);
    p.count.fetch_add(1);
  });
  return p.pixels[k];
}

const void* DrawPicture(int32_t id) {
  for (int k = 0; k < kPictureCount; ++k)
    if (kPictureIds[k] == id) return Picture(k);
  return nullptr;
}

int PicturesDrawn() { return Store().count.load(); }

}  // namespace mkp
