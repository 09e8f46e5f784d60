// The document file reader: builds the model straight from the text, with no
// JSON tree in between.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "docfile_limits.h"
#include "document.h"

namespace mkh::docfile {

// Bytes the reader may read past the end of the text; a buffer that holds
// them needs no copy.
constexpr size_t kReadPadding = 64;

// Where the reader hands back the parts of the text it is done with, so that
// a large file and the model built from it are not held in full at once.
// Parts are handed back only while nothing can make the reader go back over
// them (an object read in several passes holds its text until its last pass).
class TextPages {
 public:
  virtual ~TextPages() = default;
  // The text before `end` will not be read again in this reading.
  virtual void Release(const char* end) = 0;
  // How many bytes of text are read between two calls of Release, at least.
  virtual size_t Step() const { return size_t(1) << 20; }
};

// Reads the document in text[0, size) into an empty Document; "" on success,
// else the refusal naming the place. capacity is the size of the buffer
// around the text: with capacity >= size + kReadPadding the text is read
// where it is, otherwise it is copied first. `budget` is the memory the model
// may take (kLoadBudgetBytes unless a test asks for less).
//
// With `pages` (and `again`), finished parts of the text are handed to it as
// the reading goes. A refusal, or an object that would need a pass over text
// already handed back, stops the reading with *again set and "": the caller
// puts the text back and reads it again without `pages`, which gives the
// answer and names the place of a refusal.
std::string ReadDocumentText(const char* text, size_t size, size_t capacity, Document* read,
                             uint64_t budget = kLoadBudgetBytes, TextPages* pages = nullptr,
                             bool* again = nullptr);

}  // namespace mkh::docfile
