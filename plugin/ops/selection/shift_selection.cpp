// The selection shift works node by node over the whole grid, whatever is
// selected: along each grid line one state is carried, the state of the node
// last visited, so each node takes its predecessor's state and the first node
// of the line takes the state of the last (the wrap-around).
#include "ops/selection/shift_selection.h"

#include "mesh/line_walk.h"
#include "mesh/mesh.h"

namespace mkp {

namespace {

// One pass: the lines it shifts, and whether it walks them towards the larger
// index (I, J) or the smaller (I', J').
struct ShiftPass {
  int32_t along;  // kMkAxisI: rows, kMkAxisJ: columns
  bool forward;
};

void ShiftLine(MkArtHandle mesh, MkMeshSelection selection, GridLine line, int32_t last, bool forward) {
  ScopedVertex node;
  LineNode(mesh, line, forward ? last : 0, node.Out());
  bool carried = SelectionContainsVertex(selection, node.Get());
  for (int32_t step = 0; step <= last; ++step) {
    LineNode(mesh, line, forward ? step : last - step, node.Out());
    const bool current = SelectionContainsVertex(selection, node.Get());
    SelectionSelectVertex(selection, node.Get(), carried);
    carried = current;
  }
}

void RunPass(MkArtHandle mesh, const MeshStart& start, ShiftPass pass) {
  const bool rows = pass.along == kMkAxisI;
  const int32_t lastLine = rows ? start.JSize() : start.ISize();
  const int32_t lastNode = rows ? start.ISize() : start.JSize();
  for (int32_t index = 0; index <= lastLine; ++index)
    ShiftLine(mesh, start.Selection(), GridLine{pass.along, index}, lastNode, pass.forward);
}

MkErr ShiftMesh(MkArtHandle mesh, int32_t di, int32_t dj) {
  MeshStart start(mesh);
  if (start.Error()) return start.Error();
  if (di == 1) RunPass(mesh, start, {kMkAxisI, true});
  if (di == -1) RunPass(mesh, start, {kMkAxisI, false});
  if (dj == 1) RunPass(mesh, start, {kMkAxisJ, true});
  if (dj == -1) RunPass(mesh, start, {kMkAxisJ, false});
  return kMkNoErr;
}

}  // namespace

MkErr ShiftSelection(int32_t di, int32_t dj) {
  MkErr work = kMkNoErr;
  const MkErr lookup = WithSingleMesh([&](MkArtHandle mesh) { return work = ShiftMesh(mesh, di, dj); });
  return lookup != kMkNoErr ? lookup : work;
}

}  // namespace mkp
