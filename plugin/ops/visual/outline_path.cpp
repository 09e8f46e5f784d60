/*
 * Turns cubic control points into anchors and creates styled paths from them. Callers pass the
 * result of AnchorsFromControls to AddOutlinePath, which creates the path, gives it the anchors
 * and leaves the stroke to SetOutlineStyle; no state is kept between calls.
 */
#include "ops/visual/outline_path.h"

#include "mesh/art_calls.h"

namespace mkp {

MkPathAnchor RetractedAnchor(MkRealPoint p) { return MkPathAnchor{p, p, p, 1}; }

std::vector<MkPathAnchor> AnchorsFromControls(const std::vector<MkRealPoint>& controls) {
  const size_t n = controls.size();
  // Seven controls give (7 + 2) / 3 = 3 anchors, at 0, 3 and 6; an empty list gives none, so the
  // loop reads nothing.
  const size_t count = (n + 2) / 3;
  std::vector<MkPathAnchor> anchors(count);
  for (size_t j = 0; j < count; ++j) {
    const size_t x = 3 * j;
    const MkRealPoint p = controls[x];
    anchors[j] = MkPathAnchor{p, j == 0 ? p : controls[x - 1], j + 1 < count ? controls[x + 1] : p, 1};
  }
  return anchors;
}

MkErr SetOutlineStyle(MkArtHandle path, const Outline& outline) {
  MkPathStyle style{};
  // Read before written, so that fields not set below, such as the cap when roundCap is false,
  // keep the host's values.
  if (MkErr err = PathGetStyle(path, &style)) return err;
  style.fillPaint = 0;
  style.strokePaint = 1;
  style.strokeColor = MkColor{kMkThreeColor, {outline.red, outline.green, outline.blue, 0}};
  style.strokeWidth = outline.width;
  if (outline.roundCap) style.lineCap = kMkRoundCap;
  return PathSetStyle(path, style);
}

MkErr AddOutlinePath(const Placement& where, const std::vector<MkPathAnchor>& anchors, Closing closing,
                     const Outline& outline, const char* name) {
  MkArtHandle path = nullptr;
  const int32_t count = int32_t(anchors.size());
  if (MkErr err = ArtCreate(kMkPathArt, where.code, where.reference, &path)) return err;
  if (MkErr err = PathSetAnchorCount(path, count)) return err;
  if (MkErr err = PathSetAnchors(path, 0, count, anchors.data())) return err;
  if (closing != Closing::kLeave) (void)PathSetClosed(path, closing == Closing::kClosed);
  if (MkErr err = SetOutlineStyle(path, outline)) return err;
  if (name) return ArtSetName(path, name);
  return kMkNoErr;
}

}  // namespace mkp
