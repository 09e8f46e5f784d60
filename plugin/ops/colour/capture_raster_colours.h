// Colouring the selected nodes of a mesh from the embedded image under them.
#pragma once

#include "mk_sdk.h"

namespace mkp {

// With exactly one raster image and exactly one mesh selected, every selected
// node lying strictly inside the image takes the colour of the pixel under it
// (grey, RGB or CMYK; a grey image tinted by the image's RGB or CMYK fill).
// Non-node vertices, unselected nodes and the selection stay as they are.
// Returns the error of the first failing lookup, selection or size request,
// or style request; 0 otherwise.
MkErr CaptureRasterColours();

}  // namespace mkp
