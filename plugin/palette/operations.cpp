// The registry of operations: how the dispatch calls each one with its
// argument list. An operation not listed here runs nothing.
#include "ops/selection/filter_node_selection.h"
#include "palette/dispatch.h"

namespace mkp {

namespace {

struct Registered {
  OpId op;
  Operation run;
};

const Registered kOperations[] = {
    {OpId::kFilterNodeSelection, [](const Args& a) { return FilterNodeSelection(a.at(0)); }},
};

}  // namespace

Operation OperationFor(OpId op) {
  for (const Registered& entry : kOperations)
    if (entry.op == op) return entry.run;
  return nullptr;
}

}  // namespace mkp
