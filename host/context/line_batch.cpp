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
  if (!(f > 0) || whole < 0 || whole >= mesh.PieceCount(axis) + gathered) return kMkBadArgumentErr;
  int cell = int(whole);
  if (Pending()) {
    if (cell < lowest_) {
      lowest_ = cell;
    } else if (cell - gathered > highest_) {
      cell -= gathered;
      highest_ = cell;
    } else {
      // A cell already split, or between two that are: the lines so far first.
      Apply();
    }
  }
  if (!Pending()) {
    Start(art, axis, true);
    lowest_ = highest_ = cell;
  }
  cuts_.push_back(Mesh::LineCut{cell, at});
  return kMkNoErr;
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
  cuts.swap(cuts_);
  removed.swap(removed_);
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
