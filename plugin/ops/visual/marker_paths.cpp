// Each routine returns the first failing host call's code; the path made
// before the failure stays. The cap of a marker is left as the host gave it.
#include "ops/visual/marker_paths.h"

#include "ops/visual/outline_path.h"

namespace mkp {

MkErr AddPointPath(MkRealPoint p, MkArtHandle group, const char* name) {
  return AddOutlinePath(InsideOnTopOrAboveAll(group), {RetractedAnchor(p)}, Closing::kLeave, Outline{0, 0, 0, 1, false},
                        name);
}

MkErr AddLinePath(MkRealPoint a, MkRealPoint b, MkArtHandle group, const char* name, MkReal red, MkReal green,
                  MkReal blue, MkReal width) {
  return AddOutlinePath(InsideOnTopOrAboveAll(group), {RetractedAnchor(a), RetractedAnchor(b)}, Closing::kLeave,
                        Outline{red, green, blue, width, false}, name);
}

MkErr AddSquarePath(MkRealPoint centre, MkReal h, MkArtHandle group, const char* name, MkReal red, MkReal green,
                    MkReal blue, MkReal width) {
  const MkReal x = centre.h, y = centre.v;
  return AddOutlinePath(InsideOnTopOrAboveAll(group),
                        {RetractedAnchor({x - h, y - h}), RetractedAnchor({x - h, y + h}),
                         RetractedAnchor({x + h, y + h}), RetractedAnchor({x + h, y - h})},
                        Closing::kClosed, Outline{red, green, blue, width, false}, name);
}

}  // namespace mkp
