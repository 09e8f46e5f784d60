/* Art, path, path style, matching-art and memory suites.
 *
 * Art handles are not owned by the caller: they stay the host's. A handle to
 * art that was disposed answers kMkGoneErr. Children are ordered from the
 * topmost (front) down. */
#ifndef MK_ART_H
#define MK_ART_H

#include "mk_types.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kMkArtSuite "AI Art Suite"
#define kMkArtSuiteVersion 12
typedef struct MkArtSuite {
  MkErr (*ArtCreate)(int16_t type, int16_t placement, MkArtHandle reference, MkArtHandle* art);
  MkErr (*ArtDuplicate)(MkArtHandle art, int16_t placement, MkArtHandle reference, MkArtHandle* copy);
  MkErr (*ArtDispose)(MkArtHandle art);
  MkErr (*ArtGetType)(MkArtHandle art, int16_t* type);
  MkErr (*ArtGetParent)(MkArtHandle art, MkArtHandle* parent);     /* null for top-level art */
  MkErr (*ArtGetFirstChild)(MkArtHandle art, MkArtHandle* child);  /* null when none */
  MkErr (*ArtGetNextSibling)(MkArtHandle art, MkArtHandle* next);  /* null at the bottom */
  MkErr (*ArtGetAttributes)(MkArtHandle art, int32_t which, int32_t* value);
  /* which = kMkArtSelected: 1 selects the art and everything in it wholly, 0 clears it all. */
  MkErr (*ArtSetAttributes)(MkArtHandle art, int32_t which, int32_t value);
  /* Copies the name, zero-terminated and cut to size bytes. */
  MkErr (*ArtGetName)(MkArtHandle art, char* name, int32_t size);
  MkErr (*ArtSetName)(MkArtHandle art, const char* name);
} MkArtSuite;

#define kMkPathSuite "AI Path Suite"
#define kMkPathSuiteVersion 6
typedef struct MkPathSuite {
  MkErr (*PathGetAnchorCount)(MkArtHandle path, int32_t* count);
  /* New anchors are copies of the last one (zero points on an empty path). */
  MkErr (*PathSetAnchorCount)(MkArtHandle path, int32_t count);
  MkErr (*PathGetAnchors)(MkArtHandle path, int32_t first, int32_t count, MkPathAnchor* anchors);
  MkErr (*PathSetAnchors)(MkArtHandle path, int32_t first, int32_t count, const MkPathAnchor* anchors);
  /* Inserts count anchors after anchor `after` (-1: before the first). */
  MkErr (*PathInsertAnchors)(MkArtHandle path, int32_t after, int32_t count, const MkPathAnchor* anchors);
  /* Piece k: anchor k (its out-handle) to anchor k + 1 (its in-handle); the closing piece of a closed path is k = count - 1. */
  MkErr (*PathGetBezier)(MkArtHandle path, int32_t k, MkBezier* bezier);
  /* 1 when the anchor point is selected. */
  MkErr (*PathGetAnchorSelection)(MkArtHandle path, int32_t index, int32_t* selected);
  MkErr (*PathGetClosed)(MkArtHandle path, MkBool* closed);
  MkErr (*PathSetClosed)(MkArtHandle path, MkBool closed);
} MkPathSuite;

enum { kMkButtCap = 0, kMkRoundCap = 1, kMkSquareCap = 2 };
typedef struct MkPathStyle {
  MkBool fillPaint;
  MkColor fillColor;
  MkBool strokePaint;
  MkColor strokeColor;
  MkReal strokeWidth;
  int32_t lineCap;
} MkPathStyle;

#define kMkPathStyleSuite "AI Path Style Suite"
#define kMkPathStyleSuiteVersion 8
typedef struct MkPathStyleSuite {
  /* Paths, compound paths and rasters have a style. */
  MkErr (*PathGetStyle)(MkArtHandle art, MkPathStyle* style);
  MkErr (*PathSetStyle)(MkArtHandle art, const MkPathStyle* style);
} MkPathStyleSuite;

#define kMkMatchingArtSuite "AI Matching Art Suite"
#define kMkMatchingArtSuiteVersion 5
typedef struct MkMatchingArtSuite {
  /* The art matching any row, in stacking order, front-most first, searching
   * inside groups and compound paths. *list is null when nothing matched;
   * otherwise it is released with DisposeArtList. */
  MkErr (*FindMatchingArt)(const MkArtMatchSpec* specs, int16_t count, MkArtList* list, int32_t* found);
} MkMatchingArtSuite;

#define kMkMdMemorySuite "AI MdMemory Suite"
#define kMkMdMemorySuiteVersion 1
typedef struct MkMdMemorySuite {
  MkErr (*DisposeArtList)(MkArtList list);
} MkMdMemorySuite;

#ifdef __cplusplus
}
#endif

#endif
