// The current host and what it keeps of its own: the live handles, the
// suites a test or the environment asks to refuse, and what is bound.
#include "host.h"

#include <cctype>
#include <cstdlib>

#include "handles.h"

namespace mkh {

namespace detail {
Host* gCurrentHost = nullptr;
Handles* gCurrentHandles = nullptr;
}  // namespace detail

namespace {

// CODE of MKHOST_REFUSE_SUITE: a decimal number or four characters.
bool ParseCode(const std::string& text, MkErr* code) {
  if (text.empty()) return false;
  char* end = nullptr;
  long long v = std::strtoll(text.c_str(), &end, 10);
  if (*end == 0 && (std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '-')) {
    if (v < INT32_MIN || v > INT32_MAX) return false;
    *code = MkErr(v);
    return true;
  }
  if (text.size() != 4) return false;
  *code = MK_FOURCC(uint8_t(text[0]), uint8_t(text[1]), uint8_t(text[2]), uint8_t(text[3]));
  return true;
}

}  // namespace

std::map<std::string, int> Host::LiveHandles() const { return handles_->Live(); }
int Host::LiveHandleCount() const { return handles_->LiveCount(); }

void Host::RefuseSuite(const std::string& name, MkErr code) {
  // A refusal must fail: code 0 would report success with no table.
  refused_[name] = code == kMkNoErr ? kHostRefusedErr : code;
}

void Host::RefuseSuiteFromEnvironment() {
  const char* env = std::getenv("MKHOST_REFUSE_SUITE");
  if (!env || !*env) return;
  std::string spec = env;
  MkErr code = kHostRefusedErr;
  // Suite names hold no colon, so the last colon starts the code.
  size_t colon = spec.rfind(':');
  if (colon != std::string::npos) {
    MkErr parsed;
    if (ParseCode(spec.substr(colon + 1), &parsed)) code = parsed;
    spec.resize(colon);
  }
  if (!spec.empty()) RefuseSuite(spec, code);
}

std::map<std::string, int> Host::AcquiredSuites() const { return acquired_; }

}  // namespace mkh
