// Options and operands shared by mkhost's commands that load the plug-in:
// -o OUT, --check-handles and, for a click, --alt and --ctrl.
#pragma once

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace mkh {

struct CommandArgs {
  std::vector<std::string> operands;
  std::string out;
  bool alt = false, ctrl = false, checkHandles = false;
  std::string error;  // the last bad option, empty when all were understood
};

// argv[first..argc). --alt and --ctrl are options only when `keys` is true;
// otherwise they are unknown options like any other word starting with '-'.
inline CommandArgs ParseCommandArgs(int argc, char** argv, int first, bool keys) {
  CommandArgs a;
  for (int k = first; k < argc; ++k) {
    const std::string s = argv[k];
    if (s == "-o") {
      if (k + 1 >= argc) a.error = "-o needs a file";
      else a.out = argv[++k];
    } else if (keys && s == "--alt") {
      a.alt = true;
    } else if (keys && s == "--ctrl") {
      a.ctrl = true;
    } else if (s == "--check-handles") {
      a.checkHandles = true;
    } else if (s.size() > 1 && s[0] == '-') {
      a.error = "unknown option " + s;
    } else {
      a.operands.push_back(s);
    }
  }
  return a;
}

// Host handles are checked after each click with --check-handles or with
// MKHOST_CHECK_HANDLES=1 in the environment.
inline bool CheckHandlesWanted(const CommandArgs& a) {
  const char* env = std::getenv("MKHOST_CHECK_HANDLES");
  return a.checkHandles || (env && std::strcmp(env, "1") == 0);
}

}  // namespace mkh
