/*
 * Collects grid line changes and passes them to the mesh in one call. Insert and Delete check a
 * request against the size the gathered lines will give, apply the batch first if the request
 * cannot join it, and then record it. Apply empties the batch before it changes the mesh.
 */
#include "line_batch.h"

#include <cmath>

namespace mkh {

namespace detail {
LineBatch* gPendingLines = nullptr;
}  // namespace detail

LineBatch::~LineBatch() {
  try {
    Apply();
  } catch (...) {
  }
}

void LineBatch::Start(Art* art, Axis axis, bool inserting) {
  // Another mesh's or host's lines first: at most one batch is pending.
  if (detail::gPendingLines && detail::gPendingLines != this) detail::gPendingLines->Apply();
  art_ = art;
  axis_ = axis;
  inserting_ = inserting;
  detail::gPendingLines = this;
}

MkErr LineBatch::Insert(Art* art, Axis axis, double at) {
  if (Pending() && (art != art_ || axis != axis_ || !inserting_)) Apply();
  const Mesh& mesh = art->mesh;
  const int gathered = Pending() ? int(cuts_.size()) : 0;
  if (!std::isfinite(at)) return kMkBadArgumentErr;
  const double whole = std::floor(at), f = at - whole;
  // f is 0 on an existing line, so 2.0 is refused; with 4 cells and 2 cuts gathered, 5.5 is still
  // accepted.
  if (!(f > 0) || whole < 0 || whole >= mesh.PieceCount(axis) + gathered) return kMkBadArgumentErr;
  if (!Pending()) {
    Start(art, axis, true);
    // Every cell one part: node i of the tree covers i & -i cells.
    const size_t n = size_t(mesh.PieceCount(axis));
    parts_.assign(n + 1, 0);
    for (size_t i = 1; i <= n; ++i) parts_[i] = int(i & (~i + 1));
  }
  int cell = 0, part = 0;
  Locate(int(whole), &cell, &part);
  for (size_t i = size_t(cell) + 1; i < parts_.size(); i += i & (~i + 1)) ++parts_[i];
  cuts_.push_back(Mesh::LineCut{cell, at, part});
  return kMkNoErr;
}

void LineBatch::Locate(int current, int* cell, int* part) const {
  // The most cells whose parts together do not pass `current`.
  const size_t n = parts_.size() - 1;
  size_t top = 1;
  while (top * 2 <= n) top *= 2;
  size_t at = 0;
  int rest = current;
  // With three cells and the middle one cut once, parts_ is 0, 1, 3, 1: for current = 2, step 2
  // fails (3 > 2) and step 1 succeeds, leaving cell 1, part 1.
  for (size_t step = top; step > 0; step /= 2) {
    if (at + step <= n && parts_[at + step] <= rest) {
      at += step;
      rest -= parts_[at];
    }
  }
  *cell = int(at);
  *part = rest;
}

MkErr LineBatch::Delete(Art* art, Axis axis, double line) {
  if (Pending() && (art != art_ || axis != axis_ || inserting_)) Apply();
  const Mesh& mesh = art->mesh;
  const int gathered = Pending() ? int(removed_.size()) : 0;
  if (!(line >= 1) || line >= mesh.PieceCount(axis) - gathered) return kMkBadArgumentErr;
  const int index = int(line);
  if (Pending() && index >= lowest_) Apply();
  if (!Pending()) Start(art, axis, false);
  lowest_ = index;
  removed_.push_back(index);
  return kMkNoErr;
}

void LineBatch::Apply() {
  if (!Pending()) return;
  Art* art = art_;
  std::vector<Mesh::LineCut> cuts;
  std::vector<int> removed;
  // Emptied before the mesh changes, so that a throw below leaves nothing pending.
  cuts.swap(cuts_);
  removed.swap(removed_);
  parts_ = std::vector<int>();
  art_ = nullptr;
  if (detail::gPendingLines == this) detail::gPendingLines = nullptr;
  // A mesh removed meanwhile has nothing left to change.
  if (!art->alive || art->type != kMesh) return;
  if (inserting_)
    (void)art->mesh->InsertLines(axis_, std::move(cuts));
  else
    (void)art->mesh->DeleteLines(axis_, std::move(removed));
  art->mesh->ReclaimIfIdle();
}

}  // namespace mkh
