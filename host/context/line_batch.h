// Grid lines the plug-in inserts or removes one call at a time, gathered and
// applied to their mesh in one pass.
//
// Inserting or removing one line is a pass over the whole mesh (its nodes
// are laid out anew, every record reindexed); making a brush grid inserts a
// line through every cell and then removes every old interior line, one
// call each: a pass over the mesh per line of it. So consecutive
// calls on one mesh and one axis that a single pass can do together are
// only checked and kept here, and the mesh changes when anything else is
// about to reach the document:
// - the next suite call of any other kind (every suite function of the host
//   applies the lines first, see Guard in access.h),
// - the end of every message, notification and dialog procedure the host
//   calls in the plug-in (the host's own code reads the document only
//   then),
// - the end of the host.
// Until then the mesh is what it was before the first of the calls, and its
// invariants hold. Each call's result code is decided when it is made, from
// the mesh's size as the calls before it leave it.
//
// The result is the mesh the calls give one at a time (Mesh::InsertLines,
// Mesh::DeleteLines). Inserts always join: each is taken to the cell of the
// mesh before the first of them and the part of it that the gathered cuts
// leave (a count per cell, in a Fenwick tree, so that finding it is
// logarithmic). Removals join while each is below all gathered ones, the
// order in which every removed record keeps the place it had before the
// pass. Anything else applies what was gathered and starts anew.
#pragma once

#include <vector>

#include "document.h"

namespace mkh {

class LineBatch;

namespace detail {
// The batch holding gathered lines, or null: at most one at a time in the
// process, so that the check every suite call makes is one load.
extern LineBatch* gPendingLines;
}  // namespace detail

class LineBatch {
 public:
  LineBatch() = default;
  // Applies what is still gathered: the calls that did it have succeeded.
  ~LineBatch();
  LineBatch(const LineBatch&) = delete;
  LineBatch& operator=(const LineBatch&) = delete;

  // Mesh::InsertLine(axis, at) on art's mesh, refused (kMkBadArgumentErr)
  // as it would be then: at not finite, or not strictly inside a cell.
  MkErr Insert(Art* art, Axis axis, double at);
  // Mesh::DeleteLine(axis, line) for a whole number `line`, refused when it
  // is not an interior line then.
  MkErr Delete(Art* art, Axis axis, double line);

  // Applies the gathered lines to their mesh (then reclaims its dead records
  // when no handle holds them, as each call alone would). Nothing is
  // gathered afterwards, also when it throws (bad_alloc).
  void Apply();
  bool Pending() const { return art_ != nullptr; }

 private:
  void Start(Art* art, Axis axis, bool inserting);
  // The cell of the mesh before the cuts that holds cell `current` of the
  // mesh as the gathered cuts leave it, and the part of it that is.
  void Locate(int current, int* cell, int* part) const;

  Art* art_ = nullptr;
  Axis axis_ = kAxisI;
  bool inserting_ = false;
  std::vector<Mesh::LineCut> cuts_;  // cells of the mesh as it was before them
  // Fenwick tree over the cells of the mesh before the cuts, each weighing
  // the parts it is cut into (1 + its cuts so far); 1-based.
  std::vector<int> parts_;
  std::vector<int> removed_;  // lines of the mesh before, each below the one before
  int lowest_ = 0;            // the last line removed
};

// Applies the gathered lines of any host, if there are some.
inline void ApplyPendingLines() {
  if (LineBatch* batch = detail::gPendingLines) batch->Apply();
}

}  // namespace mkh
