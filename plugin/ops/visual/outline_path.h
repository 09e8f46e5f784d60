// Outline paths: the open or closed, unfilled, stroked paths that draw the
// structure of a mesh next to it (its grid lines, segments, points, handles,
// axes and corners). Every anchor they get has its corner flag set.
#pragma once

#include <vector>

#include "mk_sdk.h"

namespace mkp {

// The stroke of an outline path: an RGB colour (components 0 .. 1), a width,
// and whether its line ends are round (otherwise the cap stays as the host
// gave the new path).
struct Outline {
  MkReal red, green, blue;
  MkReal width;
  bool roundCap;
};

// Where a new path goes: an ArtCreate placement code and its reference.
struct Placement {
  int16_t code;
  MkArtHandle reference;
};

// Inside `group` above what it holds, or above all art when group is null.
inline Placement InsideOnTopOrAboveAll(MkArtHandle group) {
  return group ? Placement{kMkPlaceInsideOnTop, group} : Placement{kMkPlaceAboveAll, nullptr};
}

// What the new path's closed flag is set to; kLeave makes no call, so the
// path stays as the host made it (open).
enum class Closing { kLeave, kOpen, kClosed };

// The anchors of a chain of cubic pieces given by its n = 3m + 1 control
// points, (n + 2) / 3 of them: anchor j at control 3j, its in-handle end at
// control 3j - 1 and its out-handle end at 3j + 1, the missing handles of the
// two ends on the anchor itself; corner flag 1.
std::vector<MkPathAnchor> AnchorsFromControls(const std::vector<MkRealPoint>& controls);

// An anchor at p with both handles retracted onto it, corner flag 1.
MkPathAnchor RetractedAnchor(MkRealPoint p);

// Reads the path's style, turns the fill off and the stroke on with the
// outline's colour (RGB), width and, if asked, round cap, and writes it back;
// every other field stays. The code of the failing call, else 0.
MkErr SetOutlineStyle(MkArtHandle path, const Outline& outline);

// Creates a path at `where` (ArtCreate, type path), gives it the anchors
// (PathSetAnchorCount, PathSetAnchors from 0), sets its closed flag as asked
// (PathSetClosed, whose failure is not looked at), the outline style, and
// the name when one is given (ArtSetName). Returns the first failing call's
// code; what was made before it stays.
MkErr AddOutlinePath(const Placement& where, const std::vector<MkPathAnchor>& anchors, Closing closing,
                     const Outline& outline, const char* name = nullptr);

}  // namespace mkp
