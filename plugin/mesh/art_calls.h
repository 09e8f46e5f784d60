// The art, path, path style, matching-art and memory suites as the
// operations call them: one inline forward per host operation. Art handles
// stay the host's; art lists are the caller's (DisposeArtList).
#pragma once

#include "frame/suites.h"

namespace mkp {

// --- AI Art Suite -------------------------------------------------------------
inline MkErr ArtCreate(int16_t type, int16_t placement, MkArtHandle reference, MkArtHandle* art) { return gSuites.art->ArtCreate(type, placement, reference, art); }
// The source art comes first and the reference third. Both are MkArtHandle, so swapping them still
// compiles.
inline MkErr ArtDuplicate(MkArtHandle art, int16_t placement, MkArtHandle reference, MkArtHandle* copy) { return gSuites.art->ArtDuplicate(art, placement, reference, copy); }
// The handle is passed by value: the caller's variable is not cleared and keeps its old value
// after the call.
inline MkErr ArtDispose(MkArtHandle art) { return gSuites.art->ArtDispose(art); }
// The type comes back as int16_t, the form ArtLookup takes and kMkMeshArt is passed in, so the
// result can be compared with it directly.
inline MkErr ArtGetType(MkArtHandle art, int16_t* type) { return gSuites.art->ArtGetType(art, type); }
inline MkErr ArtGetParent(MkArtHandle art, MkArtHandle* parent) { return gSuites.art->ArtGetParent(art, parent); }
// Used with ArtGetNextSibling to go through the children of one art object: the first child from
// here, then from sibling to sibling.
inline MkErr ArtGetFirstChild(MkArtHandle art, MkArtHandle* child) { return gSuites.art->ArtGetFirstChild(art, child); }
inline MkErr ArtGetNextSibling(MkArtHandle art, MkArtHandle* next) { return gSuites.art->ArtGetNextSibling(art, next); }
inline MkErr ArtGetAttributes(MkArtHandle art, int32_t which, int32_t* value) { return gSuites.art->ArtGetAttributes(art, which, value); }
// Takes the same `which` as ArtGetAttributes but the value itself instead of a pointer. Both are
// int32_t, so the compiler does not notice them swapped.
inline MkErr ArtSetAttributes(MkArtHandle art, int32_t which, int32_t value) { return gSuites.art->ArtSetAttributes(art, which, value); }
// The caller owns the buffer and passes its size, since a bare char* carries no length.
inline MkErr ArtGetName(MkArtHandle art, char* name, int32_t size) { return gSuites.art->ArtGetName(art, name, size); }
// No length goes along here, so the name has to be zero-terminated.
inline MkErr ArtSetName(MkArtHandle art, const char* name) { return gSuites.art->ArtSetName(art, name); }

// --- AI Path Suite --------------------------------------------------------------
inline MkErr PathGetAnchorCount(MkArtHandle path, int32_t* count) { return gSuites.path->PathGetAnchorCount(path, count); }
inline MkErr PathSetAnchorCount(MkArtHandle path, int32_t count) { return gSuites.path->PathSetAnchorCount(path, count); }
// The caller's array needs room for `count` anchors; element 0 receives anchor `first`, not anchor
// 0 of the path.
inline MkErr PathGetAnchors(MkArtHandle path, int32_t first, int32_t count, MkPathAnchor* anchors) { return gSuites.path->PathGetAnchors(path, first, count, anchors); }
inline MkErr PathSetAnchors(MkArtHandle path, int32_t first, int32_t count, const MkPathAnchor* anchors) { return gSuites.path->PathSetAnchors(path, first, count, anchors); }
inline MkErr PathInsertAnchors(MkArtHandle path, int32_t after, int32_t count, const MkPathAnchor* anchors) { return gSuites.path->PathInsertAnchors(path, after, count, anchors); }
inline MkErr PathGetBezier(MkArtHandle path, int32_t k, MkBezier* bezier) { return gSuites.path->PathGetBezier(path, k, bezier); }
inline MkErr PathGetAnchorSelection(MkArtHandle path, int32_t index, int32_t* selected) { return gSuites.path->PathGetAnchorSelection(path, index, selected); }
// The answer stays the host's MkBool, because the host writes through the pointer; PathSetClosed
// takes a C++ bool and converts it to 1 or 0.
inline MkErr PathGetClosed(MkArtHandle path, MkBool* closed) { return gSuites.path->PathGetClosed(path, closed); }
inline MkErr PathSetClosed(MkArtHandle path, bool closed) { return gSuites.path->PathSetClosed(path, closed ? 1 : 0); }

// --- AI Path Style Suite --------------------------------------------------------
inline MkErr PathGetStyle(MkArtHandle art, MkPathStyle* style) { return gSuites.pathStyle->PathGetStyle(art, style); }
inline MkErr PathSetStyle(MkArtHandle art, const MkPathStyle& style) { return gSuites.pathStyle->PathSetStyle(art, &style); }

// --- AI Matching Art Suite and AI MdMemory Suite ----------------------------------
inline MkErr FindMatchingArt(const MkArtMatchSpec* specs, int16_t count, MkArtList* list, int32_t* found) { return gSuites.matchingArt->FindMatchingArt(specs, count, list, found); }
// ArtLookup calls this from its destructor for the list it owns, so code that gets its art through
// ArtLookup must not dispose the list as well.
inline MkErr DisposeArtList(MkArtList list) { return gSuites.memory->DisposeArtList(list); }

}  // namespace mkp
