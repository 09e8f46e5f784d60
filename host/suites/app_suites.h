// The application suites of the host that are not about the document: text
// copying, the user's numbers, and the suites the plug-in binds without
// calling, whose every slot answers kMkUnimplementedErr.
#pragma once

#include "mk_sdk.h"

namespace mkh {
namespace suites {

const MkLibSuite& LibSuite();
const MkUserSuite& UserSuite();

const MkFixedMathSuite& FixedMathSuite();
const MkUndoSuite& UndoSuite();
const MkADMIconSuite& IconSuite();
const MkMeshHitSuite& MeshHitSuite();
const MkMeshPatchSuite& MeshPatchSuite();
const MkArtStyleParserSuite& ArtStyleParserSuite();
const MkArtStyleSuite& ArtStyleSuite();
const MkGroupSuite& GroupSuite();
const MkRandomSuite& RandomSuite();
const MkDocumentViewSuite& DocumentViewSuite();
const MkUnicodeStringSuite& UnicodeStringSuite();

}  // namespace suites
}  // namespace mkh
