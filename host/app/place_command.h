// mkhost place: embeds a PNG in a document as a raster image.
#pragma once

#include <string>

#include "document.h"
#include "io/png_read.h"

namespace mkh {

// The image above all art as a raster named `name`, selected, with no fill
// and no stroke; matrix (six numbers) or null for one unit per pixel with the
// top-left corner at (0, height). Null when the document refuses it.
Art* PlaceImage(Document* doc, PngPixels png, const std::string& name, const double* matrix);

// mkhost place IMAGE.png FILE [-o OUT] [--matrix A B C D TX TY]
// argv[first] is the first argument after the command's name. The image goes
// above all art, selected (the rest of the selection stays as it was), with
// no fill and no stroke. Without --matrix one document unit is one pixel and
// the image's top-left corner is at (0, height), so the image covers
// 0 <= x <= width, 0 <= y <= height. Returns 0, 1 for a refused input (a bad
// PNG or document; nothing is written) or 2 for a usage error.
int PlaceCommand(int argc, char** argv, int first);

}  // namespace mkh
