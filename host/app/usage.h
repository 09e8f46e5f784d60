// mkhost's usage texts, one per command, and what the command line says when
// asked for help or given a word it does not know.
#pragma once

#include <string>
#include <vector>

namespace mkh {

struct CommandUsage {
  const char* name;
  const char* synopsis;  // the command's forms, one a line, without the leading "mkhost "
  const char* summary;   // one line
  const char* details;   // operands and options, one a line, "  WORD  what it does"
};

// Every command, in the order the help lists them.
const std::vector<CommandUsage>& Commands();
// The command named `name`; null when there is none.
const CommandUsage* FindCommand(const std::string& name);

// "mkhost (Mesh Kneader) VERSION".
std::string VersionText();
// The whole usage (mkhost --help) and one command's (mkhost COMMAND --help).
std::string HelpText();
std::string CommandHelpText(const CommandUsage& command);

// The choices nearest to `word`: those it begins (at least three letters),
// else those within a small edit distance; at most three, in choice order.
std::vector<std::string> Nearest(const std::string& word, const std::vector<std::string>& choices);
// `what "word"`, then " (did you mean X?)" when a choice is near.
std::string Unknown(const std::string& what, const std::string& word, const std::vector<std::string>& choices);
// The message for a word that names no palette button.
std::string UnknownButton(const std::string& word);

// One line on standard error and the usage error status (2).
int UsageError(const std::string& why);
// "unknown command" with the nearest command, then where the usage is.
int UnknownCommand(const std::string& word);

}  // namespace mkh
