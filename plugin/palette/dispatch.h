// What a click runs: for each picture id and each combination of the Alt and
// Ctrl keys, the variant of the button table's row for that picture.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "mk_sdk.h"
#include "palette/button_table.h"
#include "palette/calls.h"

namespace mkp {

// Keys that can run an operation: the smallest and largest picture id of the table.
constexpr int32_t kFirstKey = SmallestPictureId(), kLastKey = LargestPictureId();

// The call for a picture id and the masked modifier flags (alt 0x80 or 0,
// ctrl 0x40 or 0); nothing for a key or combination that runs nothing.
std::optional<Call> DispatchEntry(int32_t key, uint32_t alt, uint32_t ctrl);

// Runs the call of DispatchEntry, if any, and drops its result.
void RunDispatchEntry(int32_t key, uint32_t alt, uint32_t ctrl);

// The registered function of an operation, or null.
using Operation = MkErr (*)(const Args& args);
Operation OperationFor(OpId op);

// Tests: told of every call the dispatch makes, registered or not, before it runs.
using DispatchObserver = std::function<void(OpId op, const Args& args)>;
void SetDispatchObserver(DispatchObserver observer);

}  // namespace mkp
