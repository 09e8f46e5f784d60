// mkhost serve [FILE] [--port N]: the workbench page until Ctrl+C.
#include <signal.h>

#include <cstdio>
#include <string>
#include <vector>

#include "command_line.h"
#include "workbench.h"

namespace mkh {

int ServeCommand(int argc, char** argv, int first) {
  CommandLine cli("serve");
  WorkbenchOptions options;
  cli.Operand("FILE", &options.file, false);
  cli.Values("--port", 1, "a port number from 0 (any free port) to 65535", [&](const auto& v) {
    const std::string& n = v[0];
    if (n.empty() || n.size() > 5 || n.find_first_not_of("0123456789") != std::string::npos || std::stoi(n) > 65535)
      return false;
    options.port = std::stoi(n);
    return true;
  });
  if (int status = kExitOk; !cli.Parse(argc, argv, first, &status)) return status;

  // The signals are taken by this thread alone (sigwait), not by the server's
  // threads, which inherit the mask.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  Workbench workbench(options);
  std::string error;
  if (!workbench.Start(&error)) return Refuse(error);
  std::printf("mkhost: the workbench of %s is at http://127.0.0.1:%d/ (Ctrl+C stops it)\n",
              options.file.empty() ? "the built-in sample" : options.file.c_str(), workbench.Port());
  std::fflush(stdout);
  int signal = 0;
  sigwait(&stopSignals, &signal);
  workbench.Stop();
  return kExitOk;
}

}  // namespace mkh
