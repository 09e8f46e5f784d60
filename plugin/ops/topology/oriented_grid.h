// Seam-local access to a mesh's grid, whatever way the mesh lies at a seam.
//
// Joining and stitching copy two meshes into one grid whose I runs along the
// seam. Each source is addressed by (u, v): u runs along its seam side from
// the side's first corner (u = 0) to its second (u = uMax), v runs across the
// mesh. A first mesh has its seam at v = vMax, a second mesh at v = 0. The
// GridOrientation turns (u, v) into node indices, and the seam-local
// directions -u, -v, +u, +v into the grid directions -I, -J, +I, +J
// (mesh/grid_directions.h).
//
// Directions are numbered at a node over those present, in the order -u, -v,
// +u, +v, as the host numbers the segments of a node over -I, -J, +I, +J; the
// two orders differ unless the orientation is the identity, so a local
// direction and the host's segment number are found through the position
// class (3 vc + uc, uc = 0 at u = 0, 2 at u = uMax, 1 between; vc likewise),
// which tells the directions present.
#pragma once

#include <cstdint>

#include "mesh/grid_directions.h"
#include "mesh/handles.h"
#include "ops/topology/grid_corners.h"

namespace mkp {

// i comes from u or v, j from the other: +1 means i = u (or v), -1 means
// i = uMax - u (or vMax - v), 0 means not from that one. For a side along I
// iFromU and jFromV are set, for a side along J jFromU and iFromV.
struct GridOrientation {
  int32_t iFromU, jFromU, iFromV, jFromV;
  bool operator==(const GridOrientation& o) const {
    return iFromU == o.iFromU && jFromU == o.jFromU && iFromV == o.iFromV && jFromV == o.jFromV;
  }
};

// The joined grid itself: (u, v) is node (u, v).
constexpr GridOrientation kIdentityOrientation{1, 0, 0, 1};

// Which mesh of a seam: the first lies at v <= vMax below its seam, the
// second above its seam at v = 0.
enum class SeamRole { kFirst, kSecond };

// The orientation of a mesh whose seam side runs from corner `from` to the
// adjacent corner `to`. With it, position (0, vMax) of a first mesh is corner
// `from` and (uMax, vMax) is `to`; position (0, 0) of a second mesh is `from`
// and (uMax, 0) is `to`. Corners that are not adjacent give the identity.
GridOrientation OrientationFromCorners(int32_t from, int32_t to, SeamRole role);

// Cells along the seam side (uMax) and across (vMax) of an iSize x jSize
// mesh whose seam runs along I (alongI) or J.
struct SeamExtent {
  int32_t uMax, vMax;
};
inline SeamExtent SeamExtentOf(int32_t iSize, int32_t jSize, bool alongI) {
  return alongI ? SeamExtent{iSize, jSize} : SeamExtent{jSize, iSize};
}

enum LocalDirection : int32_t { kMinusU = 0, kMinusV = 1, kPlusU = 2, kPlusV = 3 };

inline LocalDirection Reverse(LocalDirection d) { return LocalDirection((d + 2) % 4); }

// The node indices of position (u, v).
NodeIndex OrientedIndex(int32_t u, int32_t v, const GridOrientation& orientation, int32_t uMax, int32_t vMax);

// 3 vc + uc: 0, 2, 6, 8 corners, 1, 3, 5, 7 borders, 4 interior.
int32_t PositionClass(int32_t u, int32_t v, int32_t uMax, int32_t vMax);
// Whether d leaves a node of that class into the grid.
bool DirectionPresent(int32_t positionClass, LocalDirection d);
// Directions present at the class: 2, 3 or 4.
int32_t DirectionCount(int32_t positionClass);
// The local direction numbered `number` at the class (0 .. count - 1).
LocalDirection LocalDirectionAt(int32_t positionClass, int32_t number);
// The grid direction a local one maps to.
GridDirection MapDirection(const GridOrientation& orientation, LocalDirection d);
// Whether walking d goes towards larger host indices (+I or +J).
inline bool TowardsLargerIndex(const GridOrientation& orientation, LocalDirection d) {
  return TowardsLargerIndex(MapDirection(orientation, d));
}
// The host's segment number at a node of the class for local direction d;
// -1 when d is absent there.
int32_t HostSegmentNumber(const GridOrientation& orientation, int32_t positionClass, LocalDirection d);

// MeshGetNode of the node at (u, v).
MkErr OrientedNode(MkArtHandle mesh, int32_t u, int32_t v, const GridOrientation& orientation, int32_t uMax,
                   int32_t vMax, MkMeshVertex* node);
// VertexGetSegment / VertexGetHandle of a node of the given position class in
// local direction d; kMkBadArgumentErr when d is absent at that class.
MkErr OrientedSegment(MkMeshVertex node, int32_t positionClass, LocalDirection d, const GridOrientation& orientation,
                      MkMeshSegment* segment);
MkErr OrientedHandle(MkMeshVertex node, int32_t positionClass, LocalDirection d, const GridOrientation& orientation,
                     MkRealPoint* end);

// One mesh seen from a seam: the mesh, its orientation and its extent.
struct OrientedGrid {
  MkArtHandle mesh;
  GridOrientation orientation;
  int32_t uMax, vMax;
};

// The node at one seam-local position, owned: its handle is released when
// the object goes out of scope. Reads and writes through it name directions
// locally. A failed lookup leaves no handle; the calls then fail too.
class LocalNode {
 public:
  LocalNode(const OrientedGrid& grid, int32_t u, int32_t v)
      : orientation_(grid.orientation), class_(PositionClass(u, v, grid.uMax, grid.vMax)) {
    OrientedNode(grid.mesh, u, v, grid.orientation, grid.uMax, grid.vMax, vertex_.Out());
  }

  MkMeshVertex Get() const { return vertex_.Get(); }
  int32_t Class() const { return class_; }
  bool Has(LocalDirection d) const { return DirectionPresent(class_, d); }
  int32_t Number(LocalDirection d) const { return HostSegmentNumber(orientation_, class_, d); }
  MkErr Segment(LocalDirection d, MkMeshSegment* segment) const {
    return OrientedSegment(vertex_.Get(), class_, d, orientation_, segment);
  }
  // The handle end in direction d; the node's own position when d is absent
  // or the host refuses.
  MkRealPoint Handle(LocalDirection d) const {
    MkRealPoint end = Point();
    OrientedHandle(vertex_.Get(), class_, d, orientation_, &end);
    return end;
  }
  MkErr SetHandle(LocalDirection d, const MkRealPoint& end) const {
    const int32_t k = Number(d);
    return k < 0 ? kMkBadArgumentErr : VertexSetHandle(vertex_.Get(), k, end);
  }
  MkRealPoint Point() const {
    MkRealPoint p{0, 0};
    VertexGetPoint(vertex_.Get(), &p);
    return p;
  }
  MkColor Colour() const {
    MkColor c{};
    VertexGetColor(vertex_.Get(), &c);
    return c;
  }

 private:
  ScopedVertex vertex_;
  GridOrientation orientation_;
  int32_t class_;
};

}  // namespace mkp
