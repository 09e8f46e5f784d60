// mkhost: the workbench host's command line. The first word names the
// command; each command reads the rest with its own CommandLine.
#include <cstdio>
#include <string>

#include "buttons.h"
#include "command_line.h"
#include "docfile.h"
#include "document.h"
#include "host.h"
#include "info.h"
#include "module.h"
#include "new_command.h"
#include "place_command.h"
#include "run_command.h"
#include "sample.h"
#include "selection_steps.h"
#include "session.h"
#include "usage.h"
#include "visual_commands.h"
#include "workbench.h"

namespace {

using mkh::CommandLine;
using mkh::kExitOk;
using mkh::Refuse;

int Demo(int argc, char** argv, int first) {
  CommandLine cli("demo");
  std::string out;
  cli.Output("FILE", &out)->required();
  // False covers both help that was printed and a usage error; status already tells them apart, so
  // it is passed on as it is.
  if (int status = kExitOk; !cli.Parse(argc, argv, first, &status)) return status;
  mkh::Document doc;
  mkh::BuildSampleDocument(&doc);
  std::string error;
  if (!mkh::SaveOutput(doc, out, &error)) return Refuse(error);
  return kExitOk;
}

int Info(int argc, char** argv, int first) {
  CommandLine cli("info");
  std::string file;
  bool palette = false;
  cli.Operand("FILE", &file, false);
  cli.Flag("--palette", &palette);
  if (int status = kExitOk; !cli.Parse(argc, argv, first, &status)) return status;
  // FILE is optional to the parser because --palette goes without one. These two checks then
  // insist on exactly one of the two.
  if (palette) return file.empty() ? mkh::PaletteInfoCommand() : cli.UsageError("--palette takes no document");
  if (file.empty()) return cli.UsageError("FILE is needed (or --palette)");
  mkh::Document doc;
  std::string error;
  if (!mkh::LoadDocument(file, &doc, &error)) return Refuse(error);
  std::fputs(mkh::DescribeDocument(doc).c_str(), stdout);
  return kExitOk;
}

// --select MESH:I,J[;I,J ...]: MESH is everything before the last colon, so a
// name may hold colons; the nodes are separated by ';' or spaces.
bool ReadNodeSelection(const std::string& text, mkh::SelectionStep* step) {
  // Searching from the end makes "a:b:1,2" the mesh "a:b" with node "1,2". A colon in first place
  // would leave the mesh without a name and is refused.
  const size_t colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0) return false;
  *step = {mkh::SelectionStep::kNodes, text.substr(0, colon), {}};
  std::string node;
  // Runs one step past the last character so that the end of the text closes the last node just as
  // a separator does; the length test comes first, so text[k] is not read there.
  for (size_t k = colon + 1; k <= text.size(); ++k) {
    if (k < text.size() && text[k] != ';' && text[k] != ' ') {
      node += text[k];
      continue;
    }
    // Neighbouring separators, as in "1,2; 3,4", produce an empty node that is skipped.
    if (node.empty()) continue;
    std::pair<mkh::Span, mkh::Span> spans;
    if (!mkh::ParseNode(node, &spans)) return false;
    step->nodes.push_back(spans);
    node.clear();
  }
  // A mesh name with nothing but separators after the colon selects no node and counts as
  // malformed.
  return !step->nodes.empty();
}

