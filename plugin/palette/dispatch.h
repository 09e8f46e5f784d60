// What a click runs: for each picture id and each combination of the Alt and
// Ctrl keys, one operation with its arguments, or nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "mk_sdk.h"

namespace mkp {

// Every operation a click can run. The dispatch reaches each through the
// registry of operations (palette/operations.cpp); one that is not
// registered runs nothing.
enum class OpId {
  kMeshToLinePaths,
  kMeshToSegmentPaths,
  kMeshToPointMarkers,
  kKnotsToVertices,
  kDeleteKnotsKeepHandles,
  kDeleteKnots,
  kShiftMeshColours,
  kMirrorMeshColours,
  kCloneMeshColours,
  kStitchMeshes,
  kCutMesh,
  kRotateMeshColours,
  kSingleCellMeshFromPath,
  kAutoMesh,
  kMeshFromBrushGrid,
  kBrushGridPathLookup,  // the Ctrl variant of the brush-grid reader: looks up paths, changes nothing
  kCreateBrushGrid,
  kVerticesToKnots,
  kShowMeshMarkers,
  kMoveCornerNode,
  kSmoothMeshNodes,
  kApplyHandlePreset,
  kAlignPoints,
  kPropagateMeshColours,
  kFillMeshWithPattern,
  kSelectRegionVertices,
  kSelectRegionPerimeter,
  kSelectRowsColumns,
  kJoinMeshes,
  kShiftSelection,
  kCaptureRasterColours,
  kAlignSegmentsAlongPath,
  kMakeHandlesRightAngled,
  kFilterNodeSelection,
};

// An operation's arguments in the order of its parameters.
using Args = std::vector<int32_t>;

struct Call {
  OpId op;
  Args args;
};

// Keys that can run an operation.
constexpr int32_t kFirstKey = 131, kLastKey = 173;

// The call for a picture id and the masked modifier flags (alt 0x80 or 0,
// ctrl 0x40 or 0); nothing for a key or combination that runs nothing.
std::optional<Call> DispatchEntry(int32_t key, uint32_t alt, uint32_t ctrl);

// Runs the call of DispatchEntry, if any, and drops its result.
void RunDispatchEntry(int32_t key, uint32_t alt, uint32_t ctrl);

// The registered function of an operation, or null.
using Operation = MkErr (*)(const Args& args);
Operation OperationFor(OpId op);

// Tests: told of every call the dispatch makes, registered or not, before it runs.
using DispatchObserver = std::function<void(OpId op, const Args& args)>;
void SetDispatchObserver(DispatchObserver observer);

}  // namespace mkp
