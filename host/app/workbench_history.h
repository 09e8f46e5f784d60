// The workbench's undo and redo: whole documents as file text, taken before
// each change, at most `limit` of them (the oldest is dropped first).
//
// Invariants: both stacks hold at most limit snapshots; a new change empties
// the redo stack; Undo moves the current document onto the redo stack and
// Redo moves it back, so Undo then Redo gives back the same text.
#pragma once

#include <cstddef>
#include <deque>
#include <string>

namespace mkh {

class History {
 public:
  explicit History(size_t limit) : limit_(limit) {}

  // The document as it was before a change that has just been made.
  void Record(std::string before);
  // The document to go back to, given the current one; false when there is none.
  bool Undo(const std::string& current, std::string* back);
  // The document to go forward to, given the current one; false when there is none.
  bool Redo(const std::string& current, std::string* forward);

  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }
  size_t UndoDepth() const { return undo_.size(); }
  size_t RedoDepth() const { return redo_.size(); }

 private:
  static void Push(std::deque<std::string>* stack, std::string text, size_t limit);

  size_t limit_;
  std::deque<std::string> undo_, redo_;  // newest at the back
};

}  // namespace mkh
