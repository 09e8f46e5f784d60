// Writing a picture or an exported file: the bytes go to a temporary file
// next to the target, which is flushed and then renamed over it, so a failed
// write never replaces a good file and readers see the old file or the new one.
#pragma once

#include <string>

namespace mkh {

// false with one line in *error ("cannot write PATH: why"); the target is
// untouched then and no temporary file is left behind.
bool WriteOutputFile(const std::string& path, const std::string& bytes, std::string* error);

}  // namespace mkh
