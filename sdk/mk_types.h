/* Value types, handles and error codes shared by the plug-in and its host.
 *
 * Plain C. Every host call returns an MkErr (0 = success) unless it is a
 * predicate (Is/Has/Contains/AtEnd, answered as MkBool) or pure arithmetic.
 * Four-character codes keep their first character in the most significant
 * byte, so 'SEGM' reads as 0x5345474D. */
#ifndef MK_TYPES_H
#define MK_TYPES_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef int32_t MkErr;
typedef int32_t MkBool;
typedef float MkReal;

#define MK_FOURCC(a, b, c, d) \
  ((MkErr)(((uint32_t)(a) << 24) | ((uint32_t)(b) << 16) | ((uint32_t)(c) << 8) | (uint32_t)(d)))

enum {
  kMkNoErr = 0,
  kMkBadHandleErr = MK_FOURCC('B', 'H', 'N', 'D'),    /* not a handle of this kind, or stale */
  kMkBadArgumentErr = MK_FOURCC('P', 'A', 'R', 'M'),  /* argument out of range or refused */
  kMkReleasedErr = MK_FOURCC('R', 'E', 'L', 'D'),     /* handle already released */
  kMkUnknownSuiteErr = MK_FOURCC('S', '!', 'N', 'F'), /* no suite of that name and version */
  kMkGoneErr = MK_FOURCC('G', 'O', 'N', 'E'),         /* the art, vertex or segment was removed */
  kMkSingularMatrixErr = MK_FOURCC('S', 'N', 'G', 'M'),
  kMkNoMemoryErr = -108,
  kMkUnimplementedErr = MK_FOURCC('!', 'I', 'M', 'P'), /* a slot the host does not support */
  kMkStopErr = MK_FOURCC('S', 'T', 'O', 'P'),
  kMkSuiteFailedErr = MK_FOURCC('S', '!', 'F', 'd')
};

typedef struct MkRealPoint {
  MkReal h, v;
} MkRealPoint;

/* Maps (x, y) to (a x + c y + tx, b x + d y + ty). */
typedef struct MkRealMatrix {
  MkReal a, b, c, d, tx, ty;
} MkRealMatrix;

typedef struct MkRealRect {
  MkReal left, top, right, bottom;
} MkRealRect;

typedef struct MkBezier {
  MkRealPoint p0, p1, p2, p3;
} MkBezier;

/* The host's colour value, copied whole. */
enum { kMkGrayColor = 0, kMkFourColor = 1, kMkThreeColor = 5 };
typedef struct MkColor {
  int32_t kind;  /* kMkGrayColor: c[0] ink (1 = black); kMkFourColor: c, m, y, k; kMkThreeColor: r, g, b */
  float c[4];
} MkColor;

/* A path anchor: the anchor point, its in- and out-handle ends, a corner flag. */
typedef struct MkPathAnchor {
  MkRealPoint p, in, out;
  int32_t corner;
} MkPathAnchor;

/* Art types. */
enum { kMkGroupArt = 1, kMkPathArt = 2, kMkCompoundPathArt = 3, kMkRasterArt = 9, kMkMeshArt = 11 };

/* Placements of new and duplicated art relative to a reference. */
enum {
  kMkPlaceAbove = 1,
  kMkPlaceBelow = 2,
  kMkPlaceInsideOnTop = 3,
  kMkPlaceInsideOnBottom = 4,
  kMkPlaceAboveAll = 5
};

/* Art attributes. */
enum { kMkArtSelected = 1 };

/* One row of a matching-art request. */
typedef struct MkArtMatchSpec {
  int16_t type;
  int32_t whichAttr;
  int32_t attr;
} MkArtMatchSpec;

/* Opaque host handles. */
typedef struct MkArtOpaque* MkArtHandle; /* art; a mesh is art of type 11 */
typedef MkArtHandle** MkArtList;          /* handle to an array of art handles */
typedef struct MkMeshSelectionOpaque* MkMeshSelection;
typedef struct MkMeshVertexOpaque* MkMeshVertex;   /* a vertex handle, also a vertex iterator */
typedef struct MkMeshSegmentOpaque* MkMeshSegment; /* a segment handle, also a segment iterator */

/* Axes and sides of a vertex's handles. */
enum { kMkAxisI = 0, kMkAxisJ = 1 };
enum { kMkSideForward = 0, kMkSideBackward = 1 }; /* towards the larger / smaller index */

#ifdef __cplusplus
} /* extern "C" */
#define MK_STATIC_ASSERT(c, m) static_assert(c, m)
#else
#define MK_STATIC_ASSERT(c, m) _Static_assert(c, m)
#endif

MK_STATIC_ASSERT(sizeof(MkColor) == 20, "colour value layout");
MK_STATIC_ASSERT(sizeof(MkRealPoint) == 8, "point layout");
MK_STATIC_ASSERT(sizeof(MkRealMatrix) == 24, "matrix layout");
MK_STATIC_ASSERT(sizeof(MkPathAnchor) == 28, "anchor layout");
MK_STATIC_ASSERT(sizeof(MkArtMatchSpec) == 12, "match row layout");

#endif
