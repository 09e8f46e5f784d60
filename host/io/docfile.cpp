// Reading and writing the document file: the files around the reader
// (docfile_read.cpp) and the writer (docfile_write.cpp).
//
// A document is read into a scratch Document and handed over only when the
// whole file has been read. Saving streams the text into a fresh temporary
// file beside the target and renames it over the target; when the writer
// noticed something the reader would refuse, the text is read back to say
// where, and nothing is written.
#include "docfile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <new>

#include "atomic_file.h"
#include "docfile_limits.h"
#include "docfile_read.h"
#include "docfile_write.h"

namespace mkh {
namespace {

std::string Errno(const std::string& what) { return what + ": " + std::strerror(errno); }

// The file's bytes in a region of their own with room for the reader's
// padding after them.
class FileText {
 public:
  FileText() = default;
  FileText(const FileText&) = delete;
  FileText& operator=(const FileText&) = delete;
  ~FileText() {
    if (data_) ::munmap(data_, length_);
  }

  // Reads at most `size` bytes (the size the file had when opened).
  bool Read(int fd, size_t size) {
    length_ = size + docfile::kReadPadding;
    // Populated at once: one call instead of a page fault per page.
    void* region = ::mmap(nullptr, length_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (region == MAP_FAILED) return data_ = nullptr, false;
    data_ = static_cast<char*>(region);
    while (size_ < size) {
      ssize_t n = ::read(fd, data_ + size_, size - size_);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return false;
      if (n == 0) break;
      size_ += size_t(n);
    }
    return true;
  }
  const char* data() const { return data_; }
  size_t size() const { return size_; }
  size_t capacity() const { return length_; }

 private:
  char* data_ = nullptr;
  size_t size_ = 0, length_ = 0;
};

bool ReadFile(const std::string& path, FileText* text, std::string* error) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return *error = Errno("cannot open " + path), false;
  struct stat st;
  bool ok = ::fstat(fd, &st) == 0;
  if (ok && !S_ISREG(st.st_mode)) {
    *error = "cannot read " + path + ": not a regular file";
    ::close(fd);
    return false;
  }
  if (ok && st.st_size > docfile::kMaxFileBytes) {
    *error = "cannot read " + path + ": larger than " + std::to_string(docfile::kMaxFileBytes) + " bytes";
    ::close(fd);
    return false;
  }
  ok = ok && text->Read(fd, size_t(st.st_size));
  if (!ok) *error = Errno("cannot read " + path);
  ::close(fd);
  return ok;
}

// Hands the art of a freshly read document to doc; the former art is
// disposed, never freed, so stale handles still answer "gone".
void Adopt(Document* doc, Document* read) {
  const auto former = doc->root.children;
  for (Art* art : former) doc->Dispose(art);
  doc->root.children = read->root.children;
  for (auto& art : read->pool) doc->pool.push_back(std::move(art));
  read->pool.clear();
  read->root.children.clear();
  doc->extra = std::move(read->extra);
}

bool ReadInto(const char* text, size_t size, size_t capacity, Document* doc, std::string* error) {
  try {
    Document read;
    std::string why = docfile::ReadDocumentText(text, size, capacity, &read);
    if (!why.empty()) return *error = why, false;
    Adopt(doc, &read);
    return true;
  } catch (const std::bad_alloc&) {
    *error = "out of memory while reading the document";
  }
  return false;
}

}  // namespace

bool ParseDocument(const std::string& text, Document* doc, std::string* error) {
  return ReadInto(text.data(), text.size(), text.capacity() + 1, doc, error);
}

bool LoadDocument(const std::string& path, Document* doc, std::string* error) {
  FileText text;
  std::string why;
  if (!ReadFile(path, &text, error)) return false;
  if (!ReadInto(text.data(), text.size(), text.capacity(), doc, &why)) return *error = path + ": " + why, false;
  return true;
}

std::string DocumentToJson(const Document& doc) {
  std::string text;
  docfile::WriteDocumentText(doc, nullptr, &text);
  return text;
}

bool SavedText(const Document& doc, std::string* text, std::string* error) {
  try {
    if (docfile::WriteDocumentText(doc, nullptr, text)) return true;
    // Something the reader checks: read the text back to say what.
    *text = DocumentToJson(doc);
    Document check;
    const std::string why = docfile::ReadDocumentText(text->data(), text->size(), text->size(), &check);
    if (why.empty()) return true;
    *error = "the document would not read back: " + why;
  } catch (const std::exception& e) {
    *error = e.what();
  }
  return false;
}

bool SaveDocument(const Document& doc, const std::string& path, std::string* error) {
  try {
    AtomicFile file;
    if (!file.Open(path, "cannot save", error)) return false;
    docfile::Sink sink = [&file](const char* data, size_t size) { return file.Write(data, size); };
    if (!docfile::WriteDocumentText(doc, &sink, nullptr)) {
      // Something the reader checks: read the text back to say what.
      std::string text = DocumentToJson(doc);
      Document check;
      std::string why = docfile::ReadDocumentText(text.data(), text.size(), text.size(), &check);
      if (!why.empty()) return *error = "cannot save " + path + ": the document would not read back: " + why, false;
    }
    return file.Commit(error);
  } catch (const std::exception& e) {
    return *error = "cannot save " + path + ": " + e.what(), false;
  }
}

}  // namespace mkh
