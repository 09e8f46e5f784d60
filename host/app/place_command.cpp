// mkhost place; see place_command.h.
#include "place_command.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "command_line.h"
#include "document.h"
#include "io/docfile.h"
#include "io/png_read.h"

namespace mkh {

// Takes the image by value so that its pixels can be moved into the new art rather than copied.
// Null means the document could not create the art; a null matrix asks for the default placement.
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
  // One unit per pixel, with the origin moved up by the image's height: an image 200 pixels high
  // gets 1 0 0 1 0 200. Only the pixels were moved out of png, so its height is still valid here.
  const double unitPixels[6] = {1, 0, 0, 1, 0, double(png.height)};
  for (int k = 0; k < 6; ++k) r.matrix[k] = matrix ? matrix[k] : unitPixels[k];
  art->style.fillPaint = false;
  art->style.strokePaint = false;
  doc->SetSelected(*art, true);
  return art;
}

int PlaceCommand(int argc, char** argv, int first) {
  CommandLine cli("place");
  std::string image, file, out;
  bool hasMatrix = false;
  double matrix[6] = {};
  cli.Operand("IMAGE.png", &image);
  cli.Operand("FILE", &file);
  cli.Output("OUT", &out);
  // Numbers go straight into matrix; a bad one ends the command, so a half-filled matrix is not
  // used.
  cli.Values("--matrix", 6, "six numbers A B C D TX TY", [&](const std::vector<std::string>& v) {
    for (int n = 0; n < 6; ++n)
      if (!ReadNumber(v[n], &matrix[n])) return false;
    // Assigns and returns true at once: the flag is set only when all six were read.
    return hasMatrix = true;
  });
  if (int status = kExitOk; !cli.Parse(argc, argv, first, &status)) return status;

  Document doc;
  std::string error;
  if (!LoadDocument(file, &doc, &error)) return Refuse(error);
  PngPixels png;
  if (!ReadPng(image, &png, &error)) return Refuse(error);

  // The art is named after the image file without folder or extension: photos/cat.png becomes
  // "cat".
  if (!PlaceImage(&doc, std::move(png), std::filesystem::path(image).stem().string(), hasMatrix ? matrix : nullptr))
    return Refuse("cannot add the image");

  // Without -o the document is written back to FILE.
  if (!SaveOutput(doc, out.empty() ? file : out, &error)) return Refuse(error);
  return kExitOk;
}

}  // namespace mkh
