/* The four mesh suites.
 *
 * A mesh of iSize x jSize cells has nodes (i, j), 0 <= i <= iSize,
 * 0 <= j <= jSize. Grid lines are rows (constant j, along I) and columns
 * (constant i, along J); a piece of a line runs between two consecutive nodes
 * and is a chain of segments joined at non-node vertices. A segment with k
 * knots has 3k + 4 controls: control 3e is anchor e (0 the start vertex,
 * k + 1 the end vertex), 3e - 1 and 3e + 1 its in- and out-handle ends.
 *
 * Segments at a vertex are numbered over the directions present, in the
 * order -I, -J, +I, +J; a non-node vertex has 0 backward and 1 forward.
 * Every segment call reads the segment in the handle's direction of travel.
 * Vertex, segment and selection handles belong to the caller and are
 * released with VertexRelease, SegmentRelease and SelectionRelease. */
#ifndef MK_MESH_H
#define MK_MESH_H

#include "mk_types.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kMkMeshSuite "AI Mesh Suite"
#define kMkMeshSuiteVersion 3
typedef struct MkMeshSuite {
  MkErr (*MeshGetSize)(MkArtHandle mesh, int32_t* iSize, int32_t* jSize);
  MkErr (*MeshGetSelection)(MkArtHandle mesh, MkMeshSelection* selection);
  MkErr (*MeshGetNode)(MkArtHandle mesh, int32_t i, int32_t j, MkMeshVertex* vertex);
  /* An iterator over every vertex, nodes and others, in the host's order. */
  MkErr (*MeshFirstVertex)(MkArtHandle mesh, MkMeshVertex* iterator);
  /* The segment walk: rows j = 0..jSize, then columns i = 0..iSize. */
  MkErr (*MeshFirstSegment)(MkArtHandle mesh, MkMeshSegment* iterator);
  /* Makes the mesh a plain a x b grid. */
  MkErr (*MeshInitGrid)(MkArtHandle mesh, int32_t a, int32_t b);
  /* A grid line at k + f, 0 < f < 1, between node lines k and k + 1; it gets index k + 1. */
  MkErr (*MeshInsertLineI)(MkArtHandle mesh, MkReal at);
  MkErr (*MeshInsertLineJ)(MkArtHandle mesh, MkReal at);
  /* (u, 0.5) removes the line i = u, (0.5, v) the line j = v; nodes become knots. */
  MkErr (*MeshDeleteLineAt)(MkArtHandle mesh, MkReal u, MkReal v);
} MkMeshSuite;

#define kMkMeshSelectionSuite "AI Mesh Selection Suite"
#define kMkMeshSelectionSuiteVersion 1
typedef struct MkMeshSelectionSuite {
  MkBool (*SelectionHasNone)(MkMeshSelection selection);
  MkBool (*SelectionHasAll)(MkMeshSelection selection);
  MkBool (*SelectionContainsVertex)(MkMeshSelection selection, MkMeshVertex vertex);
  MkErr (*SelectionSelectVertex)(MkMeshSelection selection, MkMeshVertex vertex, MkBool select);
  MkErr (*SelectionRelease)(MkMeshSelection selection);
} MkMeshSelectionSuite;

