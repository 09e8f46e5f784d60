// render, export-svg and import-svg; see visual_commands.h.
#include "visual_commands.h"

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
    "  mkhost render FILE -o OUT.png [--width PX] [--height PX] [--view X0 Y0 X1 Y1]\n"
    "  mkhost export-svg FILE -o OUT.svg [--view X0 Y0 X1 Y1]\n"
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
  std::string error;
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

// Operands and options; sizes only when allowSize.
Options Parse(int argc, char** argv, int first, bool allowSize, bool allowView) {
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
    } else if (s.size() > 1 && s[0] == '-') {
      o.error = "unknown option " + s;
    } else {
      operands.push_back(s);
    }
  }
  if (o.error.empty() && operands.size() != 1) o.error = "one input file is needed";
  if (o.error.empty() && o.out.empty()) o.error = "-o OUT is needed";
  if (o.error.empty()) o.input = operands[0];
  if (o.error.empty() && o.request.hasView &&
      !(o.request.view.x1 > o.request.view.x0 && o.request.view.y1 > o.request.view.y0))
    o.error = "--view needs X0 < X1 and Y0 < Y1";
  return o;
}

}  // namespace

int RenderCommand(int argc, char** argv, int first) {
  Options o = Parse(argc, argv, first, true, true);
  if (!o.error.empty()) return Usage("render: " + o.error);
  Document doc;
  std::string error;
  if (!LoadDocument(o.input, &doc, &error)) return Refuse(error);
  if (!RenderToPng(doc, o.request, o.out, &error)) return Refuse(error);
  return kOk;
}

int ExportSvgCommand(int argc, char** argv, int first) {
  Options o = Parse(argc, argv, first, false, true);
  if (!o.error.empty()) return Usage("export-svg: " + o.error);
  Document doc;
  std::string error;
  if (!LoadDocument(o.input, &doc, &error)) return Refuse(error);
  if (!ExportSvg(doc, o.request, o.out, &error)) return Refuse(error);
  return kOk;
}

int ImportSvgCommand(int argc, char** argv, int first) {
  Options o = Parse(argc, argv, first, false, false);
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
