// Marker paths: a point, a line or a small square drawn as an outline path,
// to show the points and handles of a mesh. Each goes inside a group, above
// what the group holds already, or above all art when no group is given,
// and gets the name given, if any.
#pragma once

#include "mk_sdk.h"

namespace mkp {

// A one-anchor path at p (anchor and both handle ends at p), black, width 1.
MkErr AddPointPath(MkRealPoint p, MkArtHandle group, const char* name);

// An open path of two anchors a and b with retracted handles, stroked with
// the colour (RGB) and width.
MkErr AddLinePath(MkRealPoint a, MkRealPoint b, MkArtHandle group, const char* name, MkReal red, MkReal green,
                  MkReal blue, MkReal width);

// A closed square of half-size h around centre: its corners (x - h, y - h),
// (x - h, y + h), (x + h, y + h), (x + h, y - h) in that order, handles
// retracted, stroked with the colour (RGB) and width.
MkErr AddSquarePath(MkRealPoint centre, MkReal h, MkArtHandle group, const char* name, MkReal red, MkReal green,
                    MkReal blue, MkReal width);

}  // namespace mkp
