// How every mkhost command reads its arguments: CLI11 parses them (options
// anywhere among the operands, --opt=value or --opt value, -- ending the
// options), the help printed is the command's entry of the usage table, and a
// usage error is one line on standard error with status 2, an unknown option
// with the nearest one the command has. Also the command line's one output
// convention: "-" as an output file is standard output.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "document.h"

namespace mkh {

// The exit statuses of README.md.
constexpr int kExitOk = 0, kExitRefused = 1, kExitUsage = 2, kExitHandlesLeft = 3;

class CommandLine {
 public:
  // The command of that name in the usage table (it must be there).
  explicit CommandLine(const std::string& command);
  // mkhost itself: `help` is the whole usage and a stray word is an unknown command.
  static CommandLine Top();

  // Operands fill in the order they are declared; a required one must be given.
  CLI::Option* Operand(const std::string& name, std::string* target, bool required = true);
  CLI::Option* Flag(const std::string& names, bool* target);
  // -o VALUE, where the result goes ("-" for standard output); given twice,
  // the last counts.
  CLI::Option* Output(const std::string& value, std::string* target);
  // An option with `count` values (given together, or as --opt=A,B,...), read
  // by `read`; when it returns false the command stops with "NAME needs
  // `needs`". Given twice, the last counts.
  CLI::Option* Values(const std::string& names, int count, const std::string& needs,
                      std::function<bool(const std::vector<std::string>&)> read);
  // An option given any number of times, one value each, all kept in order.
  CLI::Option* Repeated(const std::string& names, const std::string& value, std::vector<std::string>* target);

  // Parses argv[first..argc). True when the command is to run; otherwise the
  // help was printed (status 0) or a usage error (status 2), and *status says which.
  bool Parse(int argc, char** argv, int first, int* status);
  // "mkhost: COMMAND: why" on standard error; the usage status.
  int UsageError(const std::string& why) const;

  CLI::App& app() { return *app_; }

 private:
  CommandLine(const std::string& name, const std::string& help);
  std::vector<std::string> OptionNames() const;

  std::unique_ptr<CLI::App> app_;
  std::string name_;
  bool top_ = false;
  // What each value option needs, by the name CLI11 reports it under.
  std::vector<std::pair<std::string, std::string>> needs_;
};

// A finite number, all of `text` (C syntax: 1, -2.5, 1e3).
bool ReadNumber(const std::string& text, double* out);

// Host handles are checked after each click with --check-handles (`option`)
// or with MKHOST_CHECK_HANDLES=1 in the environment.
bool CheckHandlesWanted(bool option);

// The one-line refusal on standard error; status 1.
int Refuse(const std::string& why);

// Bytes written to `path`, or to standard output when it is "-"; false with
// a one-line reason.
bool WriteOutput(const std::string& path, const std::string& bytes, std::string* error);
// A document saved to `path` (atomically), or written to standard output when it is "-".
bool SaveOutput(const Document& doc, const std::string& path, std::string* error);

}  // namespace mkh
