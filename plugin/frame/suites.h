// The host suites the plug-in calls through, one slot per row of the suite
// table (frame/suite_table.cpp).
//
// A slot is filled while the suite binding is held (BindSuites) and empty
// (null) otherwise; code outside the frame reaches the host only through these
// slots, and the operations only through the wrappers of mesh/. The art and
// memory suites are bound twice, in two rows with slots of their own: the
// operations call through `art` and `memory`, the later rows.
#pragma once

#include "mk_sdk.h"

namespace mkp {

struct Suites {
  const MkBlocksSuite* blocks = nullptr;
  const MkMdMemorySuite* memoryFirst = nullptr;  // bound, never called
  const MkAccessSuite* access = nullptr;
  const MkFixedMathSuite* fixedMath = nullptr;
  const MkArtSuite* artFirst = nullptr;  // bound, never called
  const MkUserSuite* user = nullptr;
  const MkUndoSuite* undo = nullptr;
  const MkLibSuite* lib = nullptr;
  const MkMenuSuite* menu = nullptr;
  const MkNotifierSuite* appNotifier = nullptr;
  const MkADMBasicSuite* admBasic = nullptr;
  const MkADMDialogSuite* dialog = nullptr;
  const MkADMItemSuite* item = nullptr;
  const MkADMIconSuite* icon = nullptr;
  const MkADMNotifierSuite* notifier = nullptr;
  const MkADMDialogGroupSuite* dialogGroup = nullptr;
  const MkADMTrackerSuite* tracker = nullptr;
  const MkArtSuite* art = nullptr;
  const MkPathSuite* path = nullptr;
  const MkMeshSuite* mesh = nullptr;
  const MkMeshHitSuite* meshHit = nullptr;
  const MkMeshSelectionSuite* selection = nullptr;
  const MkMeshPatchSuite* meshPatch = nullptr;
  const MkMeshVertexSuite* vertex = nullptr;
  const MkMeshSegmentSuite* segment = nullptr;
  const MkRasterSuite* raster = nullptr;
  const MkPathStyleSuite* pathStyle = nullptr;
  const MkArtStyleParserSuite* artStyleParser = nullptr;
  const MkArtStyleSuite* artStyle = nullptr;
  const MkGroupSuite* group = nullptr;
  const MkMdMemorySuite* memory = nullptr;
  const MkRealMathSuite* math = nullptr;
  const MkRealBezierSuite* bezier = nullptr;
  const MkRandomSuite* random = nullptr;
  const MkDocumentViewSuite* documentView = nullptr;
  const MkMatchingArtSuite* matchingArt = nullptr;
  const MkUnicodeStringSuite* unicodeString = nullptr;
  const MkContextSuite* context = nullptr;
  const MkPreferenceSuite* preference = nullptr;
};

extern Suites gSuites;

}  // namespace mkp
