#include "ops/topology/join_meshes.h"

#include "mesh/mesh.h"
#include "mesh/replace_sources.h"
#include "ops/topology/find_join_corners.h"
#include "ops/topology/join_mesh_pair.h"

namespace mkp {

namespace {

// The corner pairs of the seam, a1 -> a2 on the first mesh, b1 -> b2 on the
// second, a1 meeting b1.
struct SeamCorners {
  int32_t a1, b1, a2, b2;
};

SeamCorners ChooseSeam(const JoinCorners& c, bool twist, bool secondPair) {
  const int32_t end1 = secondPair ? c.otherEnd1 : c.end1;
  const int32_t end2 = secondPair ? c.otherEnd2 : c.end2;
  if (twist) return {c.corner1, end2, end1, c.corner2};
  return {c.corner1, c.corner2, end1, end2};
}

}  // namespace

MkErr JoinMeshes(int32_t twist, int32_t secondPair, int32_t extraRow) {
  ArtLookup meshes(kMkMeshArt);
  if (meshes.Count() < 2) return meshes.Error();
  const MkArtHandle first = meshes[0], second = meshes[1];

  JoinCorners corners{};
  if (MkErr err = FindJoinCorners(first, second, &corners)) return err;
  const SeamCorners seam = ChooseSeam(corners, twist != 0, secondPair != 0);
  MkArtHandle joined = nullptr;
  if (MkErr err = JoinMeshPair(first, second, seam.a1, seam.b1, seam.a2, seam.b2, extraRow, &joined)) return err;

  ReplaceSourcesByResult(first, second, joined);
  return kMkNoErr;
}

}  // namespace mkp
