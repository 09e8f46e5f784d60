// The document file (.mkd.json): reading and writing a Document.
//
// Reading is all or nothing: a malformed file is refused with one message
// that names the place as a JSON pointer ("/art/0/iSize: expected an integer
// from 1 to 4096"), and the document is left as it was. On success the
// document's former art is disposed (its handles answer "gone") and the art of
// the file takes its place.
//
// What a file may hold and the memory a load may take are in
// docfile_limits.h; beyond them a file is refused at the place that asks for
// more.
//
// Writing gives every value back as it was read: doubles exactly, single
// precision values (colours) by their shortest decimal, the keys of every
// object that the host does not read, and the selection. The text is the
// same byte for byte for the same document, one node, piece, path anchor or
// art object per line. A mesh or path that is selected as a whole is written
// as "selected": true on the object, which stands for all of its points
// (their own flags are then written false, the way the examples show it).
#pragma once

#include <string>

#include "document.h"

namespace mkh {

bool LoadDocument(const std::string& path, Document* doc, std::string* error);
bool ParseDocument(const std::string& text, Document* doc, std::string* error);

// Writes a fresh temporary file in the target's folder, flushes it to disk
// and renames it over the target (atomic_file.h: through symbolic links, and
// removing what killed saves left), so a failure leaves the target as it
// was. A document that would not load back (a non-finite coordinate, say) is
// refused and nothing is written.
bool SaveDocument(const Document& doc, const std::string& path, std::string* error);
// The text SaveDocument writes, checked the same way; false with the reason.
bool SavedText(const Document& doc, std::string* text, std::string* error);

std::string DocumentToJson(const Document& doc);

}  // namespace mkh
