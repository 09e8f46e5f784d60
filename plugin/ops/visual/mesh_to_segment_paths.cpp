// One path per segment: its k + 2 anchors are the segment's start vertex,
// its k knots and its end vertex, with the segment's handle ends. The first
// failure is kept and the rest of the walk does nothing.
#include "ops/visual/mesh_to_paths.h"

#include <vector>

#include "mesh/art_calls.h"
#include "mesh/art_lookup.h"
#include "mesh/segment_controls.h"
#include "mesh/segment_walk.h"
#include "ops/visual/grid_outline.h"

namespace mkp {

MkErr SegmentPathsOfMesh(MkArtHandle mesh) {
  MkArtHandle group = nullptr;
  if (MkErr err = ArtCreate(kMkGroupArt, kMkPlaceAbove, mesh, &group)) return err;
  (void)ArtSetName(group, "MeshGrid");

  std::vector<MkRealPoint> controls;
  MkErr status = kMkNoErr;
  const MkErr walk = ForEachSegment(mesh, [&](MkMeshSegment segment) {
    if (status == kMkNoErr) status = GetSegmentControls(segment, &controls);
    if (status == kMkNoErr)
      status = AddOutlinePath({kMkPlaceInsideOnTop, group}, AnchorsFromControls(controls), Closing::kOpen, kGridOutline);
  });
  return walk ? walk : status;
}

MkErr MeshToSegmentPaths() { return ForEachSelectedMesh(SegmentPathsOfMesh); }

}  // namespace mkp
