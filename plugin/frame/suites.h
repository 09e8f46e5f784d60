// The host suites the plug-in calls through, one slot per suite.
//
// A slot is filled while the suite binding is held (BindSuites) and empty
// (null) otherwise; code outside the frame reaches the host only through these
// slots, and the operations only through the wrappers of mesh/.
#pragma once

#include "mk_sdk.h"

namespace mkp {

struct Suites {
  const MkBlocksSuite* blocks = nullptr;
  const MkAccessSuite* access = nullptr;
  const MkADMBasicSuite* admBasic = nullptr;
  const MkADMDialogSuite* dialog = nullptr;
  const MkADMItemSuite* item = nullptr;
  const MkADMNotifierSuite* notifier = nullptr;
  const MkADMDialogGroupSuite* dialogGroup = nullptr;
  const MkADMTrackerSuite* tracker = nullptr;
  const MkArtSuite* art = nullptr;
  const MkPathSuite* path = nullptr;
  const MkMeshSuite* mesh = nullptr;
  const MkMeshSelectionSuite* selection = nullptr;
  const MkMeshVertexSuite* vertex = nullptr;
  const MkMeshSegmentSuite* segment = nullptr;
  const MkRasterSuite* raster = nullptr;
  const MkPathStyleSuite* pathStyle = nullptr;
  const MkMdMemorySuite* memory = nullptr;
  const MkRealMathSuite* math = nullptr;
  const MkRealBezierSuite* bezier = nullptr;
  const MkMatchingArtSuite* matchingArt = nullptr;
  const MkContextSuite* context = nullptr;
};

extern Suites gSuites;

}  // namespace mkp
