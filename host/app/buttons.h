// The palette's buttons as the command line names them.
#pragma once

#include <cstdint>
#include <string>

namespace mkh {

struct ButtonName {
  const char* name;
  int32_t pictureId;
  int32_t buttonId;
};

// The 32 bound buttons.
extern const ButtonName kButtonNames[32];

// What a bound button does, in English, by the keys held for the click; a
// variant that runs nothing is "nothing".
struct ButtonVariants {
  int32_t pictureId;  // the dispatch key
  const char* what;
  const char* plain;
  const char* alt;
  const char* ctrl;
  const char* altCtrl;
};

// The variants of the button showing that picture; null for an unbound one.
const ButtonVariants* FindVariants(int32_t pictureId);
// The name of kButtonNames for a button id; null for an unbound one.
const char* ButtonNameOf(int32_t buttonId);

// A button id 1000..1035 or a name of kButtonNames; -1 when neither.
int32_t ParseButton(const std::string& text);

}  // namespace mkh
