#include "fuzz_targets.h"

#include <cairo.h>
#include <unistd.h>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "docfile.h"
#include "docfile_read.h"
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
    const std::string why = art->mesh->Validate();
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

// Takes every part of the text the reader gives back, at once, and
// overwrites it with zeros, as freed pages read.
class Zeroing : public mkh::docfile::TextPages {
 public:
  explicit Zeroing(std::string* text) : text_(text) {}
  void Release(const char* end) override {
    std::fill(text_->begin(), text_->begin() + std::min(size_t(end - text_->data()), text_->size()), '\0');
  }
  size_t Step() const override { return 1; }

 private:
  std::string* text_;
};

// The vertex ids of each mesh in walk order.
std::string Walks(mkh::Document& doc) {
  std::string ids;
  for (mkh::Art* art : doc.All()) {
    if (art->type != mkh::kMesh) continue;
    for (mkh::VertexId v = art->mesh->FirstVertex(); v != mkh::kNoVertex; v = art->mesh->NextVertex(v))
      ids += std::to_string(v) + ' ';
    ids += '|';
  }
  return ids;
}

// Read in place, giving its text back as it goes (as a file is loaded), the
// text must read as it does whole: `whole` is what the whole text gave, null
// when it was refused, and a refusal must send the reader back to the text.
std::string ReadsInPlaceAsWhole(const std::string& text, mkh::Document* whole) {
  std::string buffer = text;
  buffer.reserve(text.size() + mkh::docfile::kReadPadding);
  Zeroing pages(&buffer);
  mkh::Document doc;
  bool again = false;
  const std::string error = mkh::docfile::ReadDocumentText(buffer.data(), buffer.size(), buffer.capacity() + 1, &doc,
                                                           mkh::docfile::kLoadBudgetBytes, &pages, &again);
  if (!whole) {
    if (again) return "";
    return error.empty() ? "read in place, a refused text loads" : "read in place, a refusal is not read again";
  }
  if (again || !error.empty()) return "read in place, an accepted text is refused: " + error;
  if (mkh::DocumentToJson(doc) != mkh::DocumentToJson(*whole)) return "read in place, the text gives another document";
  if (Walks(doc) != Walks(*whole)) return "read in place, the vertices are numbered otherwise";
  return "";
}

}  // namespace

std::string FuzzDocument(const uint8_t* data, size_t size) {
  if (size > kMaxInput) return "";
  mkh::Document doc;
  std::string error;
  if (!mkh::ParseDocument(Text(data, size), &doc, &error))
    return error.empty() ? "refused without a reason" : ReadsInPlaceAsWhole(Text(data, size), nullptr);
  if (std::string why = BrokenMesh(doc); !why.empty()) return why;
  if (std::string why = ReadsInPlaceAsWhole(Text(data, size), &doc); !why.empty()) return why;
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
