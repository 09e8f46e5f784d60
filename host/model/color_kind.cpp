#include "color_kind.h"

#include <algorithm>

namespace mkh {

MkColor ColorInKind(const MkColor& c, int kind) {
  if (c.kind == kind) return c;
  if (c.kind == kMkGrayColor && kind == kMkFourColor) return CmykColor(0, 0, 0, c.c[0]);
  const MkColor rgb = ColorAsRgb(c);
  const float r = rgb.c[0], g = rgb.c[1], b = rgb.c[2];
  switch (kind) {
    case kMkGrayColor:
      // Rec. 601 luminance: exact for neutral colours, whose channels are equal.
      return GrayColor(std::clamp(1.0f - (0.299f * r + 0.587f * g + 0.114f * b), 0.0f, 1.0f));
    case kMkFourColor: {
      // With k = 1 - max(r, g, b) and c = max - r, the naive complement
      // r = 1 - min(1, c + k) gives r back.
      const float top = std::max({r, g, b});
      return CmykColor(top - r, top - g, top - b, 1 - top);
    }
    default:
      return rgb;
  }
}

const char* ColorKindName(int kind) {
  return kind == kMkGrayColor ? "gray" : kind == kMkFourColor ? "cmyk" : "rgb";
}

}  // namespace mkh
