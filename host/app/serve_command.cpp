// mkhost serve [FILE] [--port N]: the workbench page until Ctrl+C.
#include <signal.h>

#include <cstdio>
#include <string>
#include <vector>

#include "workbench.h"

namespace mkh {
namespace {

constexpr int kOk = 0, kRefused = 1, kUsage = 2;

int Fail(int status, const std::string& why) {
  std::fprintf(stderr, "mkhost: %s\n", why.c_str());
  return status;
}

}  // namespace

int ServeCommand(int argc, char** argv, int first) {
  WorkbenchOptions options;
  std::vector<std::string> operands;
  for (int k = first; k < argc; ++k) {
    const std::string s = argv[k];
    if (s == "--port") {
      const std::string n = k + 1 < argc ? argv[++k] : "";
      if (n.empty() || n.size() > 5 || n.find_first_not_of("0123456789") != std::string::npos || std::stoi(n) > 65535)
        return Fail(kUsage, "--port needs a port number from 0 (any free port) to 65535");
      options.port = std::stoi(n);
    } else if (s.size() > 1 && s[0] == '-') {
      return Fail(kUsage, "unknown option " + s);
    } else {
      operands.push_back(s);
    }
  }
  if (operands.size() > 1) return Fail(kUsage, "serve takes at most one document: mkhost serve [FILE] [--port N]");
  if (!operands.empty()) options.file = operands[0];

  // The signals are taken by this thread alone (sigwait), not by the server's
  // threads, which inherit the mask.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  Workbench workbench(options);
  std::string error;
  if (!workbench.Start(&error)) return Fail(kRefused, error);
  std::printf("mkhost: the workbench of %s is at http://127.0.0.1:%d/ (Ctrl+C stops it)\n",
              options.file.empty() ? "the built-in sample" : options.file.c_str(), workbench.Port());
  std::fflush(stdout);
  int signal = 0;
  sigwait(&stopSignals, &signal);
  workbench.Stop();
  return kOk;
}

}  // namespace mkh
