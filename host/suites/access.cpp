/*
 * Turns the handles callers pass in back into host records, and makes new vertex and segment
 * handles. Lookups start from the current host and answer kMkBadHandleErr when there is none. Art
 * handles go through the art registry; mesh handles go through the pool of their kind, then
 * through a check of the mesh they belong to. The out parameter is written only on success, so
 * test the error before using it.
 */
#include "suites/access.h"

namespace mkh {
namespace suites {

bool ValidColor(const MkColor& c) {
  // An unknown kind gets 0 channels and is refused. Only channels in use are tested, so a gray
  // color passes whatever c[1] holds.
  int channels = c.kind == kMkGrayColor ? 1 : c.kind == kMkThreeColor ? 3 : c.kind == kMkFourColor ? 4 : 0;
  if (channels == 0) return false;
  for (int k = 0; k < channels; ++k)
    if (!std::isfinite(c.c[k])) return false;
  return true;
}

MkErr FindArt(MkArtHandle h, Art** out) {
  Host* host = Host::Current();
  if (!host) return kMkBadHandleErr;
  return host->Arts().Find(h, out);
}

MkErr FindArtOfType(MkArtHandle h, int type, Art** out) {
  Art* art = nullptr;
  MkErr err = FindArt(h, &art);
  if (err != kMkNoErr) return err;
  // Disposed art has already failed in FindArt with kMkGoneErr, so this error means live art of
  // another type.
  if (art->type != type) return kMkBadHandleErr;
  *out = art;
  return kMkNoErr;
}

// The mesh art a vertex, segment or selection handle was made for. The host
// filled that pointer itself from a checked art handle, and art records live
// as long as the document, so only the art's state needs a look.
static MkErr CheckMeshArt(const Art* art) {
  if (!art) return kMkBadHandleErr;
  if (!art->alive) return kMkGoneErr;
  return art->type == kMesh ? kMkNoErr : kMkBadHandleErr;
}

MkErr FindVertex(MkMeshVertex h, VertexHandle** out, bool needVertex) {
  Host* host = Host::Current();
  if (!host || !h) return kMkBadHandleErr;
  VertexHandle* r = nullptr;
  MkErr err = host->HandleTable().vertices.Find(h, &r);
  if (err != kMkNoErr) return err;
  if ((err = CheckMeshArt(r->art)) != kMkNoErr) return err;
  // With needVertex false the record comes back even at the end of a walk or after its vertex was
  // removed.
  if (needVertex) {
    if (r->atEnd) return kMkBadHandleErr;
    if (!r->art->mesh.Alive(r->id)) return kMkGoneErr;
  }
  *out = r;
  return kMkNoErr;
}

MkErr FindSegment(MkMeshSegment h, SegmentHandle** out, bool needSegment) {
  Host* host = Host::Current();
  if (!host || !h) return kMkBadHandleErr;
  SegmentHandle* r = nullptr;
  MkErr err = host->HandleTable().segments.Find(h, &r);
  if (err != kMkNoErr) return err;
  if ((err = CheckMeshArt(r->art)) != kMkNoErr) return err;
  if (needSegment) {
    if (r->atEnd) return kMkBadHandleErr;
    if (!r->art->mesh.SegAlive(r->ref.id)) return kMkGoneErr;
  }
  *out = r;
  return kMkNoErr;
}

MkErr FindSelection(MkMeshSelection h, SelectionHandle** out) {
  Host* host = Host::Current();
  if (!host || !h) return kMkBadHandleErr;
  SelectionHandle* r = nullptr;
  MkErr err = host->HandleTable().selections.Find(h, &r);
  if (err != kMkNoErr) return err;
  if ((err = CheckMeshArt(r->art)) != kMkNoErr) return err;
  *out = r;
  return kMkNoErr;
}

MkMeshVertex NewVertex(Art* art, VertexId id) {
  // Needs a current host. Pool records are reused, so the fields must be set afresh, atEnd
  // included.
  VertexHandle* r = Host::Current()->HandleTable().vertices.Acquire();
  r->art = art;
  r->id = id;
  r->atEnd = id == kNoVertex;
  return reinterpret_cast<MkMeshVertex>(r);
}

MkMeshSegment NewSegment(Art* art, SegRef ref) {
  SegmentHandle* r = Host::Current()->HandleTable().segments.Acquire();
  r->art = art;
  r->ref = ref;
  r->atEnd = ref.id == kNoSegment;
  return reinterpret_cast<MkMeshSegment>(r);
}

}  // namespace suites
}  // namespace mkh
