// The registry of operations: how the dispatch calls each one with its
// argument list. An operation not listed here runs nothing.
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
#include "palette/dispatch.h"

namespace mkp {

namespace {

struct Registered {
  OpId op;
  Operation run;
};

const Registered kOperations[] = {
    {OpId::kFilterNodeSelection, [](const Args& a) { return FilterNodeSelection(a.at(0)); }},
    {OpId::kCaptureRasterColours, [](const Args&) { return CaptureRasterColours(); }},
    {OpId::kSmoothMeshNodes, [](const Args& a) { return SmoothMeshNodes(a.at(0), a.at(1), a.at(2)); }},
    {OpId::kApplyHandlePreset, [](const Args& a) { return ApplyHandlePreset(a.at(0), a.at(1), a.at(2), a.at(3)); }},
    {OpId::kMakeHandlesRightAngled, [](const Args& a) { return MakeHandlesRightAngled(a.at(0), a.at(1)); }},
    {OpId::kShiftMeshColours, [](const Args& a) { return ShiftMeshColours(a.at(0), a.at(1)); }},
    {OpId::kMirrorMeshColours, [](const Args& a) { return MirrorMeshColours(a.at(0)); }},
    {OpId::kRotateMeshColours, [](const Args& a) { return RotateMeshColours(a.at(0)); }},
    {OpId::kPropagateMeshColours, [](const Args& a) { return PropagateMeshColours(a.at(0), a.at(1)); }},
    {OpId::kFillMeshWithPattern, [](const Args& a) { return FillMeshWithPattern(a.at(0), a.at(1)); }},
    {OpId::kCloneMeshColours, [](const Args& a) { return CloneMeshColours(a.at(0), a.at(1)); }},
    {OpId::kShiftSelection, [](const Args& a) { return ShiftSelection(a.at(0), a.at(1)); }},
    {OpId::kSelectRegionVertices, [](const Args& a) { return SelectRegionVertices(a.at(0)); }},
    {OpId::kSelectRegionPerimeter, [](const Args& a) { return SelectRegionPerimeter(a.at(0), a.at(1), a.at(2)); }},
    {OpId::kSelectRowsColumns, [](const Args& a) { return SelectRowsColumns(a.at(0), a.at(1), a.at(2)); }},
    {OpId::kAlignPoints, [](const Args& a) { return AlignPoints(a.at(0), a.at(1)); }},
    {OpId::kAlignSegmentsAlongPath, [](const Args& a) { return AlignSegmentsAlongPath(a.at(0), a.at(1)); }},
    {OpId::kKnotsToVertices, [](const Args&) { return KnotsToVertices(); }},
    {OpId::kDeleteKnots, [](const Args&) { return DeleteKnots(); }},
    {OpId::kDeleteKnotsKeepHandles, [](const Args&) { return DeleteKnotsKeepHandles(); }},
    {OpId::kVerticesToKnots, [](const Args&) { return VerticesToKnots(); }},
    {OpId::kCutMesh, [](const Args& a) { return CutMesh(a.at(0)); }},
    {OpId::kMeshToLinePaths, [](const Args&) { return MeshToLinePaths(); }},
    {OpId::kMeshToSegmentPaths, [](const Args&) { return MeshToSegmentPaths(); }},
    {OpId::kMeshToPointMarkers, [](const Args&) { return MeshToPointMarkers(); }},
    {OpId::kShowMeshMarkers, [](const Args& a) { return ShowMeshMarkers(a.at(0)); }},
    {OpId::kSingleCellMeshFromPath, [](const Args& a) { return SingleCellMeshFromPath(a.at(0), a.at(1)); }},
    {OpId::kMoveCornerNode, [](const Args&) { return MoveCornerNode(); }},
    {OpId::kAutoMesh, [](const Args&) { return AutoMesh(); }},
    {OpId::kJoinMeshes, [](const Args& a) { return JoinMeshes(a.at(0), a.at(1), a.at(2)); }},
    {OpId::kCreateBrushGrid, [](const Args& a) { return CreateBrushGrid(a.at(0)); }},
    {OpId::kMeshFromBrushGrid, [](const Args& a) { return MeshFromBrushGrid(a.at(0)); }},
    {OpId::kBrushGridPathLookup, [](const Args&) { return BrushGridPathLookup(); }},
    {OpId::kStitchMeshes, [](const Args& a) { return StitchMeshes(a.at(0), a.at(1)); }},
};

}  // namespace

Operation OperationFor(OpId op) {
  for (const Registered& entry : kOperations)
    if (entry.op == op) return entry.run;
  return nullptr;
}

}  // namespace mkp
