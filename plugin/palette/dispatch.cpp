// The dispatch: a click's picture id picks the button table's row, the
// modifier keys pick one of its four variants.
#include "palette/dispatch.h"

#include <utility>

namespace mkp {

namespace {

DispatchObserver& Observer() {
  static DispatchObserver observer;
  return observer;
}

}  // namespace

std::optional<Call> DispatchEntry(int32_t key, uint32_t alt, uint32_t ctrl) {
  if (key < kFirstKey || key > kLastKey) return std::nullopt;
  for (const ButtonRow& row : kButtonTable)
    if (row.pictureId == key) return row.variants.For(alt, ctrl).ToCall();
  return std::nullopt;
}

void RunDispatchEntry(int32_t key, uint32_t alt, uint32_t ctrl) {
  std::optional<Call> call = DispatchEntry(key, alt, ctrl);
  if (!call) return;
  if (Observer()) Observer()(call->op, call->args);
  if (Operation run = OperationFor(call->op)) (void)run(call->args);
}

void SetDispatchObserver(DispatchObserver observer) { Observer() = std::move(observer); }

}  // namespace mkp