#define kMkMeshVertexSuite "AI Mesh Vertex Suite"
#define kMkMeshVertexSuiteVersion 1
typedef struct MkMeshVertexSuite {
  MkBool (*VertexAtEnd)(MkMeshVertex iterator);
  MkErr (*VertexNext)(MkMeshVertex iterator);
  MkErr (*VertexRelease)(MkMeshVertex vertex);
  MkBool (*VertexIsNode)(MkMeshVertex vertex);
  MkErr (*VertexGetPoint)(MkMeshVertex vertex, MkRealPoint* point);
  MkErr (*VertexSetPoint)(MkMeshVertex vertex, const MkRealPoint* point);
  MkErr (*VertexGetColor)(MkMeshVertex vertex, MkColor* color);
  MkErr (*VertexSetColor)(MkMeshVertex vertex, const MkColor* color);
  MkErr (*VertexSegmentCount)(MkMeshVertex vertex, int32_t* count);
  /* Segment k, starting at this vertex. */
  MkErr (*VertexGetSegment)(MkMeshVertex vertex, int32_t k, MkMeshSegment* segment);
  /* k of the segment along axis (kMkAxisI/J) on side (kMkSideForward/Backward), or -1. */
  MkErr (*VertexSegmentIndex)(MkMeshVertex vertex, int32_t axis, int32_t side, int32_t* k);
  /* Absolute end of the handle along segment k. */
  MkErr (*VertexGetHandle)(MkMeshVertex vertex, int32_t k, MkRealPoint* end);
  MkErr (*VertexSetHandle)(MkMeshVertex vertex, int32_t k, const MkRealPoint* end);
  /* Marks the handle pair through segment k as smooth (1) or not (0). */
  MkErr (*VertexSetSmooth)(MkMeshVertex vertex, int32_t k, MkBool smooth);
  /* Advance in place to the next vertex along the row / column, towards the larger index. */
  MkErr (*VertexNextI)(MkMeshVertex vertex);
  MkErr (*VertexNextJ)(MkMeshVertex vertex);
  /* dst denotes the vertex of src from now on. */
  MkErr (*VertexCopy)(MkMeshVertex dst, MkMeshVertex src);
  MkBool (*VertexIsSame)(MkMeshVertex a, MkMeshVertex b);
} MkMeshVertexSuite;

#define kMkMeshSegmentSuite "AI Mesh Segment Suite"
#define kMkMeshSegmentSuiteVersion 1
typedef struct MkMeshSegmentSuite {
  MkErr (*SegmentGetStartVertex)(MkMeshSegment segment, MkMeshVertex* vertex);
  MkErr (*SegmentGetEndVertex)(MkMeshSegment segment, MkMeshVertex* vertex);
  MkErr (*SegmentGetStartHandle)(MkMeshSegment segment, MkRealPoint* end);
  /* Moves the start vertex to point and sets its handle end along this segment. */
  MkErr (*SegmentSetStart)(MkMeshSegment segment, const MkRealPoint* point, const MkRealPoint* handle);
  MkErr (*SegmentReverse)(MkMeshSegment segment);
  /* Next / previous segment of the walk order; the direction of travel is kept. */
  MkErr (*SegmentNext)(MkMeshSegment segment);
  MkErr (*SegmentPrev)(MkMeshSegment segment);
  MkBool (*SegmentAtEnd)(MkMeshSegment segment);
  MkErr (*SegmentCountKnots)(MkMeshSegment segment, int32_t* knots);
  MkErr (*SegmentCountControls)(MkMeshSegment segment, int32_t* controls);
  MkErr (*SegmentGetControl)(MkMeshSegment segment, int32_t index, MkRealPoint* point);
  MkErr (*SegmentSetControl)(MkMeshSegment segment, int32_t index, const MkRealPoint* point);
  /* n knots in cubic piece p: controls 0..3p+1 keep numbers and values, later ones move up by 3n. */
  MkErr (*SegmentInsertKnots)(MkMeshSegment segment, int32_t p, int32_t n);
  /* Removes knots p..p+n-1; one fitted cubic replaces the removed chain. */
  MkErr (*SegmentDeleteKnots)(MkMeshSegment segment, int32_t p, int32_t n);
  /* The non-node end vertex becomes a knot; the handle denotes the merged segment. */
  MkErr (*SegmentVertexToKnot)(MkMeshSegment segment);
  /* Knot n becomes a vertex; the handle denotes the part before it. */
  MkErr (*SegmentKnotToVertex)(MkMeshSegment segment, int32_t n);
  MkErr (*SegmentRelease)(MkMeshSegment segment);
} MkMeshSegmentSuite;

#ifdef __cplusplus
}
#endif

#endif
