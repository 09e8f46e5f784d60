/*
 * Copies a document's art tree into snapshots, puts snapshots back, and keeps them on an undo and
 * a redo stack bounded by steps and bytes. The caller takes a snapshot before a change and hands
 * it to Record; Undo and Redo only exchange snapshots, and applying the returned one is a separate
 * call to RestoreSnapshot. Entries refer to Art records by plain pointer, so the records must stay
 * in the pool while a snapshot names them, which is why restoring marks art as gone instead of
 * erasing it. The use count in each shared ArtBody ties the stacks to the byte total.
 */
#include "workbench_history.h"

#include <unordered_map>
#include <utility>

#include "art_content.h"

namespace mkh {
namespace {

// Where each record stands in a snapshot.
using EntryIndex = std::unordered_map<const Art*, size_t>;

// Lets Walk and ChangedArt find a record's former entry without searching the whole list for each
// art.
EntryIndex IndexOf(const Snapshot& s) {
  EntryIndex index;
  index.reserve(s.entries.size());
  for (size_t k = 0; k < s.entries.size(); ++k) index.emplace(s.entries[k].origin, k);
  return index;
}

// Adds the live art below parent, each entry ahead of its children. A group with two children
// directly on the layer gives entry 0 with parent -1, then entries 1 and 2 with parent 0. Art that
// is not alive is skipped along with everything below it.
void Walk(const Art& parent, int parentEntry, const EntryIndex& known, const Snapshot* like, Snapshot* out) {
  for (Art* child : parent.children) {
    if (!child->alive) continue;
    Snapshot::Entry e;
    e.origin = child;
    e.parent = parentEntry;
    auto it = known.find(child);
    if (it != known.end() && SameContent(like->entries[it->second].body->art, *child))
      e.body = like->entries[it->second].body;
    else
      e.body = std::make_shared<ArtBody>(*child);
    out->entries.push_back(std::move(e));
    // The entry was just added, so its index is the size less one; the argument is worked out
    // before the call adds more.
    Walk(*child, int(out->entries.size()) - 1, known, like, out);
  }
}

void MarkGone(Art* art) {
  art->alive = false;
  for (Art* child : art->children) MarkGone(child);
}

}  // namespace

ArtBody::ArtBody(const Art& from) : art(ContentCopy(from)), bytes(ContentBytes(from)) {}

Snapshot TakeSnapshot(const Document& doc, const Snapshot* like) {
  Snapshot s;
  // Without an earlier snapshot the index is empty, so Walk finds nothing in it and never
  // dereferences the null pointer.
  const EntryIndex known = like ? IndexOf(*like) : EntryIndex();
  s.entries.reserve(like ? like->entries.size() : 16);
  Walk(doc.root, -1, known, like, &s);
  s.extra = like && like->extra && *like->extra == doc.extra ? like->extra
                                                            : std::make_shared<const nlohmann::json>(doc.extra);
  s.root = like && like->root && SameContent(like->root->art, doc.root) ? like->root
                                                                       : std::make_shared<ArtBody>(doc.root);
  return s;
}

bool SameSnapshot(const Snapshot& a, const Snapshot& b) {
  if (a.entries.size() != b.entries.size()) return false;
  // Compared position by position, so art that was only restacked makes the snapshots differ.
  // Bodies that are the same object need no look at their content.
  for (size_t k = 0; k < a.entries.size(); ++k) {
    const Snapshot::Entry &p = a.entries[k], &q = b.entries[k];
    if (p.origin != q.origin || p.parent != q.parent) return false;
    if (p.body != q.body && !SameContent(p.body->art, q.body->art)) return false;
  }
  const bool sameExtra = a.extra == b.extra || (a.extra && b.extra && *a.extra == *b.extra);
  const bool sameRoot = a.root == b.root || (a.root && b.root && SameContent(a.root->art, b.root->art));
  return sameExtra && sameRoot;
}

// Bodies are compared by pointer, not by content. The later snapshot should therefore be taken
// "like" the earlier one, or equal art with separate copies is reported as changed.
std::vector<Art*> ChangedArt(const Snapshot& before, const Snapshot& after) {
  std::vector<Art*> changed;
  const EntryIndex old = IndexOf(before);
  std::unordered_set<const Art*> seen;
  for (const Snapshot::Entry& e : after.entries) {
    seen.insert(e.origin);
    auto it = old.find(e.origin);
    if (it == old.end()) {
      changed.push_back(e.origin);
      continue;
    }
    const Snapshot::Entry& o = before.entries[it->second];
    // Parents are compared as records because indexes shift: art added in front can move an
    // unchanged parent from entry 0 to entry 1.
    const Art* oldParent = o.parent < 0 ? nullptr : before.entries[size_t(o.parent)].origin;
    const Art* newParent = e.parent < 0 ? nullptr : after.entries[size_t(e.parent)].origin;
    if (o.body != e.body || oldParent != newParent) changed.push_back(e.origin);
  }
  for (const Snapshot::Entry& e : before.entries)
    if (!seen.count(e.origin)) changed.push_back(e.origin);
  return changed;
}

void RestoreSnapshot(const Snapshot& snapshot, Document* doc) {
  std::unordered_set<const Art*> kept;
  kept.reserve(snapshot.entries.size());
  for (const Snapshot::Entry& e : snapshot.entries) kept.insert(e.origin);
  // Art the snapshot does not hold goes.
  for (Art* art : doc->All())
    if (!kept.count(art)) {
      art->alive = false;
      art->parent = nullptr;
    }
  // The content, where it differs, then the tree rebuilt in snapshot order.
  doc->root.children.clear();
  for (const Snapshot::Entry& e : snapshot.entries) {
    Art* art = e.origin;
    // Gone art is copied without a comparison, since its content may have been freed; live art
    // with equal content is left alone.
    if (!art->alive || !SameContent(*art, e.body->art)) CopyContent(e.body->art, art);
    art->alive = true;
    art->children.clear();
  }
  // Appending in entry order brings back the stacking order. It needs the child lists of the root
  // and of each kept record emptied beforehand, or children would be listed twice.
  for (const Snapshot::Entry& e : snapshot.entries) {
    Art* parent = e.parent < 0 ? &doc->root : snapshot.entries[size_t(e.parent)].origin;
    // Art directly on the layer has a null parent although the root lists it, so a climb through
    // the parents ends there.
    e.origin->parent = e.parent < 0 ? nullptr : parent;
    parent->children.push_back(e.origin);
  }
  if (snapshot.extra) doc->extra = *snapshot.extra;
  if (snapshot.root && !SameContent(doc->root, snapshot.root->art)) CopyContent(snapshot.root->art, &doc->root);
  // Comes last, when the alive flags are final; any earlier it could free art that this restore
  // revives.
  DropGoneContent(doc);
}

void SnapshotDocument(const Snapshot& snapshot, Document* out) {
  // Entries stand in stacking order, depth first: a parent before its
  // children, siblings front first, as Append builds them.
  std::vector<Art*> made(snapshot.entries.size());
  // A parent's entry precedes its children's, so made already holds the new parent when a child
  // asks for it.
  for (size_t k = 0; k < snapshot.entries.size(); ++k) {
    const Snapshot::Entry& e = snapshot.entries[k];
    made[k] = out->Append(e.parent < 0 ? nullptr : made[size_t(e.parent)], e.body->art.type);
    CopyContent(e.body->art, made[k]);
  }
  if (snapshot.root) CopyContent(snapshot.root->art, &out->root);
  if (snapshot.extra) out->extra = *snapshot.extra;
}

void DropGoneContent(Document* doc) {
  for (const auto& record : doc->pool) {
    Art* art = record.get();
    if (art->alive) continue;
    // Passes over records that hold nothing worth freeing, so those emptied by an earlier call are
    // not dropped again.
    const bool heavy = !art->path.anchors.empty() || !art->raster->pixels.empty() || !art->children.empty() ||
                       art->mesh->iSize > 0 || !art->extra.empty();
    if (heavy) DropContent(art);
  }
}

// --- the stacks --------------------------------------------------------------

void History::Hold(const Snapshot& s) {
  // A body adds its bytes only when its count leaves 0: one of 1000 bytes shared by three
  // snapshots adds 1000, not 3000.
  for (const Snapshot::Entry& e : s.entries)
    if (e.body->uses++ == 0) bytes_ += e.body->bytes;
}

// The mirror of Hold, to be called once for each Hold of the same snapshot; the bytes go when the
// last user does.
void History::Release(const Snapshot& s) {
  for (const Snapshot::Entry& e : s.entries)
    if (--e.body->uses == 0) bytes_ -= e.body->bytes;
}

// With a limit of 0 steps nothing is kept. Otherwise the snapshot is counted before it is moved,
// and the front, the oldest, makes room: with a limit of 3, a fourth push drops the first.
void History::Push(std::deque<Snapshot>* stack, Snapshot s) {
  if (steps_ == 0) return;
  Hold(s);
  stack->push_back(std::move(s));
  while (stack->size() > steps_) {
    Release(stack->front());
    stack->pop_front();
  }
  Trim();
}

void History::Trim() {
  // Dropping a step may free nothing when newer ones share its bodies, so this goes on until the
  // total fits, if need be through the newest step.
  while (bytes_ > bytesLimit_ && !undo_.empty()) {
    Release(undo_.front());
    undo_.pop_front();
  }
  while (bytes_ > bytesLimit_ && !redo_.empty()) {
    Release(redo_.front());
    redo_.pop_front();
  }
}

void History::Record(Snapshot before) {
  // The redo steps are released before the push, so their bytes cannot push undo steps out.
  for (const Snapshot& s : redo_) Release(s);
  redo_.clear();
  Push(&undo_, std::move(before));
}

bool History::Undo(Snapshot current, Snapshot* back) {
  if (undo_.empty()) return false;
  *back = std::move(undo_.back());
  undo_.pop_back();
  // Taken off the stack and out of the count before the current state is pushed, so trimming
  // cannot drop it; its shared pointers keep the bodies for the caller.
  Release(*back);
  Push(&redo_, std::move(current));
  return true;
}

bool History::Redo(Snapshot current, Snapshot* forward) {
  if (redo_.empty()) return false;
  *forward = std::move(redo_.back());
  redo_.pop_back();
  Release(*forward);
  Push(&undo_, std::move(current));
  return true;
}

// Releasing both stacks brings the counts in the bodies back down, which matters because snapshots
// outside the history may share those bodies.
void History::Clear() {
  for (const Snapshot& s : undo_) Release(s);
  for (const Snapshot& s : redo_) Release(s);
  undo_.clear();
  redo_.clear();
}

}  // namespace mkh
