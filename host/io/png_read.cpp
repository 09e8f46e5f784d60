// libpng reports a fault by a long jump out of its own code to the point set
// with setjmp. The two functions that call libpng under such a point hold
// only plain values, so the jump skips no destructor; everything that owns
// memory lives in their callers, which never call setjmp.
#include "png_read.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>

#include "png_fault.h"

namespace mkh {
namespace {

struct Header {
  png_uint_32 width = 0, height = 0;
  int channels = 0, depth = 0;
  png_size_t rowBytes = 0;
};

// Reads the header and asks for 8-bit grey or RGB, with alpha where the file
// has it (also from a transparency chunk).
bool ReadHeader(png_structp png, png_infop info, Header* header) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_info(png, info);
  const int type = png_get_color_type(png, info);
  const int depth = png_get_bit_depth(png, info);
  if (depth == 16) png_set_scale_16(png);
  if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (type == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  header->width = png_get_image_width(png, info);
  header->height = png_get_image_height(png, info);
  header->channels = png_get_channels(png, info);
  header->depth = png_get_bit_depth(png, info);
  header->rowBytes = png_get_rowbytes(png, info);
  return true;
}

bool ReadRows(png_structp png, png_infop info, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_image(png, rows);
  png_read_end(png, info);
  return true;
}

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// Owns libpng's read structures.
class PngReader {
 public:
  PngReader() {
    png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, &fault_, OnPngError, OnPngWarning);
    if (png_) info_ = png_create_info_struct(png_);
  }
  ~PngReader() {
    if (png_) png_destroy_read_struct(&png_, &info_, nullptr);
  }
  PngReader(const PngReader&) = delete;
  PngReader& operator=(const PngReader&) = delete;

  bool Ready() const { return png_ && info_; }
  png_structp Png() const { return png_; }
  png_infop Info() const { return info_; }
  const char* Message() const { return fault_.message; }

 private:
  PngFault fault_;
  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
};

// Bytes handed to libpng from memory.
struct ByteSource {
  const uint8_t* data;
  size_t size, at;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
  auto* source = static_cast<ByteSource*>(png_get_io_ptr(png));
  if (length > source->size - source->at) png_error(png, "unexpected end of data");
  std::memcpy(out, source->data + source->at, length);
  source->at += length;
}

// The image behind a checked signature, read through the reader's input
// (a file or memory, set by the caller). `name` starts every message.
bool Decode(PngReader& reader, const std::string& name, PngPixels* out, std::string* error) {
  png_set_sig_bytes(reader.Png(), 8);
  png_set_user_limits(reader.Png(), kMaxPngSide, kMaxPngSide);

  Header header;
  if (!ReadHeader(reader.Png(), reader.Info(), &header)) {
    *error = name + ": damaged or truncated PNG (" + reader.Message() + ")";
    return false;
  }
  // Checked before a single row is allocated: a tiny compressed file can
  // claim a huge image.
  if ((long long)header.width * header.height > kMaxPngPixels) {
    *error = name + ": more than " + std::to_string(kMaxPngPixels) + " pixels";
    return false;
  }
  if (header.depth != 8 || header.channels < 1 || header.channels > 4 ||
      header.rowBytes != png_size_t(header.width) * header.channels) {
    *error = name + ": unsupported PNG layout";
    return false;
  }

  PngPixels image;
  image.width = int(header.width);
  image.height = int(header.height);
  image.space = header.channels <= 2 ? kSpaceGray : kSpaceRgb;
  image.alpha = header.channels == 2 || header.channels == 4;
  image.pixels.resize(size_t(header.rowBytes) * header.height);
  std::vector<png_bytep> rows(header.height);
  for (png_uint_32 r = 0; r < header.height; ++r) rows[r] = image.pixels.data() + size_t(r) * header.rowBytes;
  if (!ReadRows(reader.Png(), reader.Info(), rows.data())) {
    *error = name + ": damaged or truncated PNG (" + reader.Message() + ")";
    return false;
  }
  *out = std::move(image);
  return true;
}

}  // namespace

bool ReadPng(const std::string& path, PngPixels* out, std::string* error) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) {
    *error = path + ": cannot be opened";
    return false;
  }
  png_byte signature[8] = {};
  if (std::fread(signature, 1, sizeof signature, file.get()) != sizeof signature ||
      png_sig_cmp(signature, 0, sizeof signature) != 0) {
    *error = path + ": not a PNG file";
    return false;
  }
  PngReader reader;
  if (!reader.Ready()) {
    *error = path + ": out of memory";
    return false;
  }
  png_init_io(reader.Png(), file.get());
  return Decode(reader, path, out, error);
}

bool ReadPngBytes(const uint8_t* data, size_t size, const std::string& name, PngPixels* out, std::string* error) {
  if (size < 8 || png_sig_cmp(data, 0, 8) != 0) {
    *error = name + ": not a PNG file";
    return false;
  }
  PngReader reader;
  if (!reader.Ready()) {
    *error = name + ": out of memory";
    return false;
  }
  ByteSource source{data, size, 8};
  png_set_read_fn(reader.Png(), &source, ReadFromMemory);
  return Decode(reader, name, out, error);
}

}  // namespace mkh
