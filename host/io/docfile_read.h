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

// Reads the document in text[0, size) into an empty Document; "" on success,
// else the refusal naming the place. capacity is the size of the buffer
// around the text: with capacity >= size + kReadPadding the text is read
// where it is, otherwise it is copied first. `budget` is the memory the model
// may take (kLoadBudgetBytes unless a test asks for less).
std::string ReadDocumentText(const char* text, size_t size, size_t capacity, Document* read,
                             uint64_t budget = kLoadBudgetBytes);

}  // namespace mkh::docfile
