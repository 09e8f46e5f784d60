// The other programs that draw our files, each run once for a batch of
// files: Inkscape on SVG, Chromium on SVG, poppler's pdftoppm on PDF. Each
// returns the pictures laid over white (as ours are), in the order of the
// files given, or false with what went wrong. The callers skip their test
// when the program is not installed (Installed*).
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

namespace mkrender {

// A file for another program and the size of the picture it is to give: the
// size our renderer drew, which is also the SVG's width and height and the
// PDF page at 96 dpi.
struct Drawing {
  std::string path;
  int width = 0, height = 0;
};

// Owns the pictures another program made.
struct Pictures {
  std::vector<cairo_surface_t*> list;
  Pictures() = default;
  Pictures(const Pictures&) = delete;
  Pictures& operator=(const Pictures&) = delete;
  ~Pictures();
};

bool InstalledInkscape();
bool InstalledPoppler();
// Chromium's path ("" when there is none): MK_CHROMIUM, else from PATH.
std::string InstalledChromium();

// Inkscape exports every SVG to a PNG beside it in one run, at 96 dpi.
bool InkscapeDraws(const std::vector<Drawing>& svgs, Pictures* out, std::string* error);

// Chromium draws every SVG as an image of its own size on one page, in rows,
// and one screenshot of the page is cut into the pictures.
// `page` is the page's path (an .html file beside the SVGs).
bool ChromiumDraws(const std::string& chromium, const std::vector<Drawing>& svgs, const std::string& page,
                   Pictures* out, std::string* error);

// pdftoppm rasterises every PDF at 96 dpi to a PNG beside it.
bool PopplerDraws(const std::vector<Drawing>& pdfs, Pictures* out, std::string* error);

}  // namespace mkrender
