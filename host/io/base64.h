// Base64 (RFC 4648, standard alphabet, '=' padding) for the raster samples of
// the document file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace mkh {

std::string Base64Encode(const uint8_t* data, size_t size);

// The decoded size of a well-formed text of this length with the padding
// given by its last characters; the loader checks it before decoding.
size_t Base64DecodedSize(const std::string& text);

// Decodes text (no whitespace, length a multiple of 4, padding only at the
// end). On failure returns false and sets *badAt to the offset of the first
// character that cannot be part of a well-formed text; out is then unspecified.
bool Base64Decode(const std::string& text, std::vector<uint8_t>* out, size_t* badAt);

}  // namespace mkh
