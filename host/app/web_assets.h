// The workbench page's files (web/), built into mkhost so that `mkhost serve`
// works from any folder. The table is generated at build time by
// web/embed.cmake.
#pragma once

#include <cstddef>
#include <string>

namespace mkh {

struct WebAsset {
  const char* path;          // "/index.html", "/app.js", ...
  const char* contentType;   // with its charset
  const unsigned char* bytes;
  size_t size;
};

// The file served at path ("/" is "/index.html"), or null.
const WebAsset* FindWebAsset(const std::string& path);

}  // namespace mkh
