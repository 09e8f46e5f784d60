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

// A button id 1000..1035 or a name of kButtonNames; -1 when neither.
int32_t ParseButton(const std::string& text);

}  // namespace mkh
