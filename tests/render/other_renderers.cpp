/*
 * Starts other programs to draw batches of files and loads the PNGs they leave as cairo surfaces.
 * Each drawing function deletes the PNGs it expects, runs the program, waits for it to end and
 * only then reads, so a picture left by an earlier run can't pass for a new one. Inkscape and
 * pdftoppm leave one PNG per drawing, which ReadAll loads and checks; Chromium leaves one
 * screenshot that is cut up by the corners laid out beforehand. After a failure the caller's
 * Pictures may already hold some surfaces, and its destructor releases them.
 */
#include "other_renderers.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <utility>

#include "fixtures.h"
#include "support/programs.h"

extern char** environ;

namespace mkrender {

namespace {

namespace fs = std::filesystem;

// Runs a program with its arguments as given (no shell), its output
// dropped; true when it exited with status 0.
bool Run(const std::vector<std::string>& argv, std::string* error) {
  // The pointers borrow from argv, which outlives the spawn call. The list must end in a null
  // pointer.
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // With an empty stdin, a program that tries to read gets end of file instead of waiting for the
  // terminal.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  // Searches PATH when the name has no slash. It returns an error number, and pid is meaningful
  // only when that is 0.
  const int failed = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  // A program ended by a signal has no exit status, so WIFEXITED makes it count as failed.
  if (failed == 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
  *error = argv[0] + (failed ? std::string(" could not be started") : " failed") + " (" + argv.back() + ")";
  return false;
}

// Replaces only the last extension: a/b.svg with ".png" gives a/b.png, with "" a/b. Drawings of
// one batch must therefore differ in more than their extension, or they would share a PNG.
std::string WithExtension(const std::string& path, const char* extension) {
  return fs::path(path).replace_extension(extension).string();
}

// Reads each drawing's PNG (path with the extension .png) and checks its size.
bool ReadAll(const std::vector<Drawing>& drawings, const char* program, Pictures* out, std::string* error) {
  for (const Drawing& d : drawings) {
    const std::string png = WithExtension(d.path, ".png");
    cairo_surface_t* picture = ReadPicture(png);
    if (!picture) {
      *error = std::string(program) + " made no picture " + png;
      return false;
    }
    // Handed over before the size check, so a picture of the wrong size is still released.
    out->list.push_back(picture);
    const int w = cairo_image_surface_get_width(picture), h = cairo_image_surface_get_height(picture);
    if (w != d.width || h != d.height) {
      *error = std::string(program) + " drew " + png + " at " + std::to_string(w) + " x " + std::to_string(h) +
               ", not " + std::to_string(d.width) + " x " + std::to_string(d.height);
      return false;
    }
  }
  return true;
}

void RemovePictures(const std::vector<Drawing>& drawings) {
  // With an error code, remove doesn't throw when a file can't be deleted.
  std::error_code ignored;
  for (const Drawing& d : drawings) fs::remove(WithExtension(d.path, ".png"), ignored);
}

}  // namespace

Pictures::~Pictures() {
  for (cairo_surface_t* s : list) cairo_surface_destroy(s);
}

bool InstalledInkscape() { return !mktest::FindOnPath({"inkscape"}).empty(); }
bool InstalledPoppler() { return !mktest::FindOnPath({"pdftoppm"}).empty(); }
std::string InstalledChromium() { return mktest::FindChromium(); }

bool InkscapeDraws(const std::vector<Drawing>& svgs, Pictures* out, std::string* error) {
  RemovePictures(svgs);
  // The SVG's width and height are pixels: Inkscape's default 96 dpi export
  // gives exactly our picture's size.
  std::vector<std::string> argv{"inkscape", "--export-type=png"};
  for (const Drawing& d : svgs) argv.push_back(d.path);
  // Pictures are read only after exit status 0.
  return Run(argv, error) && ReadAll(svgs, "inkscape", out, error);
}

// One process per PDF, and the first failure stops the batch before any picture is read. With
// -singlefile pdftoppm adds .png to the output name and no page number, so it is passed a/b to get
// a/b.png.
bool PopplerDraws(const std::vector<Drawing>& pdfs, Pictures* out, std::string* error) {
  RemovePictures(pdfs);
  // The page is the picture at 96 dpi: poppler at 96 dpi gives its pixels.
  for (const Drawing& d : pdfs)
    if (!Run({"pdftoppm", "-r", "96", "-png", "-singlefile", d.path, WithExtension(d.path, "")}, error)) return false;
  return ReadAll(pdfs, "pdftoppm", out, error);
}

bool ChromiumDraws(const std::string& chromium, const std::vector<Drawing>& svgs, const std::string& page,
                   Pictures* out, std::string* error) {
  // Each SVG an image at its own size, in rows across a page about
  // kPageWidth wide (a screenshot has a largest height), with a white gap
  // around each so no picture's edge can touch the next.
  constexpr int kGap = 4, kPageWidth = 1600;
  int width = 1, height = 0, x = 0, rowHeight = 0;
  std::vector<std::pair<int, int>> corners;
  for (const Drawing& d : svgs) {
    // Widths 800, 800, 400: the second would end at 804 + 800 = 1604, so it starts a new row, and
    // the third follows it at x = 804. The test x > 0 lets a picture wider than the page have a
    // row to itself.
    if (x > 0 && x + d.width > kPageWidth) {
      x = 0;
      height += rowHeight + kGap;
      rowHeight = 0;
    }
    corners.push_back({x, height});
    x += d.width + kGap;
    width = std::max(width, x);
    rowHeight = std::max(rowHeight, d.height);
  }
  height += rowHeight;
  {
    // The block closes the file, writing out what is buffered, before Chromium opens it. Images
    // are named by file name alone, so the SVGs must lie in the page's directory.
    std::ofstream html(page);
    html << "<!DOCTYPE html>\n<html><body style=\"margin:0;background:#fff\">\n";
    for (size_t k = 0; k < svgs.size(); ++k)
      html << "<img src=\"" << fs::path(svgs[k].path).filename().string()
           << "\" style=\"position:absolute;left:" << corners[k].first << "px;top:" << corners[k].second
           << "px;width:" << svgs[k].width << "px;height:" << svgs[k].height << "px\">\n";
    html << "</body></html>\n";
    if (!html) {
      *error = "cannot write " + page;
      return false;
    }
  }
  const std::string screenshot = WithExtension(page, ".png");
  std::error_code ignored;
  fs::remove(screenshot, ignored);
  std::vector<std::string> argv{chromium,
                                "--headless",
                                "--disable-gpu",
                                "--hide-scrollbars",
                                "--no-first-run",
                                "--disable-background-networking",
                                "--disable-component-update",
                                "--disable-sync",
                                "--force-device-scale-factor=1"};
  // Chromium refuses to start as root without --no-sandbox; users are not root.
  if (::geteuid() == 0) argv.push_back("--no-sandbox");
  // A profile of its own, x-profile for x.html, keeps this run apart from a Chromium the user has
  // open.
  argv.push_back("--user-data-dir=" + WithExtension(page, "") + "-profile");
  argv.push_back("--window-size=" + std::to_string(width) + "," + std::to_string(height));
  argv.push_back("--screenshot=" + screenshot);
  argv.push_back("file://" + fs::absolute(page).string());
  if (!Run(argv, error)) return false;
  cairo_surface_t* whole = ReadPicture(screenshot);
  if (!whole) {
    *error = "chromium made no screenshot " + screenshot;
    return false;
  }
  // The corners are page pixels, so cutting is right only if the screenshot is exactly the page's
  // size; otherwise no picture is added.
  const bool sized = cairo_image_surface_get_width(whole) == width && cairo_image_surface_get_height(whole) == height;
  for (size_t k = 0; sized && k < svgs.size(); ++k) {
    cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, svgs[k].width, svgs[k].height);
    cairo_t* cr = cairo_create(picture);
    // The negative offset brings the picture's corner to the origin: for corner (804, 304), that
    // screenshot pixel lands on (0, 0). The new surface's bounds crop the rest.
    cairo_set_source_surface(cr, whole, -corners[k].first, -corners[k].second);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(picture);
    out->list.push_back(picture);
  }
  if (!sized)
    *error = "chromium's screenshot is " + std::to_string(cairo_image_surface_get_width(whole)) + " x " +
             std::to_string(cairo_image_surface_get_height(whole)) + ", not " + std::to_string(width) + " x " +
             std::to_string(height);
  cairo_surface_destroy(whole);
  return sized;
}

}  // namespace mkrender
