// The dispatch table.
//
// Each key has four cells, for no modifier, Alt, Ctrl and Ctrl+Alt. Where an
// operation takes a modifier as an argument, the cell holds the masked value
// itself (128 for Alt, 64 for Ctrl), which the operation reads as "set".
#include "palette/dispatch.h"

#include <utility>

namespace mkp {

namespace {

using Cell = std::optional<Call>;
Call Run(OpId op, Args args = {}) { return Call{op, std::move(args)}; }
constexpr std::nullopt_t kNothing = std::nullopt;

struct KeyRow {
  int32_t key;
  Cell cells[4];  // none, Alt, Ctrl, Ctrl+Alt
};

using O = OpId;

const std::vector<KeyRow>& Table() {
  static const std::vector<KeyRow> table = {
      {131, {Run(O::kMeshToLinePaths), Run(O::kMeshToSegmentPaths), Run(O::kMeshToPointMarkers), kNothing}},
      {132, {Run(O::kKnotsToVertices), Run(O::kDeleteKnotsKeepHandles), Run(O::kDeleteKnots), kNothing}},
      {135, {Run(O::kShiftMeshColours, {1, 0}), Run(O::kShiftMeshColours, {-1, 0}),
             Run(O::kShiftMeshColours, {0, 1}), Run(O::kShiftMeshColours, {0, -1})}},
      {136, {Run(O::kMirrorMeshColours, {1}), kNothing, Run(O::kMirrorMeshColours, {0}), kNothing}},
      {137, {Run(O::kCloneMeshColours, {0, 0}), Run(O::kCloneMeshColours, {1, 0}),
             Run(O::kCloneMeshColours, {0, 1}), Run(O::kCloneMeshColours, {1, 1})}},
      {138, {Run(O::kStitchMeshes, {0, 0}), Run(O::kStitchMeshes, {128, 0}), Run(O::kStitchMeshes, {0, 64}),
             Run(O::kStitchMeshes, {128, 64})}},
      {139, {Run(O::kCutMesh, {0}), Run(O::kCutMesh, {128}), Run(O::kCutMesh, {0}), Run(O::kCutMesh, {128})}},
      {140, {Run(O::kRotateMeshColours, {1}), Run(O::kRotateMeshColours, {0}), kNothing, kNothing}},
      {141, {Run(O::kSingleCellMeshFromPath, {0, 0}), Run(O::kSingleCellMeshFromPath, {0, 128}),
             Run(O::kSingleCellMeshFromPath, {64, 0}), Run(O::kSingleCellMeshFromPath, {64, 128})}},
      {142, {Run(O::kAutoMesh), Run(O::kAutoMesh), Run(O::kAutoMesh), Run(O::kAutoMesh)}},
      {143, {Run(O::kMeshFromBrushGrid, {0}), Run(O::kMeshFromBrushGrid, {128}),
             Run(O::kBrushGridPathLookup, {0}), Run(O::kBrushGridPathLookup, {128})}},
      {144, {Run(O::kCreateBrushGrid, {0}), Run(O::kCreateBrushGrid, {128}), Run(O::kCreateBrushGrid, {0}),
             Run(O::kCreateBrushGrid, {128})}},
      {145, {Run(O::kVerticesToKnots), Run(O::kVerticesToKnots), Run(O::kVerticesToKnots),
             Run(O::kVerticesToKnots)}},
      {146, {Run(O::kShowMeshMarkers, {0}), Run(O::kShowMeshMarkers, {1}), Run(O::kShowMeshMarkers, {2}),
             Run(O::kShowMeshMarkers, {0})}},
      {147, {Run(O::kMoveCornerNode), Run(O::kMoveCornerNode), Run(O::kMoveCornerNode), Run(O::kMoveCornerNode)}},
      {148, {Run(O::kSmoothMeshNodes, {1, 1, 0}), Run(O::kSmoothMeshNodes, {1, 0, 0}),
             Run(O::kSmoothMeshNodes, {0, 1, 0}), Run(O::kSmoothMeshNodes, {0, 0, 1})}},
      {149, {Run(O::kApplyHandlePreset, {0, 0, 0, 0}), Run(O::kApplyHandlePreset, {0, 1, 1, 0}),
             Run(O::kApplyHandlePreset, {0, 1, 0, 1}), Run(O::kApplyHandlePreset, {0, 1, 1, 1})}},
      {150, {Run(O::kAlignPoints, {0, 0}), Run(O::kAlignPoints, {0, 1}), Run(O::kAlignPoints, {0, 2}), kNothing}},
      {151, {Run(O::kApplyHandlePreset, {1, 0, 0, 0}), Run(O::kApplyHandlePreset, {1, 1, 1, 0}),
             Run(O::kApplyHandlePreset, {1, 1, 0, 1}), Run(O::kApplyHandlePreset, {1, 1, 1, 1})}},
      {152, {Run(O::kAlignPoints, {1, 0}), Run(O::kAlignPoints, {1, 1}), Run(O::kAlignPoints, {1, 2}), kNothing}},
      {153, {Run(O::kPropagateMeshColours, {1, 0}), Run(O::kPropagateMeshColours, {-1, 0}),
             Run(O::kPropagateMeshColours, {0, 1}), Run(O::kPropagateMeshColours, {0, -1})}},
      {154, {Run(O::kFillMeshWithPattern, {0, 0}), Run(O::kFillMeshWithPattern, {1, 0}),
             Run(O::kFillMeshWithPattern, {0, 1}), Run(O::kFillMeshWithPattern, {0, 0})}},
      {155, {Run(O::kSelectRegionVertices, {0}), Run(O::kSelectRegionVertices, {0}),
             Run(O::kSelectRegionVertices, {0}), Run(O::kSelectRegionVertices, {0})}},
      {156, {Run(O::kSelectRegionPerimeter, {1, 1, 0}), Run(O::kSelectRegionPerimeter, {1, 0, 0}),
             Run(O::kSelectRegionPerimeter, {0, 1, 0}), Run(O::kSelectRegionPerimeter, {1, 1, 0})}},
      {157, {Run(O::kSelectRowsColumns, {1, 1, 0}), Run(O::kSelectRowsColumns, {1, 0, 0}),
             Run(O::kSelectRowsColumns, {0, 1, 0}), Run(O::kSelectRowsColumns, {1, 1, 0})}},
      {163, {Run(O::kJoinMeshes, {0, 0, 0}), Run(O::kJoinMeshes, {1, 0, 0}), Run(O::kJoinMeshes, {0, 1, 0}),
             Run(O::kJoinMeshes, {1, 1, 0})}},
      {164, {Run(O::kJoinMeshes, {0, 0, 1}), Run(O::kJoinMeshes, {1, 0, 1}), Run(O::kJoinMeshes, {0, 1, 1}),
             Run(O::kJoinMeshes, {1, 1, 1})}},
      {166, {Run(O::kShiftSelection, {1, 0}), Run(O::kShiftSelection, {-1, 0}), Run(O::kShiftSelection, {0, 1}),
             Run(O::kShiftSelection, {0, -1})}},
      {169, {Run(O::kCaptureRasterColours), Run(O::kCaptureRasterColours), Run(O::kCaptureRasterColours),
             Run(O::kCaptureRasterColours)}},
      {170, {Run(O::kAlignSegmentsAlongPath, {0, 1}), Run(O::kAlignSegmentsAlongPath, {1, 1}),
             Run(O::kAlignSegmentsAlongPath, {0, 0}), Run(O::kAlignSegmentsAlongPath, {1, 0})}},
      {172, {Run(O::kMakeHandlesRightAngled, {1, 1}), Run(O::kMakeHandlesRightAngled, {1, 0}),
             Run(O::kMakeHandlesRightAngled, {0, 1}), kNothing}},
      {173, {Run(O::kFilterNodeSelection, {0}), Run(O::kFilterNodeSelection, {1}),
             Run(O::kFilterNodeSelection, {2}), kNothing}},
  };
  return table;
}

DispatchObserver& Observer() {
  static DispatchObserver observer;
  return observer;
}

}  // namespace

std::optional<Call> DispatchEntry(int32_t key, uint32_t alt, uint32_t ctrl) {
  if (key < kFirstKey || key > kLastKey) return std::nullopt;
  int column = (alt ? 1 : 0) + (ctrl ? 2 : 0);
  for (const KeyRow& row : Table()) {
    if (row.key == key) return row.cells[column];
  }
  return std::nullopt;
}

void RunDispatchEntry(int32_t key, uint32_t alt, uint32_t ctrl) {
  std::optional<Call> call = DispatchEntry(key, alt, ctrl);
  if (!call) return;
  if (Observer()) Observer()(call->op, call->args);
  if (Operation run = OperationFor(call->op)) (void)run(call->args);
}

void SetDispatchObserver(DispatchObserver observer) { Observer() = std::move(observer); }

}  // namespace mkp
