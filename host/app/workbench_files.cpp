// The workbench's files:
//   POST /api/open  {"name": "x.mkd.json" | "x.svg", "text"}: replaces the
//                   document (one undo step); an SVG through the importer,
//                   its warnings in "warnings". Malformed: 400, untouched.
//   POST /api/place {"name": "x.png", "base64"}: the PNG as a raster above all
//                   art (one undo step).
//   POST /api/save  {"force"}: to FILE, atomically; 409 {"conflict": true}
//                   when FILE changed on disk since it was loaded or saved,
//                   unless force.
//   GET  /api/download/document | svg | png | pdf (?width=&height=&view= as
//                   for the picture): the file as an attachment named after
//                   the open file.
#include <cairo.h>

#include <string>
#include <vector>

#include "base64.h"
#include "docfile.h"
#include "place_command.h"
#include "png_bytes.h"
#include "png_read.h"
#include "svg_export.h"
#include "svg_import.h"
#include "workbench_edit.h"
#include "workbench_state.h"

namespace mkh {

using httplib::Request;
using httplib::Response;
using nlohmann::json;

namespace {

// The length test has to come first, since the subtraction would wrap around for an s shorter than
// tail.
bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Changes only A to Z and leaves other bytes as they are, so the result is as long as the
// argument; DocumentName relies on this when it tests the lowered copy but shortens the original.
std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return s;
}

// The fresh document's art takes the place of the document's, whose art goes
// (its records stay, answering "gone").
void Adopt(Document* doc, Document* fresh) {
  // A copy of the list, so the loop does not depend on what Dispose does to the root's children
  // while it runs.
  const auto former = doc->root.children;
  for (Art* art : former) doc->Dispose(art);
  doc->root.children = fresh->root.children;
  // The pool holds pointers, so moving them changes the owner but not the address of a record, and
  // the children taken over just above stay valid.
  for (auto& art : fresh->pool) doc->pool.push_back(std::move(art));
  // What is left in fresh is moved-from pointers and links to art that doc now owns, so both lists
  // are emptied.
  fresh->pool.clear();
  fresh->root.children.clear();
  doc->extra = std::move(fresh->extra);
}

// The file name goes between the quotes of the header unescaped. It must hold no quote and no line
// break, which is true of what DocumentName returns.
void Attach(Response& res, const std::string& body, const char* type, const std::string& fileName) {
  res.set_header("Cache-Control", "no-store");
  res.set_header("Content-Disposition", "attachment; filename=\"" + fileName + "\"");
  res.set_content(body, type);
}

}  // namespace

std::string DocumentName(const std::string& file) {
  // Keeps what follows the last slash or backslash, so paths of either style work:
  // "C:\art\Rose.SVG" gives "Rose.SVG", and a name without a separator is kept whole from 0.
  std::string name = file.substr(file.find_last_of("/\\") == std::string::npos ? 0 : file.find_last_of("/\\") + 1);
  // The order matters: with ".json" first, "rose.mkd.json" would become "rose.mkd". The loop stops
  // after one extension, so "a.svg.png" becomes "a.svg".
  for (const char* ext : {".mkd.json", ".json", ".svg", ".png"})
    if (EndsWith(Lower(name), ext)) {
      name.resize(name.size() - std::string(ext).size());
      break;
    }
  // Works byte by byte, so a letter that takes two bytes in UTF-8 becomes two underscores.
  for (char& c : name) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                       c == '-' || c == '_' || c == ' ';
    if (!plain) c = '_';
  }
  // A name that was only an extension, such as ".svg", is empty by now.
  return name.empty() ? "document" : name;
}

