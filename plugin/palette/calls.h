// The calls a palette click can make: the operations, their arguments as
// named structs, and one variant of a button (one operation with its
// arguments, or nothing) as a compile-time value the button table holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace mkp {

// Every operation a click can run. The dispatch reaches each through the
// registry of operations (palette/operations.cpp), which every operation a
// button calls must be in.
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

// An operation's arguments in the order of its parameters: the form a call
// takes outside the table (the dispatch observer, OperationFor).
using Args = std::vector<int32_t>;

struct Call {
  OpId op;
  Args args;
};

// The arguments of each operation that takes any, one struct per operation,
// its fields named and ordered as the operation's parameters. kOp ties the
// struct to its operation, so a row cannot pair arguments with the wrong one;
// Fields() lists the fields in declaration order, the order of Args. Flags
// count as set when non-zero; where a field says "the masked key", the row
// holds the modifier's bit itself (kMkAltKey, kMkCtrlKey).
namespace call {

// Colours or selection moved one node along a direction (di, dj): (1, 0) is
// I, (-1, 0) I', (0, 1) J, (0, -1) J'.
struct ShiftColours {
  static constexpr OpId kOp = OpId::kShiftMeshColours;
  int32_t di, dj;
  constexpr auto Fields() const { return std::tie(di, dj); }
};
struct PropagateColours {
  static constexpr OpId kOp = OpId::kPropagateMeshColours;
  int32_t di, dj;
  constexpr auto Fields() const { return std::tie(di, dj); }
};
struct ShiftSelection {
  static constexpr OpId kOp = OpId::kShiftSelection;
  int32_t di, dj;
  constexpr auto Fields() const { return std::tie(di, dj); }
};
struct MirrorColours {
  static constexpr OpId kOp = OpId::kMirrorMeshColours;
  int32_t alongI;
  constexpr auto Fields() const { return std::tie(alongI); }
};
struct RotateColours {
  static constexpr OpId kOp = OpId::kRotateMeshColours;
  int32_t clockwise;
  constexpr auto Fields() const { return std::tie(clockwise); }
};
struct CloneColours {
  static constexpr OpId kOp = OpId::kCloneMeshColours;
  int32_t fromLower, swapAxes;
  constexpr auto Fields() const { return std::tie(fromLower, swapAxes); }
};
struct FillWithPattern {
  static constexpr OpId kOp = OpId::kFillMeshWithPattern;
  int32_t onlyAlongI, onlyAlongJ;
  constexpr auto Fields() const { return std::tie(onlyAlongI, onlyAlongJ); }
};
// alt, ctrl: the masked keys (cross-paired seam ends; a new row of cells).
struct Stitch {
  static constexpr OpId kOp = OpId::kStitchMeshes;
  int32_t alt, ctrl;
  constexpr auto Fields() const { return std::tie(alt, ctrl); }
};
// keepSource: the masked Alt key.
struct Cut {
  static constexpr OpId kOp = OpId::kCutMesh;
  int32_t keepSource;
  constexpr auto Fields() const { return std::tie(keepSource); }
};
// keepPath: the masked Ctrl key; colourFromPath: the masked Alt key.
struct CellFromPath {
  static constexpr OpId kOp = OpId::kSingleCellMeshFromPath;
  int32_t keepPath, colourFromPath;
  constexpr auto Fields() const { return std::tie(keepPath, colourFromPath); }
};
// keepGrid: the masked Alt key.
struct MeshFromBrushGrid {
  static constexpr OpId kOp = OpId::kMeshFromBrushGrid;
  int32_t keepGrid;
  constexpr auto Fields() const { return std::tie(keepGrid); }
};
// The lookup takes no argument: the masked Alt key travels with the call and
// is not read.
struct BrushGridPathLookup {
  static constexpr OpId kOp = OpId::kBrushGridPathLookup;
  int32_t alt;
  constexpr auto Fields() const { return std::tie(alt); }
};
// keepMesh: the masked Alt key.
struct CreateBrushGrid {
  static constexpr OpId kOp = OpId::kCreateBrushGrid;
  int32_t keepMesh;
  constexpr auto Fields() const { return std::tie(keepMesh); }
};
struct ShowMarkers {
  static constexpr OpId kOp = OpId::kShowMeshMarkers;
  int32_t markerMode;
  constexpr auto Fields() const { return std::tie(markerMode); }
};
struct SmoothNodes {
  static constexpr OpId kOp = OpId::kSmoothMeshNodes;
  int32_t smoothI, smoothJ, smoothCorners;
  constexpr auto Fields() const { return std::tie(smoothI, smoothJ, smoothCorners); }
};
// preset: kHandlesThird or kHandlesZero (ops/handles/apply_handle_preset.h).
struct HandlePreset {
  static constexpr OpId kOp = OpId::kApplyHandlePreset;
  int32_t preset, betweenSelected, alongI, alongJ;
  constexpr auto Fields() const { return std::tie(preset, betweenSelected, alongI, alongJ); }
};
// axis: kAlignX or kAlignY; edge 0 the centre, 1 the largest, 2 the smallest.
struct AlignPoints {
  static constexpr OpId kOp = OpId::kAlignPoints;
  int32_t axis, edge;
  constexpr auto Fields() const { return std::tie(axis, edge); }
};
struct AlignAlongPath {
  static constexpr OpId kOp = OpId::kAlignSegmentsAlongPath;
  int32_t reverse, alignHandles;
  constexpr auto Fields() const { return std::tie(reverse, alignHandles); }
};
struct RightAngleHandles {
  static constexpr OpId kOp = OpId::kMakeHandlesRightAngled;
  int32_t changeJ, changeI;
  constexpr auto Fields() const { return std::tie(changeJ, changeI); }
};
struct SelectRegion {
  static constexpr OpId kOp = OpId::kSelectRegionVertices;
  int32_t nodesOnly;
  constexpr auto Fields() const { return std::tie(nodesOnly); }
};
struct SelectPerimeter {
  static constexpr OpId kOp = OpId::kSelectRegionPerimeter;
  int32_t alongI, alongJ, nodesOnly;
  constexpr auto Fields() const { return std::tie(alongI, alongJ, nodesOnly); }
};
struct SelectRowsColumns {
  static constexpr OpId kOp = OpId::kSelectRowsColumns;
  int32_t alongI, alongJ, nodesOnly;
  constexpr auto Fields() const { return std::tie(alongI, alongJ, nodesOnly); }
};
struct Join {
  static constexpr OpId kOp = OpId::kJoinMeshes;
  int32_t twist, secondPair, extraRow;
  constexpr auto Fields() const { return std::tie(twist, secondPair, extraRow); }
};
// mode 0 keeps the nodes, 1 the non-node vertices, 2 inverts the selection.
struct FilterSelection {
  static constexpr OpId kOp = OpId::kFilterNodeSelection;
  int32_t mode;
  constexpr auto Fields() const { return std::tie(mode); }
};

// How many fields the arguments A have.
template <class A>
constexpr size_t kFieldCount = std::tuple_size_v<decltype(std::declval<const A&>().Fields())>;

// The arguments A read back from their Args (as many as A has fields).
template <class A, size_t... K>
A FromArgs(const Args& args, std::index_sequence<K...>) {
  return A{args.at(K)...};
}
template <class A>
A FromArgs(const Args& args) {
  return FromArgs<A>(args, std::make_index_sequence<kFieldCount<A>>());
}

}  // namespace call

