// What every suite function of the host does first: reach the current host,
// turn a handle back into its record (or refuse it), and keep exceptions on
// this side of the boundary.
#pragma once

#include <cmath>
#include <new>
#include <stdexcept>

#include "suites/handles.h"
#include "suites/host.h"

namespace mkh {
namespace suites {

// Runs body, turning any exception into an error code.
template <class F>
MkErr Guard(F&& body) noexcept {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return kMkNoMemoryErr;
  } catch (const std::out_of_range&) {
    return kMkBadArgumentErr;
  } catch (const std::invalid_argument&) {
    return kMkBadArgumentErr;
  } catch (...) {
    return kHostInternalErr;
  }
}

// For predicates: fallback when anything fails.
template <class F>
MkBool GuardBool(MkBool fallback, F&& body) noexcept {
  try {
    return body() ? 1 : 0;
  } catch (...) {
    return fallback;
  }
}

// For arithmetic slots without an error result.
template <class F>
void GuardVoid(F&& body) noexcept {
  try {
    body();
  } catch (...) {
  }
}

inline bool Finite(MkReal x) { return std::isfinite(x); }
inline bool Finite(const MkRealPoint& p) { return std::isfinite(p.h) && std::isfinite(p.v); }
inline Pt ToPt(const MkRealPoint& p) { return {p.h, p.v}; }
inline MkRealPoint ToReal(Pt p) { return {MkReal(p.x), MkReal(p.y)}; }
bool ValidColor(const MkColor& c);

// Live art of the current host's document.
MkErr FindArt(MkArtHandle h, Art** out);
// Live art of one type; kMkBadHandleErr for art of another type.
MkErr FindArtOfType(MkArtHandle h, int type, Art** out);

// A live vertex handle whose mesh is alive; with needVertex also its vertex
// (kMkGoneErr when it was removed, kMkBadHandleErr for an iterator at its end).
MkErr FindVertex(MkMeshVertex h, VertexHandle** out, bool needVertex = true);
// Likewise for segments (kMkBadHandleErr for a walk past its end).
MkErr FindSegment(MkMeshSegment h, SegmentHandle** out, bool needSegment = true);
MkErr FindSelection(MkMeshSelection h, SelectionHandle** out);

// New handles of the current host (with bad_alloc on exhaustion).
MkMeshVertex NewVertex(Art* art, VertexId id);
MkMeshSegment NewSegment(Art* art, SegRef ref);

// The suite tables.
const MkMeshSuite& MeshSuite();
const MkMeshSelectionSuite& MeshSelectionSuite();
const MkMeshVertexSuite& MeshVertexSuite();
const MkMeshSegmentSuite& MeshSegmentSuite();
const MkArtSuite& ArtSuite();
const MkPathSuite& PathSuite();
const MkPathStyleSuite& PathStyleSuite();
const MkMatchingArtSuite& MatchingArtSuite();
const MkMdMemorySuite& MdMemorySuite();
const MkRealMathSuite& RealMathSuite();
const MkRealBezierSuite& RealBezierSuite();
const MkRasterSuite& RasterSuite();

}  // namespace suites
}  // namespace mkh
