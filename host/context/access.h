// What every suite function of the host does first: reach the current host,
// turn a handle back into its record (or refuse it), and keep exceptions on
// this side of the boundary.
#pragma once

#include <cmath>
#include <new>
#include <stdexcept>

#include "handles.h"
#include "host.h"

namespace mkh {
namespace suites {

// Runs body, turning any exception into an error code; grid line calls
// gathered so far stay gathered (the line calls themselves, line_batch.h).
template <class F>
MkErr GuardKeepingLines(F&& body) noexcept {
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

// Applies the gathered grid line calls, then runs body, turning any
// exception into an error code.
template <class F>
MkErr Guard(F&& body) noexcept {
  return GuardKeepingLines([&] {
    ApplyPendingLines();
    return body();
  });
}

// For predicates: fallback when anything fails.
template <class F>
MkBool GuardBool(MkBool fallback, F&& body) noexcept {
  try {
    ApplyPendingLines();
    return body() ? 1 : 0;
  } catch (...) {
    return fallback;
  }
}

// For arithmetic slots without an error result.
template <class F>
void GuardVoid(F&& body) noexcept {
  try {
    ApplyPendingLines();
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
MKH_HOT_INLINE MkErr FindArt(MkArtHandle h, Art** out) {
  Host* host = Host::Current();
  if (!host) return kMkBadHandleErr;
  return host->Arts().Find(h, out);
}

// Live art of one type; kMkBadHandleErr for art of another type.
MKH_HOT_INLINE MkErr FindArtOfType(MkArtHandle h, int type, Art** out) {
  Art* art = nullptr;
  MkErr err = FindArt(h, &art);
  if (err != kMkNoErr) return err;
  if (art->type != type) return kMkBadHandleErr;
  *out = art;
  return kMkNoErr;
}

// The mesh art a vertex, segment or selection handle was made for. The host
// filled that pointer itself from a checked art handle, and art records live
// as long as the document, so only the art's state needs a look.
inline MkErr CheckMeshArt(const Art* art) {
  if (!art) return kMkBadHandleErr;
  if (!art->alive) return kMkGoneErr;
  return art->type == kMesh ? kMkNoErr : kMkBadHandleErr;
}

// The current host's handle table, or null when no host is current.
inline Handles* CurrentHandles() { return detail::gCurrentHandles; }

// A live vertex handle whose mesh is alive; with needVertex also its vertex
// (kMkGoneErr when it was removed, kMkBadHandleErr for an iterator at its end).
MKH_HOT_INLINE MkErr FindVertex(MkMeshVertex h, VertexHandle** out, bool needVertex = true) {
  Handles* handles = CurrentHandles();
  if (!handles || !h) return kMkBadHandleErr;
  VertexHandle* r = nullptr;
  MkErr err = handles->vertices.Find(h, &r);
  if (err != kMkNoErr) return err;
  if ((err = CheckMeshArt(r->art)) != kMkNoErr) return err;
  if (needVertex) {
    if (r->atEnd) return kMkBadHandleErr;
    if (!r->art->mesh->Alive(r->id)) return kMkGoneErr;
  }
  *out = r;
  return kMkNoErr;
}

// Likewise for segments (kMkBadHandleErr for a walk past its end).
MKH_HOT_INLINE MkErr FindSegment(MkMeshSegment h, SegmentHandle** out, bool needSegment = true) {
  Handles* handles = CurrentHandles();
  if (!handles || !h) return kMkBadHandleErr;
  SegmentHandle* r = nullptr;
  MkErr err = handles->segments.Find(h, &r);
  if (err != kMkNoErr) return err;
  if ((err = CheckMeshArt(r->art)) != kMkNoErr) return err;
  if (needSegment) {
    if (r->atEnd) return kMkBadHandleErr;
    if (!r->art->mesh->SegAlive(r->ref.id)) return kMkGoneErr;
  }
  *out = r;
  return kMkNoErr;
}

MKH_HOT_INLINE MkErr FindSelection(MkMeshSelection h, SelectionHandle** out) {
  Handles* handles = CurrentHandles();
  if (!handles || !h) return kMkBadHandleErr;
  SelectionHandle* r = nullptr;
  MkErr err = handles->selections.Find(h, &r);
  if (err != kMkNoErr) return err;
  if ((err = CheckMeshArt(r->art)) != kMkNoErr) return err;
  *out = r;
  return kMkNoErr;
}

// Vertex and segment handles pin their mesh while they live: its records
// are only renumbered (Mesh::Reclaim) when no handle holds one of its ids.
inline void PinMesh(Art* art) {
  if (art) art->mesh->Pin();
}
inline void UnpinMesh(Art* art) {
  if (art) art->mesh->Unpin();
}

// New handles of the current host (with bad_alloc on exhaustion).
MKH_HOT_INLINE MkMeshVertex NewVertex(Art* art, VertexId id) {
  VertexHandle* r = CurrentHandles()->vertices.Acquire();
  PinMesh(art);
  r->art = art;
  r->id = id;
  r->atEnd = id == kNoVertex;
  return reinterpret_cast<MkMeshVertex>(r);
}

MKH_HOT_INLINE MkMeshSegment NewSegment(Art* art, SegRef ref) {
  SegmentHandle* r = CurrentHandles()->segments.Acquire();
  PinMesh(art);
  r->art = art;
  r->ref = ref;
  r->atEnd = ref.id == kNoSegment;
  return reinterpret_cast<MkMeshSegment>(r);
}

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
