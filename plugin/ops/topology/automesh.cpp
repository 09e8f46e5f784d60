// AutoMesh: the mesh is opened for reading (its selection, node (0, 0) and a
// segment) and nothing of it is read yet; the path is removed.
#include "ops/topology/automesh.h"

#include <optional>

#include "mesh/art_lookup.h"
#include "mesh/mesh.h"

namespace mkp {

MkErr AutoMesh() {
  std::optional<ArtLookup> meshes;  // declared first: its list is released after the path list
  ArtLookup paths(kMkPathArt);
  if (paths.Error() != kMkNoErr) return paths.Error();
  meshes.emplace(kMkMeshArt);
  if (meshes->Error() != kMkNoErr) return meshes->Error();
  if (meshes->Count() != 1 || paths.Count() != 1) return kMkNoErr;

  ScopedSelection selection;
  if (MkErr err = MeshGetSelection((*meshes)[0], selection.Out())) return err;
  ScopedVertex node;
  ScopedSegment segment;
  (void)MeshGetNode((*meshes)[0], 0, 0, node.Out());
  (void)MeshFirstSegment((*meshes)[0], segment.Out());
  (void)ArtDispose(paths[0]);
  return kMkNoErr;
}

}  // namespace mkp
