// The registry of operations: how the dispatch calls each one. An operation
// with arguments is called with its named argument struct, read back from the
// call's Args in one place (call::FromArgs). A button whose variant calls an
// operation not listed here does not compile.
#include <initializer_list>

#include "ops/selection/filter_node_selection.h"
#include "ops/colour/capture_raster_colours.h"
#include "ops/handles/apply_handle_preset.h"
#include "ops/handles/right_angle_handles.h"
#include "ops/handles/smooth_nodes.h"
#include "ops/colour/clone_mesh_colours.h"
#include "ops/colour/fill_mesh_with_pattern.h"
#include "ops/colour/mirror_mesh_colours.h"
#include "ops/colour/propagate_mesh_colours.h"
#include "ops/colour/rotate_mesh_colours.h"
#include "ops/colour/shift_mesh_colours.h"
#include "ops/handles/align_points.h"
#include "ops/handles/align_segments_along_path.h"
#include "ops/selection/select_region_perimeter.h"
#include "ops/selection/select_region_vertices.h"
#include "ops/selection/select_rows_columns.h"
#include "ops/selection/shift_selection.h"
#include "ops/topology/convert_knots.h"
#include "ops/topology/cut_mesh.h"
#include "ops/topology/vertices_to_knots.h"
#include "ops/visual/brush_grid.h"
#include "ops/visual/mesh_to_paths.h"
#include "ops/visual/show_mesh_markers.h"
#include "ops/topology/automesh.h"
#include "ops/topology/cell_from_path.h"
#include "ops/topology/move_corner_node.h"
#include "ops/topology/join_meshes.h"
#include "ops/topology/stitch_meshes.h"
#include "palette/button_table.h"
#include "palette/dispatch.h"

