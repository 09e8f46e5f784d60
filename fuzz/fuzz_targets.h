// What each fuzz target asks of the readers: any bytes may come in, nothing
// may crash, hang or leak, and what a reader accepts must hold together.
//
// Each target returns "" when the input was handled soundly (accepted or
// refused with a message), else what went wrong. The libFuzzer entry points
// in fuzz/ trap on a non-empty answer; tests/robustness replays the corpus
// through the same functions in every build.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace mkfuzz {

// Inputs larger than this are skipped: the readers' own size limits are
// tested elsewhere, and large inputs only slow the search down.
constexpr size_t kMaxInput = 1 << 20;

// The document loader. An accepted file's meshes keep their invariants, and
// it writes back as text that loads again and writes back the same. Read the
// way a file is loaded, giving its text back as it goes, the text reads the
// same: accepted as the same document, or refused.
std::string FuzzDocument(const uint8_t* data, size_t size);
// An accepted document drawn small, exported as SVG and the SVG imported.
std::string FuzzRenderRoundTrip(const uint8_t* data, size_t size);
// The SVG importer. What it accepts keeps the meshes' invariants and saves.
std::string FuzzSvgImport(const uint8_t* data, size_t size);
// The PNG reader: an accepted image has exactly the samples it says.
std::string FuzzPng(const uint8_t* data, size_t size);

}  // namespace mkfuzz
