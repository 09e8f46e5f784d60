// The document file writer: the text straight from the model, no JSON tree.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "document.h"

namespace mkh::docfile {

// Receives the text in pieces of about a megabyte; false stops the writing.
using Sink = std::function<bool(const char* data, size_t size)>;

// Writes the document to `sink`, or into *whole when sink is null. The text is
// byte for byte the same for the same document. Returns false when something
// of the document may make the reader refuse the text (a number that is not
// finite or beyond single precision, a grid or raster of a size the format
// does not allow, more than the loading budget): the caller then reads the
// text back to learn where and why.
bool WriteDocumentText(const Document& doc, const Sink* sink, std::string* whole);

}  // namespace mkh::docfile
