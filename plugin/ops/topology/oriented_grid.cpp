#include "ops/topology/oriented_grid.h"

namespace mkp {

namespace {

// One row of the orientation table: a seam side and the two orientations.
struct OrientationRow {
  int32_t from, to;
  GridOrientation first, second;
};

// The first mesh has its seam at v = vMax, so v runs towards the seam; the
// second has it at v = 0, so v runs away from it. Rows along I set iFromU
// and jFromV, rows along J jFromU and iFromV.
constexpr OrientationRow kOrientations[] = {
    {0, 1, {+1, 0, 0, -1}, {+1, 0, 0, +1}},
    {1, 0, {-1, 0, 0, -1}, {-1, 0, 0, +1}},
    {3, 2, {+1, 0, 0, +1}, {+1, 0, 0, -1}},
    {2, 3, {-1, 0, 0, +1}, {-1, 0, 0, -1}},
    {1, 2, {0, +1, +1, 0}, {0, +1, -1, 0}},
    {2, 1, {0, -1, +1, 0}, {0, -1, -1, 0}},
    {0, 3, {0, +1, -1, 0}, {0, +1, +1, 0}},
    {3, 0, {0, -1, -1, 0}, {0, -1, +1, 0}},
};

// The index a position gives along one host axis: from u (fromU != 0) or v.
int32_t AxisIndex(int32_t fromU, int32_t fromV, int32_t u, int32_t v, int32_t uMax, int32_t vMax) {
  if (fromU > 0) return u;
  if (fromU < 0) return uMax - u;
  if (fromV > 0) return v;
  return vMax - v;
}

int32_t EdgeClass(int32_t x, int32_t xMax) { return x <= 0 ? 0 : x >= xMax ? 2 : 1; }

}  // namespace

GridOrientation OrientationFromCorners(int32_t from, int32_t to, SeamRole role) {
  for (const OrientationRow& row : kOrientations)
    if (row.from == from && row.to == to) return role == SeamRole::kFirst ? row.first : row.second;
  return kIdentityOrientation;
}

NodeIndex OrientedIndex(int32_t u, int32_t v, const GridOrientation& o, int32_t uMax, int32_t vMax) {
  return {AxisIndex(o.iFromU, o.iFromV, u, v, uMax, vMax), AxisIndex(o.jFromU, o.jFromV, u, v, uMax, vMax)};
}

int32_t PositionClass(int32_t u, int32_t v, int32_t uMax, int32_t vMax) {
  return 3 * EdgeClass(v, vMax) + EdgeClass(u, uMax);
}

bool DirectionPresent(int32_t positionClass, LocalDirection d) {
  const int32_t uc = positionClass % 3, vc = positionClass / 3;
  switch (d) {
    case kMinusU: return uc != 0;
    case kMinusV: return vc != 0;
    case kPlusU: return uc != 2;
    case kPlusV: return vc != 2;
  }
  return false;
}

int32_t DirectionCount(int32_t positionClass) {
  int32_t count = 0;
  for (int32_t d = kMinusU; d <= kPlusV; ++d) count += DirectionPresent(positionClass, LocalDirection(d));
  return count;
}

LocalDirection LocalDirectionAt(int32_t positionClass, int32_t number) {
  for (int32_t d = kMinusU; d <= kPlusV; ++d) {
    if (!DirectionPresent(positionClass, LocalDirection(d))) continue;
    if (number-- == 0) return LocalDirection(d);
  }
  return kPlusV;
}

GridDirection MapDirection(const GridOrientation& o, LocalDirection d) {
  const bool alongU = d == kMinusU || d == kPlusU;
  const int32_t iFrom = alongU ? o.iFromU : o.iFromV, jFrom = alongU ? o.jFromU : o.jFromV;
  const int32_t sign = (d == kPlusU || d == kPlusV) ? 1 : -1;
  const int32_t from = iFrom != 0 ? iFrom : jFrom;
  return DirectionAlong(iFrom != 0 ? kMkAxisI : kMkAxisJ, from * sign > 0 ? kMkSideForward : kMkSideBackward);
}

namespace {

// The host numbers a node's segments over the grid directions present, in
// the order of kGridDirections. The directions present at the node are the
// images of the local ones present at its class, so the number of d is how
// many of those images come before d's image.
int32_t ComputeSegmentNumber(const GridOrientation& o, int32_t positionClass, LocalDirection d) {
  if (!DirectionPresent(positionClass, d)) return -1;
  const GridDirection target = MapDirection(o, d);
  int32_t number = 0;
  for (int32_t other = kMinusU; other <= kPlusV; ++other)
    if (DirectionPresent(positionClass, LocalDirection(other)) && MapDirection(o, LocalDirection(other)) < target)
      ++number;
  return number;
}

// The same numbers tabulated once, for every combination of the four
// orientation entries (each -1, 0, +1: 81 codes, of which the eight seam
// orientations matter), every position class and every local direction.
struct SegmentNumberTable {
  static int32_t Code(const GridOrientation& o) {
    return (o.iFromU + 1) + 3 * (o.jFromU + 1) + 9 * (o.iFromV + 1) + 27 * (o.jFromV + 1);
  }
  SegmentNumberTable() {
    for (int32_t code = 0; code < 81; ++code) {
      const GridOrientation o{code % 3 - 1, code / 3 % 3 - 1, code / 9 % 3 - 1, code / 27 - 1};
      for (int32_t c = 0; c < 9; ++c)
        for (int32_t d = kMinusU; d <= kPlusV; ++d)
          number[code][c][d] = int8_t(ComputeSegmentNumber(o, c, LocalDirection(d)));
    }
  }
  int8_t number[81][9][4];
};

}  // namespace

int32_t HostSegmentNumber(const GridOrientation& o, int32_t positionClass, LocalDirection d) {
  static const SegmentNumberTable table;
  const bool valid = o.iFromU >= -1 && o.iFromU <= 1 && o.jFromU >= -1 && o.jFromU <= 1 && o.iFromV >= -1 &&
                     o.iFromV <= 1 && o.jFromV >= -1 && o.jFromV <= 1 && positionClass >= 0 && positionClass < 9 &&
                     d >= kMinusU && d <= kPlusV;
  return valid ? table.number[SegmentNumberTable::Code(o)][positionClass][d] : -1;
}

MkErr OrientedNode(MkArtHandle mesh, int32_t u, int32_t v, const GridOrientation& o, int32_t uMax, int32_t vMax,
                   MkMeshVertex* node) {
  const NodeIndex at = OrientedIndex(u, v, o, uMax, vMax);
  return MeshGetNode(mesh, at.i, at.j, node);
}

MkErr OrientedSegment(MkMeshVertex node, int32_t positionClass, LocalDirection d, const GridOrientation& o,
                      MkMeshSegment* segment) {
  const int32_t k = HostSegmentNumber(o, positionClass, d);
  return k < 0 ? kMkBadArgumentErr : VertexGetSegment(node, k, segment);
}

MkErr OrientedHandle(MkMeshVertex node, int32_t positionClass, LocalDirection d, const GridOrientation& o,
                     MkRealPoint* end) {
  const int32_t k = HostSegmentNumber(o, positionClass, d);
  return k < 0 ? kMkBadArgumentErr : VertexGetHandle(node, k, end);
}

}  // namespace mkp
