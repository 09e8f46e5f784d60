/*
 * Holds the help texts and builds the messages for mistyped words. One table, kCommands, feeds the
 * command list, the help of a single command and the lookup by name, so a row added there shows up
 * in all three. A wrong word goes through Unknown, which asks Nearest for close choices; Nearest
 * tries prefixes first and falls back on EditDistance. Messages are printed in UsageError alone,
 * while the help functions return their text to the caller.
 */
#include "usage.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "buttons.h"

#ifndef MK_VERSION
#error "MK_VERSION (the project version) must be defined by the build"
#endif

namespace mkh {
namespace {

// The status kFooter lists for a usage error; the two have to change together.
constexpr int kUsage = 2;

const std::vector<CommandUsage> kCommands = {
    {"demo", "demo -o FILE", "write the built-in sample document",
     "  -o FILE          where the sample goes (- for standard output)\n"},
    {"info", "info FILE\ninfo --palette", "summary of the art and the selection; or the palette and its buttons",
     "  FILE             the document to describe\n"
     "  --palette        the palette instead: title, docking, and each button's id, name,\n"
     "                   picture, what it does with Alt, Ctrl and both, and its tooltip\n"},
    {"click", "click BUTTON [--alt] [--ctrl] [--check-handles] [SELECTION ...] FILE [-o OUT]", "one palette click",
     "  BUTTON           a button id (1000..1035) or a name such as filter-selection\n"
     "                   (mkhost info --palette lists them)\n"
     "  --alt, --ctrl    the click with Alt or Ctrl (or both) held: the button's variants\n"
     "  --check-handles  exit 3 when a host handle is still alive after the click\n"
     "  -o OUT           write the result to OUT (- for standard output); without it\n"
     "                   FILE is updated in place\n"
     "  SELECTION, done before the click in the order given, as run's selection steps:\n"
     "    --select MESH:I,J[;I,J ...]  nodes of a mesh added to the selection; I or J\n"
     "                                 may be a range A..B; MESH is a name or #N\n"
     "    --select-art ART             art selected as a whole; ART is a name or #N\n"
     "    --select-all                 all art selected\n"
     "    --deselect                   nothing selected\n"},
    {"run", "run SCRIPT FILE [-o OUT] [--check-handles]", "several steps in one session, the plug-in loaded once",
     "  SCRIPT           one step a line; blank lines and lines starting with # are skipped:\n"
     "    click NAME [alt] [ctrl]      a palette click with those keys held\n"
     "    select MESH I,J [I,J ...]    nodes of a mesh added to the selection; I or J may be\n"
     "                                 a range A..B; MESH is a name or #N (mkhost info order)\n"
     "    select-art ART               art selected as a whole; ART is a name or #N\n"
     "    select-all                   all art selected\n"
     "    deselect                     nothing selected\n"
     "    menu                         the plug-in's menu item chosen\n"
     "    about                        the plug-in's about box\n"
     "    close                        the palette closed for good\n"
     "    reload                       the plug-in unloaded and loaded again\n"
     "  --check-handles  exit 3 when a host handle is still alive after a click\n"
     "  -o OUT           write the result to OUT (- for standard output); without it\n"
     "                   FILE is updated in place\n"},
    {"render",
     "render FILE -o OUT.png|OUT.pdf [--format png|pdf] [--width PX] [--height PX] [--dpi N] "
     "[--view X0 Y0 X1 Y1] [--background B] [--overlay]",
     "the document as a PNG picture, or a PDF whose meshes are mesh shadings",
     "  -o OUT                 the picture; - writes it to standard output\n"
     "  --format png|pdf       the format (default: from OUT's extension; png for -)\n"
     "  --width, --height PX   the picture's size; one of them keeps the view's aspect\n"
     "  --dpi N                the resolution written into the file; without a size, one\n"
     "                         document unit is one pixel at 96 dpi\n"
     "  --view X0 Y0 X1 Y1     the document rectangle that fills the picture (default:\n"
     "                         all art with a 2% margin)\n"
     "  --background B         transparent (or none), white (default), #rgb or #RRGGBB\n"
     "  --overlay              grid lines, handles, nodes, vertices, knots and the\n"
     "                         selection drawn over the picture\n"},
    {"export-svg", "export-svg FILE -o OUT.svg [--view X0 Y0 X1 Y1] [--fallback-dpi N | --no-fallback]",
     "the document as SVG, meshes as mesh gradients over their own pictures",
     "  -o OUT.svg             the SVG file; - writes it to standard output\n"
     "  --view X0 Y0 X1 Y1     the document rectangle of the viewBox\n"
     "  --fallback-dpi N       the resolution of each mesh's picture under its gradient,\n"
     "                         which viewers without mesh gradients show (default 96)\n"
     "  --no-fallback          mesh gradients only\n"},
    {"import-svg", "import-svg IN.svg -o FILE",
     "an SVG file as a document, with a warning for what cannot be carried over",
     "  -o FILE          where the document goes (- for standard output)\n"},
    {"place", "place IMAGE.png FILE [-o OUT] [--matrix A B C D TX TY]",
     "a PNG embedded as a raster image, selected, above all art",
     "  --matrix A B C D TX TY  the image's pixel space to the document (default: the\n"
     "                          identity, the image's top-left corner at the origin)\n"
     "  -o OUT                  write the result to OUT (- for standard output); without\n"
     "                          it FILE is updated in place\n"},
    {"new", "new --rows R --columns C [--rect X0 Y0 X1 Y1] [--color COLOUR] -o FILE",
     "a new mesh of R x C cells, added above the art of FILE when it exists",
     "  --rows R, --columns C  the cells along J and along I\n"
     "  --rect X0 Y0 X1 Y1     where the mesh lies (default: 10 units a cell from the origin)\n"
     "  --color COLOUR         white (default), corners, gray-ramp, #RRGGBB, gray:G,\n"
     "                         rgb:R,G,B or cmyk:C,M,Y,K (channels 0..1)\n"
     "  -o FILE                the document to make or add to (- writes a new one to\n"
     "                         standard output)\n"},
    {"serve", "serve [FILE] [--port N]", "the workbench page on http://127.0.0.1:N/ until Ctrl+C",
     "  FILE             the document to work on (default: the built-in sample)\n"
     "  --port N         the port, 0 for any free one (default 8080)\n"},
};

const char kFooter[] =
    "Options go anywhere among the operands, as --opt value or --opt=value (several\n"
    "values: --view=X0,Y0,X1,Y1); -- ends the options, so an operand may start with -.\n"
    "-o - writes the document, PNG, PDF or SVG to standard output.\n"
    "\n"
    "Exit status:\n"
    "  0 success, 1 refused input (one line on standard error says why), 2 usage error,\n"
    "  3 host handles alive after a click with --check-handles or MKHOST_CHECK_HANDLES=1.\n"
    "\n"
    "Environment:\n"
    "  MKHOST_PLUGIN       the plug-in module (default: next to mkhost, or\n"
    "                      ../lib/mesh-kneader/libmeshkneader.so from mkhost's folder)\n"
    "  MKHOST_PREFS        the preferences file (default ~/.config/mkhost/prefs.json)\n"
    "  MKHOST_CHECK_HANDLES=1      --check-handles for every click\n"
    "  MKHOST_REFUSE_SUITE=NAME[:CODE]  the host refuses one suite\n";

// Lines of `text` with `prefix` put before each.
std::string Indent(const std::string& text, const std::string& prefix) {
  std::string out;
  size_t start = 0;
  // Empty text gives no lines, and a final newline does not start another one. The synopsis "info
  // FILE\ninfo --palette" comes out as two lines, each with the prefix.
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // A last line without a newline runs to the end of the text; start then passes the size and
    // the loop stops.
    if (end == std::string::npos) end = text.size();
    out += prefix + text.substr(start, end - start) + "\n";
    start = end + 1;
  }
  return out;
}

std::string ButtonList() {
  std::string out, line = " ";
  for (const ButtonName& b : kButtonNames) {
    // The 1 is the space put before the name. With 70 characters on the line a name of 7 letters
    // still fits (78), while one of 8 would make 79 and starts a new line.
    if (line.size() + 1 + std::strlen(b.name) > 78) {
      out += line + "\n";
      line = " ";
    }
    line += std::string(" ") + b.name;
  }
  // The loop writes a line out only when the next name overflows it, so the last line is still
  // pending here.
  return out + line + "\n";
}

// The optimal string alignment distance: insertions, deletions, substitutions
// and swaps of neighbours cost one each.
size_t EditDistance(const std::string& a, const std::string& b) {
  // d[i][j] is the cost of turning the first i letters of a into the first j of b. The extra row
  // and column stand for an empty prefix, at one insertion or deletion per letter.
  std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
  for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    for (size_t j = 1; j <= b.size(); ++j) {
      // The cheapest of dropping a letter of a, adding one of b, or replacing one, where the
      // comparison adds 0 for equal letters and 1 otherwise.
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] != b[j - 1])});
      // A swap builds on the cell two back both ways: "rnu" against "run" takes d[1][1] + 1 = 1,
      // where two substitutions would cost 2. The tests on i and j keep the indexes from going
      // below zero.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  }
  return d[a.size()][b.size()];
}

