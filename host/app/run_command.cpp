// A script is one command a line:
//   click NAME [alt] [ctrl]   a click on a palette button with those keys held
//   select MESH I,J ...       nodes (I, J) of a mesh added to the selection; I
//                             and J are numbers or ranges A..B (both ends in)
//   select-art ART            art selected as a whole, added to the selection
//   select-all                every art object selected
//   deselect                  nothing selected
//                             (MESH and ART: a name, or #N for the N-th art in
//                             the order mkhost info lists it, counting from 0)
//   menu                      the "Mesh Kneader" menu item chosen (the menu is
//                             opened first, so the item gets its update)
//   about                     the plug-in's about dialog
//   close                     the palette closed for good, as its window's close
//                             box does: it no longer holds the plug-in loaded
//   reload                    the module unloaded and loaded again between messages
// Blank lines and lines starting with # are ignored. The whole script is read
// before the plug-in is loaded, so a bad line changes nothing.
#include "run_command.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "adm/adm.h"
#include "adm/resources.h"
#include "buttons.h"
#include "command_line.h"
#include "docfile.h"
#include "selection_steps.h"
#include "session.h"
#include "usage.h"

namespace mkh {
namespace {

enum class Step { kClick, kMenu, kAbout, kClose, kReload, kSelection };

struct Line {
  int number = 0;
  Step step = Step::kClick;
  int32_t button = 0;
  uint32_t modifiers = 0;
  SelectionStep selection;  // kSelection
};

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

int Fail(int status, const std::string& why) {
  std::fprintf(stderr, "mkhost: %s\n", why.c_str());
  return status;
}

// One script line; false with the reason.
bool ParseLine(const std::string& text, Line* line, std::string* why) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  const std::string& verb = words[0];
  static const struct {
    const char* verb;
    Step step;
    SelectionStep::Kind selection;
  } kBare[] = {{"menu", Step::kMenu, {}},
               {"about", Step::kAbout, {}},
               {"close", Step::kClose, {}},
               {"reload", Step::kReload, {}},
               {"select-all", Step::kSelection, SelectionStep::kAll},
               {"deselect", Step::kSelection, SelectionStep::kNone}};
  for (const auto& bare : kBare) {
    if (verb != bare.verb) continue;
    if (words.size() != 1) {
      *why = verb + " takes nothing after it";
      return false;
    }
    line->step = bare.step;
    line->selection.kind = bare.selection;
    return true;
  }
  if (verb == "select-art") {
    if (words.size() != 2) {
      *why = "select-art takes one art name or #N";
      return false;
    }
    line->step = Step::kSelection;
    line->selection = {SelectionStep::kArt, words[1], {}};
    return true;
  }
  if (verb == "select") {
    if (words.size() < 3) {
      *why = "select takes a mesh and its nodes: select MESH I,J [I,J ...]";
      return false;
    }
    line->step = Step::kSelection;
    line->selection = {SelectionStep::kNodes, words[1], {}};
    for (size_t k = 2; k < words.size(); ++k) {
      std::pair<Span, Span> node;
      if (!ParseNode(words[k], &node)) {
        *why = "select: " + Quoted(words[k]) + " is not a node I,J (each a number or a range A..B)";
        return false;
      }
      line->selection.nodes.push_back(node);
    }
    return true;
  }
  if (verb != "click") {
    *why = Unknown("step", verb, {"click", "select", "select-art", "select-all", "deselect", "menu", "about", "close",
                                  "reload"});
    return false;
  }
  if (words.size() < 2) {
    *why = "click needs a button";
    return false;
  }
  line->step = Step::kClick;
  line->button = ParseButton(words[1]);
  if (line->button < 0) {
    *why = UnknownButton(words[1]);
    return false;
  }
  for (size_t k = 2; k < words.size(); ++k) {
    const uint32_t key = words[k] == "alt" ? kMkAltKey : words[k] == "ctrl" ? kMkCtrlKey : 0;
    if (!key || (line->modifiers & key)) {
      *why = "click takes alt and ctrl at most once each, not \"" + words[k] + "\"";
      return false;
    }
    line->modifiers |= key;
  }
  return true;
}

// The script's lines; false (with the reason, naming the line) on the first bad one.
bool ReadScript(const std::string& path, std::vector<Line>* lines, std::string* why) {
  std::ifstream in(path);
  if (!in) {
    *why = "cannot read the script " + path;
    return false;
  }
  std::string text;
  for (int number = 1; std::getline(in, text); ++number) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos || text[first] == '#') continue;
    Line line;
    line.number = number;
    std::string reason;
    if (!ParseLine(text, &line, &reason)) {
      *why = path + ":" + std::to_string(number) + ": " + reason;
      return false;
    }
    lines->push_back(line);
  }
  return true;
}

// A tooltip as UTF-8 on one line: its line breaks written as \n.
std::string OneLineUtf8(const std::u16string& text) {
  std::string out;
  for (char c : adm::Utf8(text)) {
    if (c == '\n') out += "\\n";
    else out += c;
  }
  return out;
}

}  // namespace

