// A zoomed view draws only the patches that can reach it: none that can is
// left out, so a view inside a mesh is painted everywhere.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "document.h"
#include "render.h"

namespace {

TEST(RenderZoom, AViewInsideAMeshIsPaintedEverywhere) {
  mkh::Document doc;
  mkh::Art* art = nullptr;
  ASSERT_EQ(doc.Create(mkh::kMesh, kMkPlaceAboveAll, nullptr, &art), kMkNoErr);
  mkh::Mesh& m = art->mesh;
  ASSERT_EQ(m.InitGrid(64, 64), kMkNoErr);  // nodes at (10 i, 10 j)
  for (mkh::VertexId v = m.FirstVertex(); v != mkh::kNoVertex; v = m.NextVertex(v))
    m.vertices[v].color = mkh::RgbColor(0.2f, 0.4f, 0.8f);
  // Views whose edges cut through cells, on and between grid lines, at
  // several zooms.
  const mkh::View views[] = {{300, 300, 330, 330}, {301.5, 299.25, 305.5, 303.25}, {0, 0, 12, 7}, {633, 630, 640, 640}};
  for (const mkh::View& view : views) {
    SCOPED_TRACE(testing::Message() << view.x0 << " " << view.y0 << " " << view.x1 << " " << view.y1);
    cairo_surface_t* s = mkh::RenderDocument(doc, view, 90, 90);
    const unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    int unpainted = 0;
    for (int y = 0; y < 90; ++y)
      for (int x = 0; x < 90; ++x) {
        uint32_t px;
        std::memcpy(&px, data + size_t(y) * stride + size_t(x) * 4, 4);
        const int r = int(px >> 16 & 255), b = int(px & 255);
        unpainted += !(std::abs(r - 51) <= 2 && std::abs(b - 204) <= 2);
      }
    EXPECT_EQ(unpainted, 0);
    cairo_surface_destroy(s);
  }
}

}  // namespace