std::vector<std::string> CommandNames() {
  std::vector<std::string> names;
  for (const CommandUsage& c : kCommands) names.push_back(c.name);
  // help has no row in kCommands, so FindCommand returns null for it; adding it here lets a
  // mistyped help be suggested too.
  names.push_back("help");
  return names;
}

}  // namespace

const std::vector<CommandUsage>& Commands() { return kCommands; }

// The match is exact, case included. The pointer leads into the constant table, so the caller must
// not free it.
const CommandUsage* FindCommand(const std::string& name) {
  for (const CommandUsage& c : kCommands)
    if (name == c.name) return &c;
  return nullptr;
}

// MK_VERSION has to be a quoted string, as a bare number could not be joined to a std::string.
std::string VersionText() { return std::string("mkhost (Mesh Kneader) ") + MK_VERSION + "\n"; }

std::string HelpText() {
  std::string out =
      "Usage: mkhost COMMAND [ARGUMENTS]\n"
      "The Mesh Kneader workbench: loads the gradient-mesh palette plug-in over a\n"
      "document file and drives it from the command line or a local web page.\n"
      "\n"
      "Commands:\n";
  for (const CommandUsage& c : kCommands) out += Indent(c.synopsis, "  mkhost ") + "      " + c.summary + "\n";
  out +=
      "\n"
      "Options:\n"
      "  -h, --help       this text; mkhost COMMAND --help (or mkhost help COMMAND)\n"
      "                   describes one command\n"
      "  --version        the version\n"
      "\n"
      "Buttons (for click and run), or their ids 1000..1035:\n" +
      ButtonList() + "\n" + kFooter;
  return out;
}

