// render, export-svg and import-svg; see visual_commands.h.
#include "visual_commands.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "command_line.h"
#include "io/docfile.h"
#include "document.h"
#include "io/render.h"
#include "io/svg_export.h"
#include "io/svg_import.h"
#include "usage.h"

namespace mkh {
namespace {

// What the command line gave, shared by all three commands. Declare binds the fields to options,
// Parse fills them, and an option the command does not accept leaves its field at the default.
struct Options {
  std::string input, out;
  RenderRequest request;
  PictureOptions picture;
  std::string format;  // --format, "" when not given
  // 0 means not given: ExportSvgCommand then keeps the default of SvgOptions.
  double fallbackDpi = 0;
  bool noFallback = false;
};

// What each command accepts besides -o and its operand.
enum OptionSet : unsigned {
  // Bits, joined with | by each command; import-svg passes 0.
  kSizes = 1,       // --width --height
  kViewOption = 2,  // --view
  kPicture = 4,     // --format --dpi --background --overlay
  kFallback = 8,    // --fallback-dpi --no-fallback
};


// Reads the number as a double so that a fraction such as 512.5 is refused rather than cut. The
// range is checked before the cast to int, and *out is written only on success.
bool Size(const std::string& text, int* out) {
  double v;
  if (!ReadNumber(text, &v) || v != std::floor(v) || v < 1 || v > kMaxPictureSide) return false;
  *out = int(v);
  return true;
}

// Unlike Size, takes fractions; both limits are accepted.
bool Dpi(const std::string& text, double* out) {
  double v;
  if (!ReadNumber(text, &v) || v < kMinDpi || v > kMaxDpi) return false;
  *out = v;
  return true;
}

// "transparent" (or "none"), a colour name of the few below, #rgb or #rrggbb.
bool Background(const std::string& text, Look* look) {
  // Lower case first, so that names and hex digits match in either case.
  std::string s;
  for (char c : text) s += char(std::tolower(static_cast<unsigned char>(c)));
  if (s == "transparent" || s == "none") return look->transparent = true, true;
  // A colour makes the picture opaque, whatever the look held before.
  look->transparent = false;
  if (s == "white") return look->background = Rgb{1, 1, 1}, true;
  if (s == "black") return look->background = Rgb{0, 0, 0}, true;
  if (s.size() != 4 && s.size() != 7) return false;
  // With each digit checked here, std::stoi below cannot throw.
  if (s[0] != '#' || s.find_first_not_of("0123456789abcdef", 1) != std::string::npos) return false;
  // One digit is divided by 15 and two by 255, so that both forms span 0 to 1: #f80 gives 1,
  // 0.533, 0 and #ff8000 gives 1, 0.502, 0.
  auto hex = [&](size_t at, size_t n) { return std::stoi(s.substr(at, n), nullptr, 16) / (n == 1 ? 15.0 : 255.0); };
  size_t n = s.size() == 4 ? 1 : 2;
  // The channels start at 1, 2, 3 in the short form and at 1, 3, 5 in the long one.
  look->background = Rgb{hex(1, n), hex(1 + n, n), hex(1 + 2 * n, n)};
  return true;
}

// The command's operand, -o and the options of `allowed` declared on `cli`.
void Declare(CommandLine* cli, unsigned allowed, const std::string& outName, Options* o) {
  cli->Operand("FILE", &o->input);
  cli->Output(outName, &o->out)->required();
  if (allowed & kSizes) {
    const std::string needs = "a whole number of pixels from 1 to " + std::to_string(kMaxPictureSide);
    // The handlers outlive this call, so they capture the pointer o by value; *o must last until
    // parsing is done.
    cli->Values("--width", 1, needs, [o](const auto& v) { return Size(v[0], &o->request.width); });
    cli->Values("--height", 1, needs, [o](const auto& v) { return Size(v[0], &o->request.height); });
  }
  if (allowed & kViewOption) {
    cli->Values("--view", 4, "four numbers X0 Y0 X1 Y1", [o](const auto& v) {
      double c[4];
      for (int n = 0; n < 4; ++n)
        if (!ReadNumber(v[n], &c[n])) return false;
      // Set only once all four numbers are read; Parse checks their order afterwards.
      o->request.hasView = true;
      o->request.view = View{c[0], c[1], c[2], c[3]};
      return true;
    });
  }
  const std::string dpiNeeds = "a number from " + std::to_string(int(kMinDpi)) + " to " + std::to_string(int(kMaxDpi));
  if (allowed & kPicture) {
    cli->Values("--format", 1, "png or pdf", [o](const auto& v) {
      OutputFormat f;
      // Only the word is kept, as its emptiness tells RenderCommand that no format was given; f is
      // dropped and the word is parsed again there.
      return ParseOutputFormat(v[0], &f) && (o->format = v[0], true);
    });
    cli->Values("--dpi", 1, dpiNeeds, [o](const auto& v) { return Dpi(v[0], &o->picture.dpi); });
    cli->Values("--background", 1, "transparent, white or a colour #RRGGBB",
                [o](const auto& v) { return Background(v[0], &o->picture.look); });
    cli->Flag("--overlay", &o->picture.look.overlay);
  }
  if (allowed & kFallback) {
    // The two options contradict each other, so they cannot be given together.
    cli->Values("--fallback-dpi", 1, dpiNeeds, [o](const auto& v) { return Dpi(v[0], &o->fallbackDpi); })
        ->excludes(cli->Flag("--no-fallback", &o->noFallback));
  }
}

// Declares, parses and checks what the options say together; true when the
// command is to run, else *status is the exit status.
bool Parse(const char* command, int argc, char** argv, int first, unsigned allowed, const std::string& outName,
           Options* o, int* status) {
  CommandLine cli(command);
  Declare(&cli, allowed, outName, o);
  if (!cli.Parse(argc, argv, first, status)) return false;
  // Written as a negated "greater than", so that an empty view such as 0 0 0 10 is refused as well
  // as a reversed one.
  if (o->request.hasView && !(o->request.view.x1 > o->request.view.x0 && o->request.view.y1 > o->request.view.y0)) {
    *status = cli.UsageError("--view needs X0 < X1 and Y0 < Y1");
    return false;
  }
  return true;
}

}  // namespace

// Settles the format before loading the document, so that a bad output name is reported as a usage
// error without reading the input.
int RenderCommand(int argc, char** argv, int first) {
  Options o;
  if (int status = kExitOk; !Parse("render", argc, argv, first, kSizes | kViewOption | kPicture, "OUT.png|OUT.pdf", &o,
                                    &status))
    return status;
  // --format wins; else the extension decides, and standard output is a PNG;
  // a file name that names no format we write is a usage error, never a PNG
  // under another name.
  OutputFormat format = OutputFormat::kPng;
  // With --format the extension is not looked at: --format pdf -o a.png writes a PDF.
  if (!o.format.empty() ? !ParseOutputFormat(o.format, &format) : o.out != "-" && !FormatOfPath(o.out, &format))
    return UsageError("render: " + o.out + " names no format render writes (.png or .pdf); give --format png|pdf");
  Document doc;
  std::string error, bytes;
  if (!LoadDocument(o.input, &doc, &error)) return Refuse(error);
  // The whole picture is built in memory, so a failed rendering never reaches WriteOutput.
  const bool made = format == OutputFormat::kPdf ? RenderPdf(doc, o.request, o.picture, &bytes, &error)
                                                 : RenderPng(doc, o.request, o.picture, &bytes, &error);
  if (!made || !WriteOutput(o.out, bytes, &error)) return Refuse(error);
  return kExitOk;
}

// Takes no --width or --height, so the request carries at most a view.
int ExportSvgCommand(int argc, char** argv, int first) {
  Options o;
  if (int status = kExitOk; !Parse("export-svg", argc, argv, first, kViewOption | kFallback, "OUT.svg", &o, &status))
    return status;
  Document doc;
  std::string error, svg;
  if (!LoadDocument(o.input, &doc, &error)) return Refuse(error);
  SvgOptions options;
  options.fallback = !o.noFallback;
  if (o.fallbackDpi > 0) options.fallbackDpi = o.fallbackDpi;
  if (!RenderSvg(doc, o.request, options, &svg, &error) || !WriteOutput(o.out, svg, &error)) return Refuse(error);
  return kExitOk;
}

int ImportSvgCommand(int argc, char** argv, int first) {
  Options o;
  if (int status = kExitOk; !Parse("import-svg", argc, argv, first, 0, "FILE", &o, &status)) return status;
  Document doc;
  std::vector<std::string> warnings;
  std::string error;
  // The importer's message gets the file name in front here, while LoadDocument's is passed on as
  // it is.
  if (!ImportSvgFile(o.input, &doc, &warnings, &error)) return Refuse(o.input + ": " + error);
  // Warnings do not change the exit status, and they are printed before saving, so they show even
  // when the save fails.
  for (const std::string& w : warnings) std::fprintf(stderr, "mkhost: warning: %s\n", w.c_str());
  if (!SaveOutput(doc, o.out, &error)) return Refuse(error);
  return kExitOk;
}

}  // namespace mkh