// Open and place read their input completely before they enter Step. The document download writes
// the live doc, while the SVG, PNG and PDF downloads take both the document and the file name from
// the Frozen they are given.
void Workbench::State::FileRoutes() {
  Post(
      "/api/open",
      [this](const Request& req, Response& res) {
        const json body = ParseBody(req.body);
        const std::string fileName = Text(body, "name"), text = Text(body, "text");
        // The text is read into a document of its own, so input that fails halfway has changed
        // nothing in doc.
        Document fresh;
        std::vector<std::string> warnings;
        std::string error;
        // The name alone picks the reader, in any letter case; whatever does not end in ".svg" is
        // read as a document.
        const bool svg = EndsWith(Lower(fileName), ".svg");
        const bool read = svg ? ImportSvgText(text, &fresh, &warnings, &error) : ParseDocument(text, &fresh, &error);
        if (!read) throw ApiError{400, fileName + ": " + error};
        const json changed = Step([&] { Adopt(&doc, &fresh); });
        // Set only once the step is through, so a refused file leaves the former name in use.
        name = DocumentName(fileName);
        Answer(res, {{"changed", changed}, {"warnings", warnings}, {"name", name}});
      },
      kMaxUpload);

  Post(
      "/api/place",
      [this](const Request& req, Response& res) {
        const json body = ParseBody(req.body);
        const std::string fileName = Text(body, "name"), text = Text(body, "base64");
        std::vector<uint8_t> bytes;
        size_t badAt = 0;
        if (!Base64Decode(text, &bytes, &badAt))
          throw ApiError{400, "\"base64\" is not base64 (at character " + std::to_string(badAt) + ")"};
        PngPixels png;
        std::string error;
        // Decoded ahead of the step, so a bad image is refused while the selection and the art are
        // still as they were.
        if (!ReadPngBytes(bytes.data(), bytes.size(), fileName, &png, &error)) throw ApiError{400, error};
        Art* placed = nullptr;
        // The cleared selection and the new art belong to the same step. The pointer is declared
        // outside the lambda because the answer needs its uid after the step.
        const json changed = Step([&] {
          ClearSelection(doc);
          placed = PlaceImage(&doc, std::move(png), DocumentName(fileName), nullptr);
          if (!placed) throw ApiError{500, "cannot add the image"};
        });
        Answer(res, {{"changed", changed}, {"uid", Uid(placed)}});
      },
      kMaxUpload);

  Post("/api/save", [this](const Request& req, Response& res) {
    const json body = ParseBody(req.body);
    const bool force = Flag(body, "force");
    // Tested before force is looked at, since forcing cannot help when there is no path to write
    // to.
    if (options.file.empty()) throw ApiError{409, "no file to save to: the workbench shows the built-in sample"};
    if (!force && !(FileStamp::Of(options.file) == stamp)) {
      // Sent by SendError rather than thrown, because an ApiError carries just a status and a
      // message and this answer needs further fields.
      SendError(res, 409, options.file + " changed on disk since it was opened; save again to overwrite it",
                {{"conflict", true}, {"dialogs", TakeDialogs()}});
      return;
    }
    std::string error;
    if (!SaveDocument(doc, options.file, &error)) throw ApiError{500, error};
    // Reached only when the write succeeded, as a failed one throws first and must not count as a
    // save.
    MarkSaved();
    Answer(res, {{"saved", options.file}});
  });

  Get("/api/download/document", [this](const Request&, Response& res) {
    Attach(res, DocumentToJson(doc), kJsonType, name + ".mkd.json");
  });
  Read("/api/download/svg", [](const Request& req, Response& res, const Frozen& f) {
    const Document& doc = f.doc;
    const ResolvedView v = ViewOfRequest(doc, req);
    Attach(res, DocumentToSvg(doc, v.view, v.width, v.height), kSvgType, f.name + ".svg");
  });
  Read("/api/download/png", [](const Request& req, Response& res, const Frozen& f) {
    const Document& doc = f.doc;
    const ResolvedView v = ViewOfRequest(doc, req);
    cairo_surface_t* surface = RenderDocument(doc, v.view, v.width, v.height);
    const std::string png = FastPngBytes(surface);
    // The bytes are in a string of their own by now. Destroying the surface before the test below
    // means the throw does not leak it.
    cairo_surface_destroy(surface);
    if (png.empty()) throw ApiError{500, "cairo could not draw the document"};
    Attach(res, png, "image/png", f.name + ".png");
  });
  Read("/api/download/pdf", [](const Request& req, Response& res, const Frozen& f) {
    const Document& doc = f.doc;
    const ResolvedView v = ViewOfRequest(doc, req);
    // Carries the view and size that ViewOfRequest resolved, as the SVG and PNG downloads do, so
    // one query describes the same picture in all three.
    RenderRequest request;
    request.hasView = true;
    request.view = v.view;
    request.width = v.width;
    request.height = v.height;
    std::string pdf, error;
    if (!RenderPdf(doc, request, PictureOptions{}, &pdf, &error)) throw ApiError{500, error};
    Attach(res, pdf, "application/pdf", f.name + ".pdf");
  });
}

}  // namespace mkh
