/*
 * Turns the selected meshes into one, choosing the way by their number and alt: two go to a single
 * pairwise stitch, more with alt are chained in list order, and the rest go to RunStitchPlanner.
 * The sources are given up only once the whole result stands, so a failure partway leaves them in
 * the document.
 */
#include "ops/topology/stitch_meshes.h"

#include <vector>

#include "mesh/mesh.h"
#include "mesh/replace_sources.h"
#include "ops/topology/find_join_corners.h"
#include "ops/topology/stitch_mesh_pair.h"
#include "ops/topology/stitch_planner.h"

namespace mkp {

namespace {

// One pairwise stitch across the seam FindJoinCorners chooses.
MkErr StitchAcrossNearestSeam(MkArtHandle first, MkArtHandle second, int32_t extraRow, int32_t twist,
                              MkArtHandle* stitched) {
  JoinCorners c{};
  if (MkErr err = FindJoinCorners(first, second, &c)) return err;
  return StitchMeshPair(first, second, c.corner1, c.corner2, c.end1, c.end2, extraRow, stitched, twist);
}

MkErr StitchTwo(MkArtHandle first, MkArtHandle second, int32_t alt, int32_t ctrl) {
  MkArtHandle stitched = nullptr;
  // The flags change places here: ctrl is passed as extraRow and alt as twist.
  if (MkErr err = StitchAcrossNearestSeam(first, second, ctrl, alt, &stitched)) return err;
  ReplaceSourcesByResult(first, second, stitched);
  return kMkNoErr;
}

// The stitch chain over entries 0 .. count - 1. Only the newest result is
// kept in the document; a failure removes it and leaves the sources.
MkErr StitchChain(const ArtLookup& meshes, int32_t ctrl) {
  const int32_t count = meshes.Count();
  MkArtHandle running = meshes[0];
  for (int32_t k = 1; k < count; ++k) {
    MkArtHandle newest = nullptr;
    const MkErr err = StitchAcrossNearestSeam(running, meshes[k], ctrl, 0, &newest);
    // From k = 2 on, running is an intermediate result, not a source. Disposing of it before the
    // error check also removes it when this stitch failed.
    if (k > 1) ArtDispose(running);
    if (err) return err;
    running = newest;
  }
  // At least three meshes get here, so running is a new mesh and not meshes[0], which is disposed
  // of below.
  for (int32_t k = 0; k < count; ++k) ArtSetAttributes(meshes[k], kMkArtSelected, 0);
  ArtSetAttributes(running, kMkArtSelected, 1);
  for (int32_t k = 0; k < count; ++k) ArtDispose(meshes[k]);
  return kMkNoErr;
}

}  // namespace

MkErr StitchMeshes(int32_t alt, int32_t ctrl) {
  ArtLookup meshes(kMkMeshArt);
  const int32_t count = meshes.Count();
  if (count == 2) return StitchTwo(meshes[0], meshes[1], alt, ctrl);
  if (count == 0) return meshes.Error();
  if (alt) return count > 1 ? StitchChain(meshes, ctrl) : kMkNoErr;
  std::vector<MkArtHandle> list(count);
  for (int32_t k = 0; k < count; ++k) list[k] = meshes[k];
  if (MkErr err = RunStitchPlanner(list.data(), count, ctrl)) return err;
  // The planner selects its result but leaves the sources in place.
  for (MkArtHandle mesh : list) ArtDispose(mesh);
  return kMkNoErr;
}

}  // namespace mkp
