// render, export-svg and import-svg; see visual_commands.h.
#include "visual_commands.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "io/docfile.h"
#include "document.h"
#include "io/render.h"
#include "io/svg_export.h"
#include "io/svg_import.h"

namespace mkh {

const char kVisualUsage[] =
    "  mkhost render FILE -o OUT.png|OUT.pdf [--format png|pdf] [--width PX] [--height PX] [--dpi N]\n"
    "                [--view X0 Y0 X1 Y1] [--background transparent|white|#RRGGBB] [--overlay]\n"
    "  mkhost export-svg FILE -o OUT.svg [--view X0 Y0 X1 Y1] [--fallback-dpi N | --no-fallback]\n"
    "  mkhost import-svg IN.svg -o FILE\n";

namespace {

constexpr int kOk = 0, kRefused = 1, kUsage = 2;

int Usage(const std::string& why) {
  std::fprintf(stderr, "mkhost: %s\nusage:\n%s", why.c_str(), kVisualUsage);
  return kUsage;
}

int Refuse(const std::string& why) {
  std::fprintf(stderr, "mkhost: %s\n", why.c_str());
  return kRefused;
}

struct Options {
  std::string input, out;
  RenderRequest request;
  PictureOptions picture;
  std::string format;  // --format, "" when not given
  double fallbackDpi = 0;
  bool noFallback = false;
  std::string error;
};

// What each command accepts besides -o and its operand.
enum OptionSet : unsigned {
  kSizes = 1,       // --width --height
  kViewOption = 2,  // --view
  kPicture = 4,     // --format --dpi --background --overlay
  kFallback = 8,    // --fallback-dpi --no-fallback
};

bool Number(const char* text, double* out) {
  char* end = nullptr;
  errno = 0;
  double v = std::strtod(text, &end);
  if (end == text || *end != '\0' || errno != 0 || !std::isfinite(v)) return false;
  *out = v;
  return true;
}

bool Size(const char* text, int* out) {
  double v;
  if (!Number(text, &v) || v != std::floor(v) || v < 1 || v > kMaxPictureSide) return false;
  *out = int(v);
  return true;
}

bool Dpi(const char* text, double* out) {
  double v;
  if (!Number(text, &v) || v < kMinDpi || v > kMaxDpi) return false;
  *out = v;
  return true;
}

// "transparent" (or "none"), a colour name of the few below, #rgb or #rrggbb.
bool Background(const std::string& text, Look* look) {
  std::string s;
  for (char c : text) s += char(std::tolower(static_cast<unsigned char>(c)));
  if (s == "transparent" || s == "none") return look->transparent = true, true;
  look->transparent = false;
  if (s == "white") return look->background = Rgb{1, 1, 1}, true;
  if (s == "black") return look->background = Rgb{0, 0, 0}, true;
  if (s.size() != 4 && s.size() != 7) return false;
  if (s[0] != '#' || s.find_first_not_of("0123456789abcdef", 1) != std::string::npos) return false;
  auto hex = [&](size_t at, size_t n) { return std::stoi(s.substr(at, n), nullptr, 16) / (n == 1 ? 15.0 : 255.0); };
  size_t n = s.size() == 4 ? 1 : 2;
  look->background = Rgb{hex(1, n), hex(1 + n, n), hex(1 + 2 * n, n)};
  return true;
}

// Operands and the options of `allowed`.
Options Parse(int argc, char** argv, int first, unsigned allowed) {
  const bool allowSize = allowed & kSizes, allowView = allowed & kViewOption;
  const bool allowPicture = allowed & kPicture, allowFallback = allowed & kFallback;
  Options o;
  std::vector<std::string> operands;
  for (int k = first; k < argc && o.error.empty(); ++k) {
    std::string s = argv[k];
    if (s == "-o") {
      if (k + 1 >= argc) o.error = "-o needs a file";
      else o.out = argv[++k];
    } else if (allowSize && (s == "--width" || s == "--height")) {
      int* side = s == "--width" ? &o.request.width : &o.request.height;
      if (k + 1 >= argc || !Size(argv[k + 1], side))
        o.error = s + " needs a whole number of pixels from 1 to " + std::to_string(kMaxPictureSide);
      ++k;
    } else if (allowView && s == "--view") {
      double v[4];
      bool ok = k + 4 < argc;
      for (int n = 0; ok && n < 4; ++n) ok = Number(argv[k + 1 + n], &v[n]);
      if (!ok) {
        o.error = "--view needs four numbers X0 Y0 X1 Y1";
      } else {
        o.request.hasView = true;
        o.request.view = View{v[0], v[1], v[2], v[3]};
        k += 4;
      }
    } else if (allowPicture && s == "--format") {
      OutputFormat f;
      if (k + 1 >= argc || !ParseOutputFormat(argv[k + 1], &f)) o.error = "--format needs png or pdf";
      else o.format = argv[++k];
    } else if ((allowPicture && s == "--dpi") || (allowFallback && s == "--fallback-dpi")) {
      double* dpi = s == "--dpi" ? &o.picture.dpi : &o.fallbackDpi;
      if (k + 1 >= argc || !Dpi(argv[k + 1], dpi))
        o.error = s + " needs a number from " + std::to_string(int(kMinDpi)) + " to " + std::to_string(int(kMaxDpi));
      ++k;
    } else if (allowPicture && s == "--background") {
      if (k + 1 >= argc || !Background(argv[k + 1], &o.picture.look))
        o.error = "--background needs transparent, white or a colour #RRGGBB";
      ++k;
    } else if (allowPicture && s == "--overlay") {
      o.picture.look.overlay = true;
    } else if (allowFallback && s == "--no-fallback") {
      o.noFallback = true;
    } else if (s.size() > 1 && s[0] == '-') {
      o.error = "unknown option " + s;
    } else {
      operands.push_back(s);
    }
  }
  if (o.error.empty() && operands.size() != 1) o.error = "one input file is needed";
  if (o.error.empty() && o.out.empty()) o.error = "-o OUT is needed";
  if (o.error.empty()) o.input = operands[0];
  if (o.error.empty() && o.noFallback && o.fallbackDpi > 0) o.error = "--no-fallback and --fallback-dpi exclude each other";
  if (o.error.empty() && o.request.hasView &&
      !(o.request.view.x1 > o.request.view.x0 && o.request.view.y1 > o.request.view.y0))
    o.error = "--view needs X0 < X1 and Y0 < Y1";
  return o;
}

}  // namespace

int RenderCommand(int argc, char** argv, int first) {
  Options o = Parse(argc, argv, first, kSizes | kViewOption | kPicture);
  if (!o.error.empty()) return Usage("render: " + o.error);
  // --format wins; else the extension decides; a file name that names no
  // format we write is a usage error, never a PNG under another name.
  OutputFormat format;
  if (o.format.empty() ? !FormatOfPath(o.out, &format) : !ParseOutputFormat(o.format, &format))
    return Usage("render: " + o.out + " names no format render writes (.png or .pdf); give --format png|pdf");
  Document doc;
  std::string error;
  if (!LoadDocument(o.input, &doc, &error)) return Refuse(error);
  if (!RenderToFile(doc, o.request, o.picture, format, o.out, &error)) return Refuse(error);
  return kOk;
}

int ExportSvgCommand(int argc, char** argv, int first) {
  Options o = Parse(argc, argv, first, kViewOption | kFallback);
  if (!o.error.empty()) return Usage("export-svg: " + o.error);
  Document doc;
  std::string error;
  if (!LoadDocument(o.input, &doc, &error)) return Refuse(error);
  SvgOptions svg;
  svg.fallback = !o.noFallback;
  if (o.fallbackDpi > 0) svg.fallbackDpi = o.fallbackDpi;
  if (!ExportSvg(doc, o.request, svg, o.out, &error)) return Refuse(error);
  return kOk;
}

int ImportSvgCommand(int argc, char** argv, int first) {
  Options o = Parse(argc, argv, first, 0);
  if (!o.error.empty()) return Usage("import-svg: " + o.error);
  Document doc;
  std::vector<std::string> warnings;
  std::string error;
  if (!ImportSvgFile(o.input, &doc, &warnings, &error)) return Refuse(o.input + ": " + error);
  for (const std::string& w : warnings) std::fprintf(stderr, "mkhost: warning: %s\n", w.c_str());
  if (!SaveDocument(doc, o.out, &error)) return Refuse(error);
  return kOk;
}

}  // namespace mkh
