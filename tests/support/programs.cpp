/*
 * Looks for executables the way a shell does, directory by directory along PATH, and lets an
 * environment variable override the search for Chromium.
 */
#include "support/programs.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace mktest {

std::string FindOnPath(std::initializer_list<const char*> names) {
  const char* path = std::getenv("PATH");
  const std::string dirs = path ? path : "";
  // With <= an empty last entry is visited too; its candidate is the bare name, relative to the
  // current directory.
  for (size_t at = 0; at <= dirs.size();) {
    size_t end = dirs.find(':', at);
    if (end == std::string::npos) end = dirs.size();
    for (const char* name : names) {
      const std::filesystem::path candidate = std::filesystem::path(dirs.substr(at, end - at)) / name;
      if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
    at = end + 1;
  }
  return "";
}

std::string FindChromium() {
  // An empty MK_CHROMIUM counts as unset.
  if (const char* env = std::getenv("MK_CHROMIUM"); env && *env) return env;
  return FindOnPath({"chromium", "chromium-browser"});
}

}  // namespace mktest
