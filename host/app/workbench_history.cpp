#include "workbench_history.h"

#include <utility>

namespace mkh {

void History::Push(std::deque<std::string>* stack, std::string text, size_t limit) {
  if (limit == 0) return;
  stack->push_back(std::move(text));
  while (stack->size() > limit) stack->pop_front();
}

void History::Record(std::string before) {
  Push(&undo_, std::move(before), limit_);
  redo_.clear();
}

bool History::Undo(const std::string& current, std::string* back) {
  if (undo_.empty()) return false;
  *back = std::move(undo_.back());
  undo_.pop_back();
  Push(&redo_, current, limit_);
  return true;
}

bool History::Redo(const std::string& current, std::string* forward) {
  if (redo_.empty()) return false;
  *forward = std::move(redo_.back());
  redo_.pop_back();
  Push(&undo_, current, limit_);
  return true;
}

}  // namespace mkh
