// The string list 16050 of error texts: a placeholder, then pairs of a code
// entry and its message. The last pair answers every code the list does not
// hold.
#include "resources/resources.h"

namespace mkp {

namespace {
constexpr const char* kNoMemory = "The filter cannot complete because there isn't enough memory (RAM) available.";
}

const char* const kStrings[kStringCount] = {
    "<Mac strings begin at index 1>",
    "-108",
    kNoMemory,
    "271",
    kNoMemory,
    "SEGM",
    "The filter cannot complete because a layer is locked or invisible.",
    "NESS",
    "The filter cannot complete because a path has too many anchor points.",
    "!sel",
    "The selection is not valid for this filter.",
    "<Others>",
    "The filter cannot complete because of an unknown error.",
};

}  // namespace mkp
