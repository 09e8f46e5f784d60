// Colours carried over into another colour kind (grey, RGB, CMYK), the way a
// node keeps its own kind when it is given a colour of another.
//
// The conversions are the inverses of ColorAsRgb's: a colour converted into a
// kind and then shown as RGB gives back the RGB of the colour asked for
// wherever that kind can hold it (grey holds only neutral colours: others
// become the grey of their luminance).
#pragma once

#include "mesh.h"

namespace mkh {

// c in the given kind (kMkGrayColor, kMkThreeColor or kMkFourColor); the
// same kind is returned exactly.
MkColor ColorInKind(const MkColor& c, int kind);

// "gray", "rgb" or "cmyk".
const char* ColorKindName(int kind);

}  // namespace mkh
