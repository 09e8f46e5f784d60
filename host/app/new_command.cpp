// mkhost new; see new_command.h.
#include "new_command.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "document.h"
#include "io/docfile.h"

namespace mkh {

const char kNewUsage[] =
    "  mkhost new --rows R --columns C [--rect X0 Y0 X1 Y1] [--color COLOUR] -o FILE\n"
    "    COLOUR: white, corners, gray-ramp, #RRGGBB, gray:G, rgb:R,G,B or cmyk:C,M,Y,K (0..1)\n";

namespace {

constexpr int kOk = 0, kRefused = 1, kUsage = 2;

int Usage(const std::string& why) {
  std::fprintf(stderr, "mkhost: %s\nusage:\n%s", why.c_str(), kNewUsage);
  return kUsage;
}

int Refuse(const std::string& why) {
  std::fprintf(stderr, "mkhost: %s\n", why.c_str());
  return kRefused;
}

bool Number(const std::string& text, double* out) {
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(text.c_str(), &end);
  if (text.empty() || *end != '\0' || errno != 0 || !std::isfinite(v)) return false;
  *out = v;
  return true;
}

bool Whole(const std::string& text, int* out) {
  if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  *out = std::atoi(text.c_str());
  return true;
}

// count channels from 0 to 1, separated by commas.
bool Channels(const std::string& text, size_t count, float* out) {
  std::vector<std::string> parts(1);
  for (char c : text) {
    if (c == ',') parts.emplace_back();
    else parts.back() += c;
  }
  if (parts.size() != count) return false;
  for (size_t k = 0; k < count; ++k) {
    double v = 0;
    if (!Number(parts[k], &v) || v < 0 || v > 1) return false;
    out[k] = float(v);
  }
  return true;
}

}  // namespace

bool ParseMeshColor(const std::string& text, NewMeshSpec* spec) {
  float c[4] = {};
  if (text == "white" || text == "corners" || text == "gray-ramp") {
    spec->hasColor = false;
    spec->preset = text;
    return true;
  }
  if (text.size() == 7 && text[0] == '#' && text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
    const long v = std::strtol(text.c_str() + 1, nullptr, 16);
    spec->color = RgbColor(float((v >> 16) & 255) / 255, float((v >> 8) & 255) / 255, float(v & 255) / 255);
  } else if (text.compare(0, 5, "gray:") == 0 && Channels(text.substr(5), 1, c)) {
    spec->color = GrayColor(c[0]);
  } else if (text.compare(0, 4, "rgb:") == 0 && Channels(text.substr(4), 3, c)) {
    spec->color = RgbColor(c[0], c[1], c[2]);
  } else if (text.compare(0, 5, "cmyk:") == 0 && Channels(text.substr(5), 4, c)) {
    spec->color = CmykColor(c[0], c[1], c[2], c[3]);
  } else {
    return false;
  }
  spec->hasColor = true;
  return true;
}

int NewCommand(int argc, char** argv, int first) {
  NewMeshSpec spec;
  std::string out;
  bool rows = false, columns = false;
  for (int k = first; k < argc; ++k) {
    const std::string s = argv[k];
    const bool more = k + 1 < argc;
    if (s == "-o") {
      if (!more) return Usage("-o needs a file");
      out = argv[++k];
    } else if (s == "--rows" || s == "--columns") {
      int n = 0;
      if (!more || !Whole(argv[k + 1], &n)) return Usage(s + " needs a whole number");
      ++k;
      (s == "--rows" ? spec.rows : spec.columns) = n;
      (s == "--rows" ? rows : columns) = true;
    } else if (s == "--rect") {
      double v[4];
      for (int n = 0; n < 4; ++n)
        if (k + 1 + n >= argc || !Number(argv[k + 1 + n], &v[n])) return Usage("--rect needs four numbers X0 Y0 X1 Y1");
      k += 4;
      spec.hasRect = true;
      spec.rect = Box();
      spec.rect.Add(Pt{v[0], v[1]});
      spec.rect.Add(Pt{v[2], v[3]});
    } else if (s == "--color") {
      if (!more || !ParseMeshColor(argv[k + 1], &spec)) return Usage("--color needs a colour");
      ++k;
    } else {
      return Usage((s.size() > 1 && s[0] == '-' ? "unknown option " : "unexpected operand ") + s);
    }
  }
  if (!rows || !columns) return Usage("new needs --rows and --columns");
  if (out.empty()) return Usage("new writes its document: -o FILE");
  const std::string wrong = CheckNewMesh(spec);
  if (!wrong.empty()) return Refuse(wrong);

  Document doc;
  std::string error;
  std::error_code ec;
  if (std::filesystem::exists(out, ec) && !LoadDocument(out, &doc, &error)) return Refuse(error);
  if (!AddNewMesh(&doc, spec)) return Refuse("cannot add the mesh");
  if (!SaveDocument(doc, out, &error)) return Refuse(error);
  return kOk;
}

}  // namespace mkh
