#include "fuzz_targets.h"

#include <cairo.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "docfile.h"
#include "document.h"
#include "png_read.h"
#include "render.h"
#include "svg_export.h"
#include "svg_import.h"

namespace mkfuzz {
namespace {

std::string Text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

// The first mesh whose invariants are broken, "" when none is.
std::string BrokenMesh(mkh::Document& doc) {
  for (mkh::Art* art : doc.All()) {
    if (art->type != mkh::kMesh) continue;
    const std::string why = art->mesh.Validate();
    if (!why.empty()) return "mesh \"" + art->name + "\": " + why;
  }
  return "";
}

// Written, read back and written again: the two texts must agree.
std::string SavesStably(const mkh::Document& doc) {
  const std::string first = mkh::DocumentToJson(doc);
  mkh::Document again;
  std::string error;
  if (!mkh::ParseDocument(first, &again, &error)) return "the written document does not load: " + error;
  if (mkh::DocumentToJson(again) != first) return "the document does not write back the same after loading";
  return "";
}

}  // namespace

std::string FuzzDocument(const uint8_t* data, size_t size) {
  if (size > kMaxInput) return "";
  mkh::Document doc;
  std::string error;
  if (!mkh::ParseDocument(Text(data, size), &doc, &error)) return error.empty() ? "refused without a reason" : "";
  if (std::string why = BrokenMesh(doc); !why.empty()) return why;
  return SavesStably(doc);
}

std::string FuzzRenderRoundTrip(const uint8_t* data, size_t size) {
  if (size > kMaxInput) return "";
  mkh::Document doc;
  std::string error;
  if (!mkh::ParseDocument(Text(data, size), &doc, &error)) return "";
  mkh::RenderRequest request;
  request.width = 24;
  mkh::View view;
  int width = 0, height = 0;
  if (!mkh::ResolveView(doc, request, &view, &width, &height, &error)) return "";
  cairo_surface_t* surface = mkh::RenderDocument(doc, view, width, height);
  const bool drawn = surface && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
  if (surface) cairo_surface_destroy(surface);
  if (!drawn) return "cairo could not draw an accepted document";
  mkh::Document imported;
  std::vector<std::string> warnings;
  if (!mkh::ImportSvgText(mkh::DocumentToSvg(doc, view, width, height), &imported, &warnings, &error))
    return "our own SVG does not import: " + error;
  return BrokenMesh(imported);
}

std::string FuzzSvgImport(const uint8_t* data, size_t size) {
  if (size > kMaxInput) return "";
  mkh::Document doc;
  std::vector<std::string> warnings;
  std::string error;
  if (!mkh::ImportSvgText(Text(data, size), &doc, &warnings, &error)) return "";
  if (std::string why = BrokenMesh(doc); !why.empty()) return why;
  return SavesStably(doc);
}

std::string FuzzPng(const uint8_t* data, size_t size) {
  if (size > kMaxInput) return "";
  // The reader reads files: the bytes go to a fresh file of our own.
  char path[] = "/tmp/mkfuzz-png-XXXXXX";
  const int fd = ::mkstemp(path);
  if (fd < 0) return "";
  const bool written = ::write(fd, data, size) == ssize_t(size);
  ::close(fd);
  mkh::PngPixels png;
  std::string error;
  const bool read = written && mkh::ReadPng(path, &png, &error);
  ::unlink(path);
  if (!read) return "";
  const int channels = (png.space == mkh::kSpaceGray ? 1 : 3) + (png.alpha ? 1 : 0);
  if (png.width < 1 || png.height < 1 ||
      png.pixels.size() != size_t(png.width) * size_t(png.height) * size_t(channels))
    return "the samples do not match the image's size";
  return "";
}

}  // namespace mkfuzz