// One variant of a button: an operation with its arguments, or nothing. A
// literal type, so the whole button table is checked when it is compiled.
struct Variant {
  static constexpr int kMaxArgs = 4;
  bool runs = false;
  OpId op = OpId::kAutoMesh;
  int count = 0;
  int32_t args[kMaxArgs] = {};

  // The call this variant makes; nothing when it runs nothing.
  std::optional<Call> ToCall() const {
    if (!runs) return std::nullopt;
    return Call{op, Args(args, args + count)};
  }
};

// A variant that runs nothing.
constexpr Variant kNothing{};

// A variant running an operation that takes no arguments.
constexpr Variant Do(OpId op) {
  Variant v;
  v.runs = true;
  v.op = op;
  return v;
}

// A variant running the operation of the arguments a.
template <class A>
constexpr Variant Do(const A& a) {
  static_assert(call::kFieldCount<A> <= Variant::kMaxArgs, "more arguments than a variant holds");
  Variant v = Do(A::kOp);
  std::apply([&v](const auto&... field) { ((v.args[v.count++] = field), ...); }, a.Fields());
  return v;
}

// A button's four variants, by the keys held for the click.
struct Variants {
  Variant plain, alt, ctrl, altCtrl;

  // The variant for the masked modifier flags (zero: the key is up).
  constexpr const Variant& For(uint32_t altFlag, uint32_t ctrlFlag) const {
    if (altFlag) return ctrlFlag ? altCtrl : alt;
    return ctrlFlag ? ctrl : plain;
  }
};

}  // namespace mkp
