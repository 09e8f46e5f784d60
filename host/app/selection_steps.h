// The selection steps a run script writes one a line and click takes as
// options: nodes of a named mesh, art as a whole, all art, or nothing. Art is
// named by its name or by #N, the N-th art object (from 0) in the order
// Document::All lists it, which is how mkhost info numbers it.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "document.h"

namespace mkh {

// Whole numbers first..last, both included.
struct Span {
  int first = 0, last = 0;
};

struct SelectionStep {
  enum Kind { kNodes, kArt, kAll, kNone } kind = kNone;
  std::string art;                           // kNodes, kArt: a name or #N
  std::vector<std::pair<Span, Span>> nodes;  // kNodes: (I, J) spans
};

// "I,J", each of I and J a number or a range A..B with A <= B.
bool ParseNode(const std::string& text, std::pair<Span, Span>* node);

// The step done on the document; false with the reason, naming the art or the
// node that does not exist, and the selection left as it was.
bool ApplySelection(Document& doc, const SelectionStep& step, std::string* why);

}  // namespace mkh
