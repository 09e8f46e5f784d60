// mkhost place; see place_command.h.
#include "place_command.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "document.h"
#include "io/docfile.h"
#include "io/png_read.h"

namespace mkh {

const char kPlaceUsage[] = "  mkhost place IMAGE.png FILE [-o OUT] [--matrix A B C D TX TY]\n";

namespace {

constexpr int kOk = 0, kRefused = 1, kUsage = 2;

int Usage(const std::string& why) {
  std::fprintf(stderr, "mkhost: %s\nusage:\n%s", why.c_str(), kPlaceUsage);
  return kUsage;
}

int Refuse(const std::string& why) {
  std::fprintf(stderr, "mkhost: %s\n", why.c_str());
  return kRefused;
}

bool Number(const char* text, double* out) {
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(text, &end);
  if (end == text || *end != '\0' || errno != 0 || !std::isfinite(v)) return false;
  *out = v;
  return true;
}

struct Options {
  std::string image, file, out;
  bool hasMatrix = false;
  double matrix[6] = {};
  std::string error;
};

Options Parse(int argc, char** argv, int first) {
  Options o;
  std::vector<std::string> operands;
  for (int k = first; k < argc && o.error.empty(); ++k) {
    const std::string s = argv[k];
    if (s == "-o") {
      if (k + 1 >= argc) o.error = "-o needs a file";
      else o.out = argv[++k];
    } else if (s == "--matrix") {
      bool ok = k + 6 < argc;
      for (int n = 0; ok && n < 6; ++n) ok = Number(argv[k + 1 + n], &o.matrix[n]);
      if (!ok) o.error = "--matrix needs six numbers A B C D TX TY";
      o.hasMatrix = true;
      k += 6;
    } else if (s.size() > 1 && s[0] == '-') {
      o.error = "unknown option " + s;
    } else {
      operands.push_back(s);
    }
  }
  if (o.error.empty() && operands.size() != 2) o.error = "place takes an image and a document";
  if (o.error.empty()) {
    o.image = operands[0];
    o.file = operands[1];
  }
  return o;
}

}  // namespace

Art* PlaceImage(Document* doc, PngPixels png, const std::string& name, const double* matrix) {
  Art* art = nullptr;
  if (doc->Create(kRaster, kMkPlaceAboveAll, nullptr, &art) != kMkNoErr) return nullptr;
  art->name = name;
  Raster& r = art->raster;
  r.width = png.width;
  r.height = png.height;
  r.space = png.space;
  r.alpha = png.alpha;
  r.pixels = std::move(png.pixels);
  const double unitPixels[6] = {1, 0, 0, 1, 0, double(png.height)};
  for (int k = 0; k < 6; ++k) r.matrix[k] = matrix ? matrix[k] : unitPixels[k];
  art->style.fillPaint = false;
  art->style.strokePaint = false;
  doc->SetSelected(*art, true);
  return art;
}

int PlaceCommand(int argc, char** argv, int first) {
  const Options o = Parse(argc, argv, first);
  if (!o.error.empty()) return Usage(o.error);

  Document doc;
  std::string error;
  if (!LoadDocument(o.file, &doc, &error)) return Refuse(error);
  PngPixels png;
  if (!ReadPng(o.image, &png, &error)) return Refuse(error);

  if (!PlaceImage(&doc, std::move(png), std::filesystem::path(o.image).stem().string(),
                  o.hasMatrix ? o.matrix : nullptr))
    return Refuse("cannot add the image");

  if (!SaveDocument(doc, o.out.empty() ? o.file : o.out, &error)) return Refuse(error);
  return kOk;
}

}  // namespace mkh