namespace mkp {

namespace {

// Maps an operation id to a function that takes the call's flat Args. For an operation with
// arguments, With builds an entry whose function rebuilds the argument struct and passes it to the
// Run overload for that struct, which spells the fields out as parameters. Operations without
// arguments have a small lambda in the table that ignores its Args. The same constexpr table
// serves twice: the compiler checks the button table against it, and OperationFor searches it when
// a click is dispatched.
struct Registered {
  OpId op;
  // A plain function pointer, so a lambda can stand here only if it captures nothing.
  Operation run;
};

// The registry entry of the operation taking the arguments A.
template <class A, MkErr (*Perform)(const A&)>
constexpr Registered With() {
  // Perform is a template parameter, not a captured value, which lets the lambda convert to
  // Operation. Taking the id from A::kOp keeps id and struct from drifting apart. For
  // ShiftColours, Args {1, 0} become di = 1, dj = 0, and Run calls ShiftMeshColours(1, 0).
  // FromArgs reads with at(), so a list shorter than the struct throws, while surplus values are
  // ignored.
  return {A::kOp, [](const Args& args) { return Perform(call::FromArgs<A>(args)); }};
}

// One overload per argument struct; the Perform type in With selects the right one. The fields are
// all int32_t, so swapping two of them in a call below would still compile.
MkErr Run(const call::FilterSelection& a) { return FilterNodeSelection(a.mode); }
MkErr Run(const call::SmoothNodes& a) { return SmoothMeshNodes(a.smoothI, a.smoothJ, a.smoothCorners); }
// Four fields, exactly Variant::kMaxArgs; a fifth would fail the static_assert in Do until that
// limit is raised.
MkErr Run(const call::HandlePreset& a) {
  return ApplyHandlePreset(a.preset, a.betweenSelected, a.alongI, a.alongJ);
}
MkErr Run(const call::RightAngleHandles& a) { return MakeHandlesRightAngled(a.changeJ, a.changeI); }
MkErr Run(const call::ShiftColours& a) { return ShiftMeshColours(a.di, a.dj); }
MkErr Run(const call::MirrorColours& a) { return MirrorMeshColours(a.alongI); }
MkErr Run(const call::RotateColours& a) { return RotateMeshColours(a.clockwise); }
MkErr Run(const call::PropagateColours& a) { return PropagateMeshColours(a.di, a.dj); }
MkErr Run(const call::FillWithPattern& a) { return FillMeshWithPattern(a.onlyAlongI, a.onlyAlongJ); }
MkErr Run(const call::CloneColours& a) { return CloneMeshColours(a.fromLower, a.swapAxes); }
MkErr Run(const call::ShiftSelection& a) { return ShiftSelection(a.di, a.dj); }
MkErr Run(const call::SelectRegion& a) { return SelectRegionVertices(a.nodesOnly); }
MkErr Run(const call::SelectPerimeter& a) { return SelectRegionPerimeter(a.alongI, a.alongJ, a.nodesOnly); }
MkErr Run(const call::SelectRowsColumns& a) { return SelectRowsColumns(a.alongI, a.alongJ, a.nodesOnly); }
MkErr Run(const call::AlignPoints& a) { return AlignPoints(a.axis, a.edge); }
MkErr Run(const call::AlignAlongPath& a) { return AlignSegmentsAlongPath(a.reverse, a.alignHandles); }
MkErr Run(const call::Cut& a) { return CutMesh(a.keepSource); }
MkErr Run(const call::ShowMarkers& a) { return ShowMeshMarkers(a.markerMode); }
MkErr Run(const call::CellFromPath& a) { return SingleCellMeshFromPath(a.keepPath, a.colourFromPath); }
MkErr Run(const call::Join& a) { return JoinMeshes(a.twist, a.secondPair, a.extraRow); }
MkErr Run(const call::CreateBrushGrid& a) { return CreateBrushGrid(a.keepMesh); }
MkErr Run(const call::MeshFromBrushGrid& a) { return MeshFromBrushGrid(a.keepGrid); }
// The struct is still rebuilt before this runs, so the Args must hold one value even though it is
// not used.
MkErr Run(const call::BrushGridPathLookup&) { return BrushGridPathLookup(); }
// The flags arrive as the modifier bits themselves, 0x80 for Alt and 0x40 for Ctrl, so they must
// be tested for non-zero, not compared with 1.
MkErr Run(const call::Stitch& a) { return StitchMeshes(a.alt, a.ctrl); }

// Both lookups go by id, so the order is free; if an id were listed twice, only the first entry
// would be used.
constexpr Registered kOperations[] = {
    With<call::FilterSelection, Run>(),
    {OpId::kCaptureRasterColours, [](const Args&) { return CaptureRasterColours(); }},
    With<call::SmoothNodes, Run>(),
    With<call::HandlePreset, Run>(),
    With<call::RightAngleHandles, Run>(),
    With<call::ShiftColours, Run>(),
    With<call::MirrorColours, Run>(),
    With<call::RotateColours, Run>(),
    With<call::PropagateColours, Run>(),
    With<call::FillWithPattern, Run>(),
    With<call::CloneColours, Run>(),
    With<call::ShiftSelection, Run>(),
    With<call::SelectRegion, Run>(),
    With<call::SelectPerimeter, Run>(),
    With<call::SelectRowsColumns, Run>(),
    With<call::AlignPoints, Run>(),
    With<call::AlignAlongPath, Run>(),
    {OpId::kKnotsToVertices, [](const Args&) { return KnotsToVertices(); }},
    {OpId::kDeleteKnots, [](const Args&) { return DeleteKnots(); }},
    {OpId::kDeleteKnotsKeepHandles, [](const Args&) { return DeleteKnotsKeepHandles(); }},
    {OpId::kVerticesToKnots, [](const Args&) { return VerticesToKnots(); }},
    With<call::Cut, Run>(),
    {OpId::kMeshToLinePaths, [](const Args&) { return MeshToLinePaths(); }},
    {OpId::kMeshToSegmentPaths, [](const Args&) { return MeshToSegmentPaths(); }},
    {OpId::kMeshToPointMarkers, [](const Args&) { return MeshToPointMarkers(); }},
    With<call::ShowMarkers, Run>(),
    With<call::CellFromPath, Run>(),
    {OpId::kMoveCornerNode, [](const Args&) { return MoveCornerNode(); }},
    {OpId::kAutoMesh, [](const Args&) { return AutoMesh(); }},
    With<call::Join, Run>(),
    With<call::CreateBrushGrid, Run>(),
    With<call::MeshFromBrushGrid, Run>(),
    With<call::BrushGridPathLookup, Run>(),
    With<call::Stitch, Run>(),
};

// Must stay constexpr, because the static_assert below depends on it.
constexpr bool IsRegistered(OpId op) {
  for (const Registered& entry : kOperations)
    if (entry.op == op) return true;
  return false;
}

// A row of the button table whose variant calls an operation missing here
// would run nothing: refused when the plug-in is compiled.
constexpr bool EveryVariantIsRegistered() {
  // The test of runs must come first: an empty variant still carries the default op kAutoMesh and
  // would otherwise count as a call to it.
  for (const ButtonRow& row : kButtonTable)
    for (const Variant& v : {row.variants.plain, row.variants.alt, row.variants.ctrl, row.variants.altCtrl})
      if (v.runs && !IsRegistered(v.op)) return false;
  return true;
}
// Covers only operations that some button uses; an OpId without a button can be left out of the
// table and still compile.
static_assert(EveryVariantIsRegistered(), "a button calls an operation that is not registered");

}  // namespace

Operation OperationFor(OpId op) {
  for (const Registered& entry : kOperations)
    if (entry.op == op) return entry.run;
  // RunDispatchEntry tests for this null and then makes no call, though an observer has already
  // been told of it.
  return nullptr;
}

}  // namespace mkp