// Arguments, button and selection options are checked before the document is loaded, and the save
// comes last. Any refusal on the way, or handles left alive, returns without writing the output.
int Click(int argc, char** argv, int first) {
  CommandLine cli("click");
  std::string buttonName, file, out;
  bool alt = false, ctrl = false, checkHandles = false, all = false, none = false;
  std::vector<std::string> nodes, arts;
  cli.Operand("BUTTON", &buttonName);
  cli.Operand("FILE", &file);
  cli.Output("OUT", &out);
  cli.Flag("--alt", &alt);
  cli.Flag("--ctrl", &ctrl);
  cli.Flag("--check-handles", &checkHandles);
  // The option pointers are kept so that the loop over parse_order() can tell which option each
  // entry stands for.
  const CLI::Option* selectNodes = cli.Repeated("--select", "MESH:I,J", &nodes);
  const CLI::Option* selectArt = cli.Repeated("--select-art", "ART", &arts);
  const CLI::Option* selectAll = cli.Flag("--select-all", &all);
  const CLI::Option* deselect = cli.Flag("--deselect", &none);
  if (int status = kExitOk; !cli.Parse(argc, argv, first, &status)) return status;
  const int32_t button = mkh::ParseButton(buttonName);
  if (button < 0) return mkh::UsageError(mkh::UnknownButton(buttonName));

  // The selection options are steps done in the order they were given, as a
  // run script's selection lines are.
  std::vector<mkh::SelectionStep> steps;
  // The parser collects the values per option, while parse_order() has an entry for each time an
  // option was given. One cursor per list joins them again: --select A:1,1 --select-art B --select
  // C:2,2 takes nodes[0], arts[0], nodes[1].
  size_t nextNodes = 0, nextArt = 0;
  for (const CLI::Option* o : cli.app().parse_order()) {
    if (o == selectNodes) {
      steps.emplace_back();
      if (!ReadNodeSelection(nodes[nextNodes], &steps.back()))
        return cli.UsageError("--select needs MESH:I,J[;I,J ...], each of I and J a number or a range A..B, not \"" +
                              nodes[nextNodes] + "\"");
      ++nextNodes;
    } else if (o == selectArt) {
      steps.push_back({mkh::SelectionStep::kArt, arts[nextArt++], {}});
    } else if (o == selectAll || o == deselect) {
      steps.push_back({o == selectAll ? mkh::SelectionStep::kAll : mkh::SelectionStep::kNone, "", {}});
    }
  }

  // Declared before the session that is given its address, so that it is destroyed after it.
  mkh::Document doc;
  std::string error;
  if (!mkh::LoadDocument(file, &doc, &error)) return Refuse(error);
  for (const mkh::SelectionStep& step : steps)
    if (!mkh::ApplySelection(doc, step, &error)) return Refuse(error);

  mkh::Session session(&doc);
  if (!session.Open(&error)) return Refuse(error);
  session.Start();
  const uint32_t modifiers = (alt ? kMkAltKey : 0) | (ctrl ? kMkCtrlKey : 0);
  // The click reaches the plug-in through the palette's item.
  const bool clicked = session.host().Click(mkh::kPaletteDialog, button, modifiers);
  session.FlushLog();
  // Asked for while the session is still up, and kept as text to be reported after Shutdown.
  // Without the check the string is empty, which reads the same as no handles left.
  const std::string left = mkh::CheckHandlesWanted(checkHandles) ? session.LiveHandles() : "";
  session.Shutdown();
  // Tested only after Shutdown, so the session is closed in the same way whether or not the click
  // was accepted. A refused click is reported ahead of leftover handles.
  if (!clicked) return Refuse(session.host().ClickRefusal(mkh::kPaletteDialog));
  if (!left.empty()) {
    std::fprintf(stderr, "mkhost: host handles still alive after the click:%s\n", left.c_str());
    return mkh::kExitHandlesLeft;
  }
  // Without -o the result replaces the input file.
  if (!mkh::SaveOutput(doc, out.empty() ? file : out, &error)) return Refuse(error);
  return kExitOk;
}

// mkhost help [COMMAND]
int Help(int argc, char** argv) {
  // argv holds the program and "help" themselves, so 2 arguments mean the whole help and 3 mean
  // one command's.
  if (argc > 3) return mkh::UsageError("help takes at most one command: mkhost help [COMMAND]");
  if (argc == 2) {
    std::fputs(mkh::HelpText().c_str(), stdout);
    return kExitOk;
  }
  const mkh::CommandUsage* command = mkh::FindCommand(argv[2]);
  if (!command) return mkh::UnknownCommand(argv[2]);
  std::fputs(mkh::CommandHelpText(*command).c_str(), stdout);
  return kExitOk;
}

// Names are matched exactly against the first word, and each function gets 2 as `first`, the index
// just after its name. "help" is handled in main before this table is searched.
const struct {
  const char* name;
  int (*run)(int argc, char** argv, int first);
} kCommands[] = {
    {"demo", Demo},
    {"info", Info},
    {"click", Click},
    {"run", mkh::RunCommand},
    {"render", mkh::RenderCommand},
    {"export-svg", mkh::ExportSvgCommand},
    {"import-svg", mkh::ImportSvgCommand},
    {"place", mkh::PlaceCommand},
    {"new", mkh::NewCommand},
    {"serve", mkh::ServeCommand},
};

}  // namespace

int main(int argc, char** argv) {
  // With no words at all the help goes to standard error with the usage status, whereas --help
  // prints it to standard output with status 0.
  if (argc < 2) {
    std::fputs(mkh::HelpText().c_str(), stderr);
    return mkh::kExitUsage;
  }
  const std::string word = argv[1];
  if (word == "help") return Help(argc, argv);
  // A standard exception escaping a command becomes the one-line refusal with status 1 instead of
  // ending the process abruptly.
  try {
    for (const auto& command : kCommands)
      if (word == command.name) return command.run(argc, argv, 2);
  } catch (const std::exception& e) {
    return Refuse(e.what());
  }
  // --help, --version, or a word that is no command.
  CommandLine top = CommandLine::Top();
  // Parse returning true means the words asked for neither help nor version and held no error, so
  // there is still no command to run and that is itself a usage error.
  int status = kExitOk;
  if (top.Parse(argc, argv, 1, &status)) status = mkh::UsageError("a command is needed; mkhost --help lists them");
  return status;
}
