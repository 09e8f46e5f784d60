/*
 * Builds constant tables of function pointers and hands them out by reference. Only the text and
 * number functions do work, and they use nothing but their arguments, so they need no current
 * host. The remaining tables are filled from one template that returns the same error for whatever
 * arguments a slot takes.
 */
#include "suites/app_suites.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "access.h"

namespace mkh {
namespace suites {
namespace {

constexpr size_t kMaxText = 1 << 16;

// --- AS Lib Suite -------------------------------------------------------------------

MkErr LibCopyText(char* dst, const char* src, int32_t size) {
  if (!dst || !src || size < 1) return kMkBadArgumentErr;
  // One byte is kept for the terminator: size 5 copies "abcd" of "abcdefg" and still reports
  // kMkNoErr, while size 1 gives an empty text. The memmove below allows the buffers to overlap.
  const size_t n = strnlen(src, std::min(kMaxText, size_t(size) - 1));
  std::memmove(dst, src, n);
  dst[n] = 0;
  return kMkNoErr;
}

const MkLibSuite kLibTable = {LibCopyText};

// --- AI User Suite ------------------------------------------------------------------

// A decimal number, with nothing but blanks around it.
MkErr UserTextToNumber(const char* text, MkReal* number) {
  if (!text || !number) return kMkBadArgumentErr;
  // No terminator within 65536 bytes: refused here, because strtod would read on.
  if (strnlen(text, kMaxText) == kMaxText) return kMkBadArgumentErr;
  char* end = nullptr;
  const double v = std::strtod(text, &end);
  // Nothing was converted, as with "abc" or an empty text.
  if (end == text) return kMkBadArgumentErr;
  while (*end == ' ' || *end == '\t') ++end;
  // "12 pt" stops at the p and is refused; "1e999" overflows to infinity and is refused too.
  if (*end != 0 || !std::isfinite(v)) return kMkBadArgumentErr;
  *number = MkReal(v);
  return kMkNoErr;
}

MkErr UserNumberToText(MkReal number, int32_t decimals, char* text, int32_t size) {
  if (!text || size < 1 || decimals < 0 || decimals > 10 || !std::isfinite(number)) return kMkBadArgumentErr;
  // snprintf returns the length the full text needs. 2.5 with 2 decimals needs 4, so size 5
  // succeeds; size 4 leaves the cut text "2.5" in the buffer and returns an error.
  const int n = std::snprintf(text, size_t(size), "%.*f", int(decimals), double(number));
  return n >= 0 && n < size ? kMkNoErr : kMkBadArgumentErr;
}

const MkUserSuite kUserTable = {UserTextToNumber, UserNumberToText};

// --- suites bound but never called -----------------------------------------------------

// Fits any slot: every call is answered with kMkUnimplementedErr.
template <class... Args>
MkErr Unimplemented(Args...) {
  // Args are deduced from the slot's type where a table below takes the address, so a slot must
  // return MkErr to fit.
  return kMkUnimplementedErr;
}

const MkFixedMathSuite kFixedMath = {Unimplemented, Unimplemented};
const MkUndoSuite kUndo = {Unimplemented, Unimplemented};
const MkADMIconSuite kIcon = {Unimplemented, Unimplemented};
const MkMeshHitSuite kMeshHit = {Unimplemented, Unimplemented};
const MkMeshPatchSuite kMeshPatch = {Unimplemented, Unimplemented};
const MkArtStyleParserSuite kArtStyleParser = {Unimplemented, Unimplemented};
const MkArtStyleSuite kArtStyle = {Unimplemented, Unimplemented};
const MkGroupSuite kGroup = {Unimplemented, Unimplemented};
const MkRandomSuite kRandom = {Unimplemented, Unimplemented};
const MkDocumentViewSuite kDocumentView = {Unimplemented, Unimplemented};
const MkUnicodeStringSuite kUnicodeString = {Unimplemented, Unimplemented, Unimplemented};

}  // namespace

const MkLibSuite& LibSuite() { return kLibTable; }
const MkUserSuite& UserSuite() { return kUserTable; }
const MkFixedMathSuite& FixedMathSuite() { return kFixedMath; }
const MkUndoSuite& UndoSuite() { return kUndo; }
const MkADMIconSuite& IconSuite() { return kIcon; }
const MkMeshHitSuite& MeshHitSuite() { return kMeshHit; }
const MkMeshPatchSuite& MeshPatchSuite() { return kMeshPatch; }
const MkArtStyleParserSuite& ArtStyleParserSuite() { return kArtStyleParser; }
const MkArtStyleSuite& ArtStyleSuite() { return kArtStyle; }
const MkGroupSuite& GroupSuite() { return kGroup; }
const MkRandomSuite& RandomSuite() { return kRandom; }
const MkDocumentViewSuite& DocumentViewSuite() { return kDocumentView; }
const MkUnicodeStringSuite& UnicodeStringSuite() { return kUnicodeString; }

}  // namespace suites
}  // namespace mkh
