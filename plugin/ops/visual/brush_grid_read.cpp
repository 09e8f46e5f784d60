// Reading a brush grid back into a mesh. The k-th path of the line group
// shapes the k-th segment of the new grid's segment walk, the walk of a new
// grid reaching its segments in the order in which the walk of the source
// mesh reached the ends of its pieces.
#include <vector>

#include "mesh/mesh.h"
#include "mesh/segment_walk.h"
#include "ops/visual/brush_grid.h"

namespace mkp {

namespace {

int16_t TypeOf(MkArtHandle art) {
  int16_t type = -1;
  if (!art || ArtGetType(art, &type) != kMkNoErr) return -1;
  return type;
}

MkArtHandle FirstChild(MkArtHandle art) {
  MkArtHandle child = nullptr;
  if (!art || ArtGetFirstChild(art, &child) != kMkNoErr) return nullptr;
  return child;
}

MkArtHandle NextSibling(MkArtHandle art) {
  MkArtHandle next = nullptr;
  if (!art || ArtGetNextSibling(art, &next) != kMkNoErr) return nullptr;
  return next;
}

// The number of children of a group when all are paths and there is at
// least one, else 0.
int32_t CountPathChildren(MkArtHandle group) {
  int32_t count = 0;
  for (MkArtHandle child = FirstChild(group); child; child = NextSibling(child)) {
    if (TypeOf(child) != kMkPathArt) return 0;
    ++count;
  }
  return count;
}

// A size: a path counts 1, a group the number of its paths.
int32_t SizeOf(MkArtHandle sizeArt) {
  return TypeOf(sizeArt) == kMkPathArt ? 1 : CountPathChildren(sizeArt);
}

bool IsGroupOrPath(MkArtHandle art) {
  const int16_t type = TypeOf(art);
  return type == kMkGroupArt || type == kMkPathArt;
}

// Handle ends retracted onto both anchors of a piece are put on its chord,
// a third of the way from each anchor.
void StraightHandlesOnChord(std::vector<MkPathAnchor>* anchors) {
  for (size_t a = 1; a < anchors->size(); ++a) {
    MkPathAnchor& near = (*anchors)[a - 1];
    MkPathAnchor& far = (*anchors)[a];
    if (!PointEqual(far.in, far.p) || !PointEqual(near.out, near.p)) continue;
    PointInterpolate(near.p, far.p, 1.0f / 3, &far.in);
    PointInterpolate(far.p, near.p, 1.0f / 3, &near.out);
  }
}

void ShapeSegment(MkMeshSegment segment, MkArtHandle line) {
  int32_t n = 0;
  if (!line || PathGetAnchorCount(line, &n) != kMkNoErr || n < 2) return;
  std::vector<MkPathAnchor> anchors(static_cast<size_t>(n));
  if (PathGetAnchors(line, 0, n, anchors.data()) != kMkNoErr) return;
  StraightHandlesOnChord(&anchors);
  if (n > 2) (void)SegmentInsertKnots(segment, 0, n - 2);
  for (int32_t e = 0; e < n; ++e) {
    const MkPathAnchor& anchor = anchors[size_t(e)];
    if (e > 0) (void)SegmentSetControl(segment, 3 * e - 1, anchor.in);
    (void)SegmentSetControl(segment, 3 * e, anchor.p);
    if (e < n - 1) (void)SegmentSetControl(segment, 3 * e + 1, anchor.out);
  }
}

// The node colour a cell gives: its fill alone, its stroke alone, grey when
// neither is painted; none when both are.
bool CellColour(MkArtHandle cell, MkColor* colour) {
  MkPathStyle style{};
  if (PathGetStyle(cell, &style) != kMkNoErr) return false;
  if (style.fillPaint && style.strokePaint) return false;
  if (style.fillPaint)
    *colour = style.fillColor;
  else if (style.strokePaint)
    *colour = style.strokeColor;
  else
    *colour = MkColor{kMkThreeColor, {0.8f, 0.8f, 0.8f, 0}};
  return true;
}

}  // namespace

bool ReadBrushGridSize(MkArtHandle group, int32_t* iCount, int32_t* jCount) {
  MkArtHandle sizeI = FirstChild(group);
  if (!IsGroupOrPath(sizeI)) return false;
  MkArtHandle sizeJ = NextSibling(sizeI);
  if (!IsGroupOrPath(sizeJ)) return false;
  MkArtHandle lines = NextSibling(sizeJ);
  if (TypeOf(lines) != kMkGroupArt) return false;
  MkArtHandle cells = NextSibling(lines);
  if (TypeOf(cells) != kMkGroupArt) return false;
  if (MkArtHandle fifth = NextSibling(cells)) {
    if (TypeOf(fifth) != kMkPathArt || NextSibling(fifth)) return false;
  }
  const int32_t i = SizeOf(sizeI), j = SizeOf(sizeJ);
  if (i == 0 || j == 0) return false;
  if (CountPathChildren(lines) != 2 * i * j + i + j) return false;
  if (CountPathChildren(cells) != (i + 1) * (j + 1)) return false;
  *iCount = i;
  *jCount = j;
  return true;
}

void BuildMeshFromBrushGrid(MkArtHandle group, int32_t iCount, int32_t jCount) {
  MkArtHandle mesh = nullptr;
  if (ArtCreate(kMkMeshArt, kMkPlaceAbove, group, &mesh) != kMkNoErr) return;
  (void)MeshInitGrid(mesh, iCount, jCount);
  (void)ArtSetAttributes(mesh, kMkArtSelected, 1);

  MkArtHandle lines = NextSibling(NextSibling(FirstChild(group)));
  MkArtHandle line = FirstChild(lines);
  (void)ForEachSegment(mesh, [&](MkMeshSegment segment) {
    ShapeSegment(segment, line);
    line = NextSibling(line);
  });

  MkArtHandle cell = FirstChild(NextSibling(lines));
  for (int32_t k = 0; k <= jCount; ++k) {
    for (int32_t l = 0; l <= iCount; ++l) {
      MkColor colour{};
      if (cell && CellColour(cell, &colour)) {
        ScopedVertex node;
        if (MeshGetNode(mesh, l, k, node.Out()) == kMkNoErr) (void)VertexSetColor(node.Get(), colour);
      }
      cell = NextSibling(cell);
    }
  }
}

MkErr MeshFromBrushGrid(int32_t keepGrid) {
  ArtLookup groups(kMkGroupArt);
  for (int32_t k = 0; k < groups.Count(); ++k) {
    int32_t iCount = 0, jCount = 0;
    if (!ReadBrushGridSize(groups[k], &iCount, &jCount)) continue;
    BuildMeshFromBrushGrid(groups[k], iCount, jCount);
    if (!keepGrid) (void)ArtDispose(groups[k]);
  }
  return groups.Error();
}

MkErr BrushGridPathLookup() {
  ArtLookup paths(kMkPathArt);
  return paths.Error();
}

}  // namespace mkp
