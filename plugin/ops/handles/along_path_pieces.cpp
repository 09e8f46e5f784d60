#include "ops/handles/along_path_pieces.h"

#include <algorithm>

#include "mesh/mesh.h"

namespace mkp {

namespace {

constexpr MkReal kThird = 1.0f / 3.0f;

// Cuts piece k at parameter t: anchor k keeps the left part's first handle,
// anchor k + 1 the right part's last, and the new anchor k + 1 at the cut
// takes the two handles that meet there. A piece the host cannot give is
// left whole.
void CutPiece(MkArtHandle path, int32_t k, MkReal t) {
  MkBezier piece{}, left{}, right{};
  if (PathGetBezier(path, k, &piece) != kMkNoErr) return;
  BezierDivide(piece, t, &left, &right);
  MkPathAnchor ends[2]{};
  if (PathGetAnchors(path, k, 2, ends) != kMkNoErr) return;
  ends[0].out = left.p1;
  ends[1].in = right.p2;
  PathSetAnchors(path, k, 2, ends);
  const MkPathAnchor cut{left.p3, left.p2, right.p1, 0};  // smooth: both handles on one tangent
  PathInsertAnchors(path, k, 1, &cut);
}

}  // namespace

void GiveStraightPiecesHandles(std::vector<MkPathAnchor>* anchors) {
  const size_t m = anchors->size();
  for (size_t k = 0; k < m; ++k) {
    MkPathAnchor& from = (*anchors)[k];
    MkPathAnchor& to = (*anchors)[(k + 1) % m];
    if (!PointEqual(to.in, to.p) || !PointEqual(from.out, from.p)) continue;
    // The far anchor first: the result lies a third of the way from the second.
    PointInterpolate(from.p, to.p, kThird, &to.in);
    PointInterpolate(to.p, from.p, kThird, &from.out);
  }
}

void SplitPathPieces(MkArtHandle path, const std::vector<int32_t>& parts) {
  for (int32_t k = int32_t(parts.size()) - 1; k >= 0; --k) {
    int32_t p = parts[size_t(k)];
    // Cutting at (p - 1) / p leaves a left piece of p - 1 equal parts.
    for (int32_t u = p - 1; u >= 1; --u) {
      const MkReal t = MkReal(u) / MkReal(p);
      --p;
      CutPiece(path, k, t);
    }
  }
}

std::vector<int32_t> AnchorMap(int32_t anchors, int32_t nodes) {
  std::vector<int32_t> map(static_cast<size_t>(nodes));
  for (int32_t k = 0; k < nodes; ++k) {
    const MkReal at = MkReal(anchors - 1) * MkReal(k) / MkReal(nodes - 1);
    const int32_t whole = int32_t(RealRoundToMultiple(at, 1, true));
    map[size_t(k)] = std::clamp(whole, int32_t(0), anchors - 1);
  }
  return map;
}

}  // namespace mkp
