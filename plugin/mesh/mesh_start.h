// What grid operations do first on each mesh, and the two ways they read
// its point selection: as a box of node indices, or as "is anything selected".
#pragma once

#include "mesh/handles.h"

namespace mkp {

// The grid size (cells along I and J) and the point selection of one mesh:
// MeshGetSize, then MeshGetSelection. Error() is the first call's failure;
// the work on the mesh ends there.
class MeshStart {
 public:
  explicit MeshStart(MkArtHandle mesh);
  MeshStart(const MeshStart&) = delete;
  MeshStart& operator=(const MeshStart&) = delete;

  MkErr Error() const { return error_; }
  int32_t ISize() const { return iSize_; }
  int32_t JSize() const { return jSize_; }
  MkMeshSelection Selection() const { return selection_.Get(); }

 private:
  int32_t iSize_ = 0, jSize_ = 0;
  ScopedSelection selection_;
  MkErr error_ = kMkNoErr;
};

// Node indices iMin..iMax by jMin..jMax, bounds inclusive; empty when a
// minimum exceeds its maximum, so loops over it run zero times.
struct SelectionBox {
  int32_t iMin, iMax, jMin, jMax;
  bool Empty() const { return iMin > iMax || jMin > jMax; }
};

// The smallest box holding every selected node; non-node vertices widen
// nothing. A wholly selected mesh gives the whole grid without visiting a node.
SelectionBox ComputeSelectionBox(MkArtHandle mesh, const MeshStart& start);

// The empty-selection rule of the point operations: the mesh is skipped
// when nothing of it is selected (asks SelectionHasAll, then SelectionHasNone).
bool SelectionIsEmpty(MkMeshSelection selection);

}  // namespace mkp
