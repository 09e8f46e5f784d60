// Arcs of SVG path data whose radii or angle leave the range of doubles: the
// endpoint-to-centre conversion must not feed NaN into its piece count.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "svg_import_parse.h"

namespace {

TEST(SvgArc, ArcsBeyondDoubleRangeBecomeTheirChord) {
  const char* cases[] = {
      "M0,0 A1e200,1e200 0 0 1 10,0",  // radii whose squares overflow
      "M0,0 A5,5 1e400 0 1 10,0",      // an infinite rotation
      "M0,0 A1e-300,1e300 45 1 0 10,5",
      "M0,0 A5,5 0 0 1 1e308,-1e308",  // an end point at the edge of the range
  };
  for (const char* d : cases) {
    SCOPED_TRACE(d);
    std::vector<mkh::SubPath> paths;
    mkh::ParsePathData(d, &paths);
    for (const mkh::SubPath& sub : paths)
      for (const mkh::Cubic& c : sub.cubics)
        for (const mkh::Pt& p : c.p) EXPECT_FALSE(std::isnan(p.x) || std::isnan(p.y));
  }
  // An ordinary half circle still follows its ellipse.
  std::vector<mkh::SubPath> paths;
  ASSERT_TRUE(mkh::ParsePathData("M0,0 A5,5 0 0 1 10,0", &paths));
  ASSERT_EQ(paths.size(), 1u);
  ASSERT_EQ(paths[0].cubics.size(), 2u);
  EXPECT_NEAR(paths[0].cubics[0].p[3].x, 5, 1e-9);
  EXPECT_NEAR(std::abs(paths[0].cubics[0].p[3].y), 5, 1e-9);
}

}  // namespace
