// The four mesh suites as the operations call them: one inline forward per
// host operation, named as the host names it. Inputs by const&, outputs by
// pointer, predicates as bool. Valid only while the suites are bound.
#pragma once

#include "frame/suites.h"

namespace mkp {

// --- AI Mesh Suite ----------------------------------------------------------
inline MkErr MeshGetSize(MkArtHandle mesh, int32_t* iSize, int32_t* jSize) { return gSuites.mesh->MeshGetSize(mesh, iSize, jSize); }
// The caller owns the handle that comes back and ends it with SelectionRelease; MeshStart leaves
// that to a ScopedSelection.
inline MkErr MeshGetSelection(MkArtHandle mesh, MkMeshSelection* selection) { return gSuites.mesh->MeshGetSelection(mesh, selection); }
// Indices count nodes, not cells, so they run 0 .. iSize and 0 .. jSize inclusive: a 4 x 3 mesh
// has 5 x 4 = 20 nodes. Each call gives a handle to release, which a ScopedVertex declared inside
// the loop does on every pass.
inline MkErr MeshGetNode(MkArtHandle mesh, int32_t i, int32_t j, MkMeshVertex* vertex) { return gSuites.mesh->MeshGetNode(mesh, i, j, vertex); }
// Starts a walk over the mesh's vertices: test VertexAtEnd, use the handle, then advance it with
// VertexNext. It is one handle throughout, released once after the walk.
inline MkErr MeshFirstVertex(MkArtHandle mesh, MkMeshVertex* iterator) { return gSuites.mesh->MeshFirstVertex(mesh, iterator); }
// The segment counterpart of MeshFirstVertex, with SegmentAtEnd, SegmentNext and SegmentRelease in
// the same roles.
inline MkErr MeshFirstSegment(MkArtHandle mesh, MkMeshSegment* iterator) { return gSuites.mesh->MeshFirstSegment(mesh, iterator); }
inline MkErr MeshInitGrid(MkArtHandle mesh, int32_t a, int32_t b) { return gSuites.mesh->MeshInitGrid(mesh, a, b); }
// The position is an MkReal, not an int32_t as in MeshGetNode, so it can name a place between two
// existing lines.
inline MkErr MeshInsertLineI(MkArtHandle mesh, MkReal at) { return gSuites.mesh->MeshInsertLineI(mesh, at); }
inline MkErr MeshInsertLineJ(MkArtHandle mesh, MkReal at) { return gSuites.mesh->MeshInsertLineJ(mesh, at); }
inline MkErr MeshDeleteLineAt(MkArtHandle mesh, MkReal u, MkReal v) { return gSuites.mesh->MeshDeleteLineAt(mesh, u, v); }

// --- AI Mesh Selection Suite --------------------------------------------------
inline bool SelectionHasNone(MkMeshSelection selection) { return gSuites.selection->SelectionHasNone(selection) != 0; }
// ComputeSelectionBox asks this first, because a yes gives the whole grid without a query for each
// node.
inline bool SelectionHasAll(MkMeshSelection selection) { return gSuites.selection->SelectionHasAll(selection) != 0; }
inline bool SelectionContainsVertex(MkMeshSelection selection, MkMeshVertex vertex) { return gSuites.selection->SelectionContainsVertex(selection, vertex) != 0; }
// One call for both changes: true selects the vertex, false deselects it.
inline MkErr SelectionSelectVertex(MkMeshSelection selection, MkMeshVertex vertex, bool select) { return gSuites.selection->SelectionSelectVertex(selection, vertex, select ? 1 : 0); }
// This is the release function of ScopedSelection, so its signature must keep matching that
// template's Release parameter. A handle held by a ScopedSelection must not be passed here
// directly, or it would be released twice.
inline MkErr SelectionRelease(MkMeshSelection selection) { return gSuites.selection->SelectionRelease(selection); }

// --- AI Mesh Vertex Suite -----------------------------------------------------
inline bool VertexAtEnd(MkMeshVertex iterator) { return gSuites.vertex->VertexAtEnd(iterator) != 0; }
// Moves the given handle itself and returns no new one; whatever is needed of the current vertex
// has to be read before the step.
inline MkErr VertexNext(MkMeshVertex iterator) { return gSuites.vertex->VertexNext(iterator); }
// Scoped calls this only for a non-null handle and drops the returned code.
inline MkErr VertexRelease(MkMeshVertex vertex) { return gSuites.vertex->VertexRelease(vertex); }
// Tells a grid node from a vertex lying between two nodes on a line; WalkLine visits both kinds,
// so a visitor that wants only nodes has to ask.
inline bool VertexIsNode(MkMeshVertex vertex) { return gSuites.vertex->VertexIsNode(vertex) != 0; }
inline MkErr VertexGetPoint(MkMeshVertex vertex, MkRealPoint* point) { return gSuites.vertex->VertexGetPoint(vertex, point); }
inline MkErr VertexSetPoint(MkMeshVertex vertex, const MkRealPoint& point) { return gSuites.vertex->VertexSetPoint(vertex, &point); }
inline MkErr VertexGetColor(MkMeshVertex vertex, MkColor* color) { return gSuites.vertex->VertexGetColor(vertex, color); }
inline MkErr VertexSetColor(MkMeshVertex vertex, const MkColor& color) { return gSuites.vertex->VertexSetColor(vertex, &color); }
inline MkErr VertexSegmentCount(MkMeshVertex vertex, int32_t* count) { return gSuites.vertex->VertexSegmentCount(vertex, count); }
// `k` is the vertex's own numbering, 0 .. count - 1 with the count from VertexSegmentCount. The
// segment is a new handle for the caller to release.
inline MkErr VertexGetSegment(MkMeshVertex vertex, int32_t k, MkMeshSegment* segment) { return gSuites.vertex->VertexGetSegment(vertex, k, segment); }
inline MkErr VertexSegmentIndex(MkMeshVertex vertex, int32_t axis, int32_t side, int32_t* k) { return gSuites.vertex->VertexSegmentIndex(vertex, axis, side, k); }
inline MkErr VertexGetHandle(MkMeshVertex vertex, int32_t k, MkRealPoint* end) { return gSuites.vertex->VertexGetHandle(vertex, k, end); }
inline MkErr VertexSetHandle(MkMeshVertex vertex, int32_t k, const MkRealPoint& end) { return gSuites.vertex->VertexSetHandle(vertex, k, &end); }
inline MkErr VertexSetSmooth(MkMeshVertex vertex, int32_t k, bool smooth) { return gSuites.vertex->VertexSetSmooth(vertex, k, smooth ? 1 : 0); }
// Steps the handle in place along a row. WalkLine picks this or VertexNextJ through one function
// pointer, so the two signatures must stay alike.
inline MkErr VertexNextI(MkMeshVertex vertex) { return gSuites.vertex->VertexNextI(vertex); }
inline MkErr VertexNextJ(MkMeshVertex vertex) { return gSuites.vertex->VertexNextJ(vertex); }
// The destination comes first, then the source; both have the same type, so a swapped call
// compiles and copies the wrong way.
inline MkErr VertexCopy(MkMeshVertex dst, MkMeshVertex src) { return gSuites.vertex->VertexCopy(dst, src); }
// Compares the vertices denoted, not the handle values. WalkLine needs this to stop, since its
// walking handle and its end handle come from separate MeshGetNode calls.
inline bool VertexIsSame(MkMeshVertex a, MkMeshVertex b) { return gSuites.vertex->VertexIsSame(a, b) != 0; }

// --- AI Mesh Segment Suite ----------------------------------------------------
inline MkErr SegmentGetStartVertex(MkMeshSegment segment, MkMeshVertex* vertex) { return gSuites.segment->SegmentGetStartVertex(segment, vertex); }
// Gives a vertex handle that the caller releases apart from the segment's own, usually through a
// ScopedVertex.
inline MkErr SegmentGetEndVertex(MkMeshSegment segment, MkMeshVertex* vertex) { return gSuites.segment->SegmentGetEndVertex(segment, vertex); }
inline MkErr SegmentGetStartHandle(MkMeshSegment segment, MkRealPoint* end) { return gSuites.segment->SegmentGetStartHandle(segment, end); }
// Sets the start point and its handle in one call. Both are MkRealPoint, so only the order, point
// then handle, tells them apart.
inline MkErr SegmentSetStart(MkMeshSegment segment, const MkRealPoint& point, const MkRealPoint& handle) { return gSuites.segment->SegmentSetStart(segment, &point, &handle); }
inline MkErr SegmentReverse(MkMeshSegment segment) { return gSuites.segment->SegmentReverse(segment); }
// Like VertexNext, this moves the segment handle in place; SegmentAtEnd has to be asked before the
// handle is used again.
inline MkErr SegmentNext(MkMeshSegment segment) { return gSuites.segment->SegmentNext(segment); }
inline MkErr SegmentPrev(MkMeshSegment segment) { return gSuites.segment->SegmentPrev(segment); }
inline bool SegmentAtEnd(MkMeshSegment segment) { return gSuites.segment->SegmentAtEnd(segment) != 0; }
inline MkErr SegmentCountKnots(MkMeshSegment segment, int32_t* knots) { return gSuites.segment->SegmentCountKnots(segment, knots); }
inline MkErr SegmentCountControls(MkMeshSegment segment, int32_t* controls) { return gSuites.segment->SegmentCountControls(segment, controls); }
inline MkErr SegmentGetControl(MkMeshSegment segment, int32_t index, MkRealPoint* point) { return gSuites.segment->SegmentGetControl(segment, index, point); }
// Takes the same index as SegmentGetControl, which counts control points; the range comes from
// SegmentCountControls, not from SegmentCountKnots.
inline MkErr SegmentSetControl(MkMeshSegment segment, int32_t index, const MkRealPoint& point) { return gSuites.segment->SegmentSetControl(segment, index, &point); }
inline MkErr SegmentInsertKnots(MkMeshSegment segment, int32_t p, int32_t n) { return gSuites.segment->SegmentInsertKnots(segment, p, n); }
inline MkErr SegmentDeleteKnots(MkMeshSegment segment, int32_t p, int32_t n) { return gSuites.segment->SegmentDeleteKnots(segment, p, n); }
inline MkErr SegmentVertexToKnot(MkMeshSegment segment) { return gSuites.segment->SegmentVertexToKnot(segment); }
inline MkErr SegmentKnotToVertex(MkMeshSegment segment, int32_t n) { return gSuites.segment->SegmentKnotToVertex(segment, n); }
// The release function of ScopedSegment, bound to it by signature as SelectionRelease is to
// ScopedSelection.
inline MkErr SegmentRelease(MkMeshSegment segment) { return gSuites.segment->SegmentRelease(segment); }

}  // namespace mkp
