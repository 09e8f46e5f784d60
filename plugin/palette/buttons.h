// Wiring the palette's buttons and answering their clicks.
#pragma once

#include "mk_sdk.h"

namespace mkp {

// Gives every bound button its picture (normal, pressed and disabled), the
// common notify procedure and its tooltip.
void SetUpButtons(MkDialogRef dialog);

// The notify procedure of every bound button: the host's default handling,
// then, for a user change, the dispatch entry of the button's picture and the
// Alt and Ctrl keys of the click.
void OnButtonNotify(MkItemRef item, MkNotifierRef notifier);

}  // namespace mkp
