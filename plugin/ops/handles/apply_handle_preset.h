// Handle presets: every handle of the selected points of each selected mesh
// retracted onto its point, or given one third of its segment's chord.
#pragma once

#include "mk_sdk.h"

namespace mkp {

enum HandlePreset : int32_t {
  kHandlesThird = 0,  // one third of the chord, direction kept
  kHandlesZero = 1,   // handle end on its vertex
};

// The handle filter. betweenSelected 0: every handle of every selected
// vertex. betweenSelected non-zero: only handles whose segment ends at
// another selected vertex, and, when exactly one of alongI and alongJ is
// set, only segments along that axis. Flags count as set when non-zero.
//
// Runs the preset on every selected mesh; another preset value changes
// nothing. Returns the code of the selected-mesh lookup.
MkErr ApplyHandlePreset(int32_t preset, int32_t betweenSelected, int32_t alongI, int32_t alongJ);

// The presets on one mesh; a mesh with nothing selected is left alone.
// Always 0.
MkErr SetHandlesToThird(MkArtHandle mesh, int32_t betweenSelected, int32_t alongI, int32_t alongJ);
MkErr SetHandlesToZero(MkArtHandle mesh, int32_t betweenSelected, int32_t alongI, int32_t alongJ);

}  // namespace mkp
