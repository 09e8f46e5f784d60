// The workbench's undo and redo over model snapshots.
//
// A snapshot is the art tree of the document as it stood: for every live art,
// in stacking order depth first, the Art record it is (its handle), its parent
// in the snapshot and a shared, read-only copy of its content (art_content.h).
// Taking a snapshot "like" an earlier one shares the copies of every art whose
// content is unchanged, so a step that changes one mesh costs one copy of that
// mesh, and comparing two snapshots taken that way is comparing pointers.
//
// Restoring puts the content back into the same Art records (so art keeps its
// handle and the workbench's uid across undo and redo) and revives records
// that had gone; live art that the snapshot does not hold goes (!alive) and
// its heavy content is freed, so stale handles answer "gone" and dead models
// are not kept in the pool.
//
// History invariants: each stack holds at most `steps` snapshots; the copies
// the two stacks hold, counted once however many snapshots share them, stay
// within `bytes` (estimated, ContentBytes), the oldest undo step being dropped
// first, then the farthest redo step; a new change empties the redo stack.
#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <unordered_set>
#include <vector>

#include "document.h"

namespace mkh {

// One art's content frozen in a snapshot.
struct ArtBody {
  explicit ArtBody(const Art& from);
  Art art;           // content only: no parent, no children
  size_t bytes = 0;  // ContentBytes of art
  int uses = 0;      // snapshots of the history holding it
};

struct Snapshot {
  struct Entry {
    Art* origin = nullptr;  // the document's record
    int parent = -1;        // index of the parent entry; -1: the layer
    std::shared_ptr<ArtBody> body;
  };
  std::vector<Entry> entries;
  std::shared_ptr<const nlohmann::json> extra;  // the document's unknown keys
  std::shared_ptr<ArtBody> root;                // the layer's own content
};

// The document now; art whose content equals its copy in `like` shares it.
Snapshot TakeSnapshot(const Document& doc, const Snapshot* like);
// Whether two snapshots hold the same tree and content.
bool SameSnapshot(const Snapshot& a, const Snapshot& b);
// The records whose content or place differs between two snapshots, and
// those in only one of them.
std::vector<Art*> ChangedArt(const Snapshot& before, const Snapshot& after);
// Makes the document what the snapshot holds (see above).
void RestoreSnapshot(const Snapshot& snapshot, Document* doc);
// A document of its own with what the snapshot holds (new records, the
// content copied), for work done outside the workbench's lock.
void SnapshotDocument(const Snapshot& snapshot, Document* out);
// Frees the content of every gone record of the pool (DropContent).
void DropGoneContent(Document* doc);

class History {
 public:
  History(size_t steps, size_t bytes) : steps_(steps), bytesLimit_(bytes) {}
  ~History() { Clear(); }
  History(const History&) = delete;
  History& operator=(const History&) = delete;

  // The document as it was before a change that has just been made.
  void Record(Snapshot before);
  // The snapshot to go back to, given the current one; false when there is none.
  bool Undo(Snapshot current, Snapshot* back);
  bool Redo(Snapshot current, Snapshot* forward);
  void Clear();

  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }
  size_t UndoDepth() const { return undo_.size(); }
  size_t RedoDepth() const { return redo_.size(); }
  // The estimated bytes of the copies the stacks hold.
  size_t Bytes() const { return bytes_; }

 private:
  void Hold(const Snapshot& s);
  void Release(const Snapshot& s);
  void Push(std::deque<Snapshot>* stack, Snapshot s);
  void Trim();

  size_t steps_, bytesLimit_;
  size_t bytes_ = 0;
  std::deque<Snapshot> undo_, redo_;  // newest at the back
};

}  // namespace mkh
