// One path per grid line, gathered along the segment walk, which visits the
// segments of a line one after the other from border to border. Where a line
// ends is told by segment counts: both ends of a line have the same number
// of segments (2 at a corner, 3 at a border node), while the vertices between
// them have another (4 at an interior node, 3 at a node of a border line) or
// are not nodes. So a line is complete at the first node whose count equals
// that of the vertex the line started from.
//
// The first failure is kept (a sticky status) and the rest of the walk does
// nothing.
#include "ops/visual/mesh_to_paths.h"

#include <vector>

#include "mesh/art_calls.h"
#include "mesh/art_lookup.h"
#include "mesh/segment_controls.h"
#include "mesh/segment_walk.h"
#include "ops/visual/grid_outline.h"

namespace mkp {

namespace {

// Whether the start or end vertex of a segment is a node, and its segment count.
MkErr EndVertex(MkMeshSegment segment, bool atStart, bool* isNode, int32_t* count) {
  ScopedVertex vertex;
  const MkErr err = atStart ? SegmentGetStartVertex(segment, vertex.Out()) : SegmentGetEndVertex(segment, vertex.Out());
  if (err) return err;
  *isNode = VertexIsNode(vertex.Get());
  return VertexSegmentCount(vertex.Get(), count);
}

class LineGatherer {
 public:
  explicit LineGatherer(MkArtHandle group) : group_(group) {}

  MkErr Status() const { return status_; }
  void Visit(MkMeshSegment segment) {
    if (status_ == kMkNoErr) status_ = Add(segment);
  }

 private:
  MkErr Add(MkMeshSegment segment) {
    bool isNode = false;
    if (newLine_) {
      if (MkErr err = EndVertex(segment, true, &isNode, &startCount_)) return err;
    }
    if (MkErr err = GetSegmentControls(segment, &controls_)) return err;
    if (controls_.empty()) return kMkNoErr;
    // The first control of a later segment is the last one of the segment before.
    line_.insert(line_.end(), controls_.begin() + (newLine_ ? 0 : 1), controls_.end());
    newLine_ = false;

    int32_t endCount = 0;
    if (MkErr err = EndVertex(segment, false, &isNode, &endCount)) return err;
    if (!isNode || endCount != startCount_) return kMkNoErr;
    const MkErr err =
        AddOutlinePath({kMkPlaceInsideOnTop, group_}, AnchorsFromControls(line_), Closing::kOpen, kGridOutline);
    line_.clear();
    newLine_ = true;
    return err;
  }

  MkArtHandle group_;
  std::vector<MkRealPoint> line_, controls_;  // the line so far; the current segment's
  bool newLine_ = true;
  int32_t startCount_ = 0;
  MkErr status_ = kMkNoErr;
};

}  // namespace

MkErr LinePathsOfMesh(MkArtHandle mesh) {
  MkArtHandle group = nullptr;
  if (MkErr err = ArtCreate(kMkGroupArt, kMkPlaceAbove, mesh, &group)) return err;
  (void)ArtSetName(group, "MeshGridTL");
  LineGatherer gatherer(group);
  if (MkErr err = ForEachSegment(mesh, [&](MkMeshSegment segment) { gatherer.Visit(segment); })) return err;
  return gatherer.Status();  // points of a line left incomplete are dropped
}

MkErr MeshToLinePaths() { return ForEachSelectedMesh(LinePathsOfMesh); }

}  // namespace mkp
