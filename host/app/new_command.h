// mkhost new: a new mesh in a document file.
#pragma once

#include <string>

#include "mesh_make.h"

namespace mkh {

// mkhost new --rows R --columns C [--rect X0 Y0 X1 Y1] [--color COLOUR] -o FILE
// argv[first] is the first argument after the command's name. The mesh goes
// above all art of FILE when FILE exists (a new document otherwise), selected
// alone, named "Mesh N". COLOUR: white (the default), corners, gray-ramp,
// #RRGGBB, gray:G, rgb:R,G,B or cmyk:C,M,Y,K with channels from 0 to 1.
// Returns 0, 1 for a refused input (nothing is written) or 2 for a usage error.
int NewCommand(int argc, char** argv, int first);

// Reads COLOUR into what the new mesh is to be; false when it is none of the
// forms above.
bool ParseMeshColor(const std::string& text, NewMeshSpec* spec);

}  // namespace mkh
