// The table of bound palette buttons.
#pragma once

#include <cstdint>

#include "mk_sdk.h"

namespace mkp {

struct ButtonRow {
  int32_t buttonId;
  int32_t pictureId;
};

constexpr int kButtonCount = 32;
extern const ButtonRow kButtonTable[kButtonCount];

// The tooltip of row k, zero-terminated UTF-16 ("\n" breaks a line).
const MkUnicode* Tooltip(int row);

// The dispatch key of an unbound button: outside every operation's range.
constexpr int32_t kNoPicture = 9999;
// The picture id of the first row holding buttonId, else kNoPicture.
int32_t PictureForButton(int32_t buttonId);

}  // namespace mkp