std::string CommandHelpText(const CommandUsage& command) {
  std::string summary = command.summary;
  // toupper is undefined for a negative char, hence the cast.
  summary[0] = char(std::toupper(static_cast<unsigned char>(summary[0])));
  std::string out = "Usage:\n" + Indent(command.synopsis, "  mkhost ") + summary + ".\n\n" + command.details;
  // These two commands take button names, so their help ends with the list.
  if (std::strcmp(command.name, "click") == 0 || std::strcmp(command.name, "run") == 0)
    out += "\nButtons:\n" + ButtonList();
  return out;
}

std::vector<std::string> Nearest(const std::string& word, const std::vector<std::string>& choices) {
  std::vector<std::string> near;
  // A prefix of three letters or more wins over the distances: "exp" finds export-svg although
  // seven characters are missing. Shorter words skip this step, as one or two letters would match
  // too freely.
  if (word.size() >= 3)
    for (const std::string& c : choices)
      if (c.compare(0, word.size(), word) == 0 && near.size() < 3) near.push_back(c);
  if (!near.empty()) return near;
  const size_t limit = std::max<size_t>(2, word.size() / 4);
  size_t best = limit + 1;
  for (const std::string& c : choices) {
    const size_t d = EditDistance(word, c);
    // A closer choice throws out those gathered so far; ties stay in the order of choices, three
    // at most.
    if (d < best) {
      best = d;
      near.clear();
    }
    if (d == best && near.size() < 3) near.push_back(c);
  }
  return near;
}

// The text ends without a full stop or newline because callers such as FindArt and UnknownButton
// add to it.
std::string Unknown(const std::string& what, const std::string& word, const std::vector<std::string>& choices) {
  std::string out = "unknown " + what + " \"" + word + "\"";
  const std::vector<std::string> near = Nearest(word, choices);
  // Two names read "a or b" and three "a, b or c". The test for k == 0 has to come first, or a
  // single name would be introduced by "or".
  for (size_t k = 0; k < near.size(); ++k)
    out += (k == 0 ? " (did you mean " : k + 1 == near.size() ? " or " : ", ") + near[k];
  return near.empty() ? out : out + "?)";
}

std::string UnknownButton(const std::string& word) {
  std::vector<std::string> names;
  for (const ButtonName& b : kButtonNames) names.push_back(b.name);
  return Unknown("button", word, names) + "; mkhost info --palette lists the buttons";
}

// Returns the exit status so that a caller can print and leave in one statement, as UnknownCommand
// does.
int UsageError(const std::string& why) {
  std::fprintf(stderr, "mkhost: %s\n", why.c_str());
  return kUsage;
}

int UnknownCommand(const std::string& word) {
  return UsageError(Unknown("command", word, CommandNames()) + "; mkhost --help lists the commands");
}

}  // namespace mkh
