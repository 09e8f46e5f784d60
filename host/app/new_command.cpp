// mkhost new; see new_command.h.
#include "new_command.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "command_line.h"
#include "document.h"
#include "io/docfile.h"

namespace mkh {

namespace {

// Digits only, so signs, spaces and fractions are refused. The limit of six digits keeps the value
// at 999999 or less, which atoi can turn into an int without overflow. Zero passes here.
bool Whole(const std::string& text, int* out) {
  if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  *out = std::atoi(text.c_str());
  return true;
}

// count channels from 0 to 1, separated by commas.
bool Channels(const std::string& text, size_t count, float* out) {
  // Starting with one empty part makes n commas yield n + 1 parts. "0,,1" therefore has three, and
  // ReadNumber refuses the empty middle one.
  std::vector<std::string> parts(1);
  for (char c : text) {
    if (c == ',') parts.emplace_back();
    else parts.back() += c;
  }
  if (parts.size() != count) return false;
  for (size_t k = 0; k < count; ++k) {
    double v = 0;
    if (!ReadNumber(parts[k], &v) || v < 0 || v > 1) return false;
    out[k] = float(v);
  }
  return true;
}

}  // namespace

bool ParseMeshColor(const std::string& text, NewMeshSpec* spec) {
  // Channels are read into this scratch array first, so a refused colour leaves the spec
  // untouched.
  float c[4] = {};
  if (text == "white" || text == "corners" || text == "gray-ramp") {
    // A preset is kept by name, and hasColor tells it apart from a single colour.
    spec->hasColor = false;
    spec->preset = text;
    return true;
  }
  if (text.size() == 7 && text[0] == '#' && text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
    // The length and digit tests above guarantee six hex digits, so strtol needs no error check.
    // #FF8000 splits into 255, 128 and 0, giving about 1, 0.502 and 0.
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

// The options fill the spec through their readers during Parse; the spec is then checked as a
// whole before any file is touched, and saving is the last step.
int NewCommand(int argc, char** argv, int first) {
  CommandLine cli("new");
  NewMeshSpec spec;
  std::string out;
  cli.Values("--rows", 1, "a whole number", [&](const auto& v) { return Whole(v[0], &spec.rows); })->required();
  cli.Values("--columns", 1, "a whole number", [&](const auto& v) { return Whole(v[0], &spec.columns); })->required();
  cli.Values("--rect", 4, "four numbers X0 Y0 X1 Y1", [&](const std::vector<std::string>& v) {
    // All four numbers are read before the spec changes.
    double c[4];
    for (int n = 0; n < 4; ++n)
      if (!ReadNumber(v[n], &c[n])) return false;
    spec.hasRect = true;
    // The box is started afresh and grown by both points, so opposite corners may come in either
    // order: 100 50 0 0 means the same as 0 0 100 50.
    spec.rect = Box();
    spec.rect.Add(Pt{c[0], c[1]});
    spec.rect.Add(Pt{c[2], c[3]});
    return true;
  });
  cli.Values("--color", 1, "a colour: white, corners, gray-ramp, #RRGGBB, gray:G, rgb:R,G,B or cmyk:C,M,Y,K",
             [&](const auto& v) { return ParseMeshColor(v[0], &spec); });
  cli.Output("FILE", &out)->required();
  if (int status = kExitOk; !cli.Parse(argc, argv, first, &status)) return status;
  // An empty string means the spec is acceptable; otherwise it is the reason to print.
  const std::string wrong = CheckNewMesh(spec);
  if (!wrong.empty()) return Refuse(wrong);

  Document doc;
  std::string error;
  // With an error code, exists() answers false on failure instead of throwing.
  std::error_code ec;
  // Standard output starts a new document.
  if (out != "-" && std::filesystem::exists(out, ec) && !LoadDocument(out, &doc, &error)) return Refuse(error);
  if (!AddNewMesh(&doc, spec)) return Refuse("cannot add the mesh");
  if (!SaveOutput(doc, out, &error)) return Refuse(error);
  return kExitOk;
}

}  // namespace mkh