int RunCommand(int argc, char** argv, int first) {
  // The keys of a click are written on its script line, not as options.
  CommandLine cli("run");
  std::string script, file, out;
  bool checkHandlesOption = false;
  cli.Operand("SCRIPT", &script);
  cli.Operand("FILE", &file);
  cli.Output("OUT", &out);
  cli.Flag("--check-handles", &checkHandlesOption);
  if (int status = kExitOk; !cli.Parse(argc, argv, first, &status)) return status;
  std::vector<Line> lines;
  std::string error;
  if (!ReadScript(script, &lines, &error)) return Fail(kExitUsage, error);

  Document doc;
  if (!LoadDocument(file, &doc, &error)) return Fail(kExitRefused, error);
  Session session(&doc);
  if (!session.Open(&error)) return Fail(kExitRefused, error);
  session.Start();
  Host& host = session.host();
  Module& module = session.module();
  const bool checkHandles = CheckHandlesWanted(checkHandlesOption);
  int status = kExitOk;
  std::string why;
  for (const Line& line : lines) {
    const std::string where = "line " + std::to_string(line.number) + ": ";
    switch (line.step) {
      case Step::kClick:
        if (!host.Click(kPaletteDialog, line.button, line.modifiers)) {
          status = kExitRefused;
          why = where + host.ClickRefusal(kPaletteDialog);
        }
        break;
      case Step::kMenu: {
        MkMenuItemRef item = module.MenuItem(host);
        if (!item) {
          status = kExitRefused;
          why = where + "the plug-in added no menu item";
          break;
        }
        module.MenuUpdate(host, item);
        module.MenuGo(host, item);
        module.MenuUpdate(host, item);
        break;
      }
      case Step::kAbout:
        module.Send(host, kMkInterfaceCaller, kMkAboutSelector);
        break;
      case Step::kClose:
        if (adm::Dialog* palette = host.Adm().DialogByName(kPaletteDialog)) host.Adm().DestroyDialog(palette);
        break;
      case Step::kSelection:
        if (!ApplySelection(doc, line.selection, &error)) {
          status = kExitRefused;
          why = where + error;
        }
        break;
      case Step::kReload: {
        bool unloaded = false;
        if (!module.UnloadAndReload(host, &unloaded, &error)) {
          status = kExitRefused;
          why = where + error;
        } else if (!unloaded) {
          std::fprintf(stderr, "mkhost: %sreload: the plug-in holds itself loaded; it stays loaded\n", where.c_str());
        }
        break;
      }
    }
    session.FlushLog();
    if (status != kExitOk) break;
    if (checkHandles && line.step == Step::kClick) {
      const std::string left = session.LiveHandles();
      if (!left.empty()) {
        status = kExitHandlesLeft;
        why = where + "host handles still alive after the click:" + left;
        break;
      }
    }
  }
  if (module.Loaded()) session.Shutdown();
  if (status != kExitOk) return Fail(status, why);
  if (!SaveOutput(doc, out.empty() ? file : out, &error)) return Fail(kExitRefused, error);
  return kExitOk;
}

int PaletteInfoCommand() {
  Document doc;
  Session session(&doc);
  std::string error;
  if (!session.Open(&error)) return Fail(kExitRefused, error);
  session.Start();
  Host& host = session.host();
  Module& module = session.module();
  if (MkMenuItemRef item = module.MenuItem(host)) module.MenuUpdate(host, item);
  session.FlushLog();
  const adm::Dialog* palette = host.Adm().DialogByName(kPaletteDialog);
  if (!palette) {
    session.Shutdown();
    return Fail(kExitRefused, "the palette is not open: the plug-in did not create it");
  }
  std::printf("palette \"%s\" (dialog %s, template %d, style %d)\n", palette->title.c_str(), palette->name.c_str(),
              int(palette->templateId), int(palette->style));
  std::printf("visible: %s\n", palette->visible ? "yes" : "no");
  std::printf("docking: group \"%s\", position code %d\n", palette->groupName.c_str(), int(palette->groupPosition));
  const MkADMRect& b = palette->bounds;
  std::printf("bounds: %d %d %d %d\n", int(b.left), int(b.top), int(b.right), int(b.bottom));
  for (const auto& m : host.Adm().menuItems)
    std::printf("menu: %s > %s%s\n", m->group.c_str(), m->text.c_str(), m->checked ? " [checked]" : "");
  for (const auto& item : palette->items) {
    std::printf("button %d at %d %d:", int(item->id), int(item->bounds.left), int(item->bounds.top));
    if (item->picture) std::printf(" picture %d", int(item->picture));
    else std::printf(" no picture");
    if (!item->tooltip.empty()) std::printf(" \"%s\"", OneLineUtf8(item->tooltip).c_str());
    std::printf("\n");
    const char* name = ButtonNameOf(item->id);
    if (const ButtonVariants* v = FindVariants(item->picture); name && v)
      std::printf("  %s: %s\n    plain: %s\n    Alt: %s\n    Ctrl: %s\n    Alt+Ctrl: %s\n", name, v->what, v->plain,
                  v->alt, v->ctrl, v->altCtrl);
  }
  session.Shutdown();
  return kExitOk;
}

}  // namespace mkh
