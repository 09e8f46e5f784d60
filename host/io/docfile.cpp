// Reading and writing the document file: the files around the reader
// (docfile_read.cpp) and the writer (docfile_write.cpp).
//
// A document is read into a scratch Document and handed over only when the
// whole file has been read. The file's text is read into pages of its own,
// which the reader frees as it goes (docfile_read.h: TextPages); when it
// needs them back after all, they are read from the file again. Saving
// streams the text into a fresh temporary file beside the target and renames
// it over the target; when the writer noticed something the reader would
// refuse, the text is read back to say where, and nothing is written.
#include "docfile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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
// padding after them. The reader gives back the pages it is done with; the
// file stays open so that they can be read again.
class FileText : public docfile::TextPages {
 public:
  FileText() = default;
  FileText(const FileText&) = delete;
  FileText& operator=(const FileText&) = delete;
  ~FileText() override {
    if (data_) ::munmap(data_, length_);
    if (fd_ >= 0) ::close(fd_);
  }

  // Takes the open file and reads at most `size` bytes (the size it had when
  // opened).
  bool Read(int fd, size_t size) {
    fd_ = fd;
    length_ = size + docfile::kReadPadding;
    // Populated at once: one call instead of a page fault per page.
    void* region = ::mmap(nullptr, length_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (region == MAP_FAILED) return data_ = nullptr, false;
    data_ = static_cast<char*>(region);
    return ReadAt(0, size, &size_);
  }
  const char* data() const { return data_; }
  size_t size() const { return size_; }
  size_t capacity() const { return length_; }

  // The whole pages before `end` are freed: they read as zeros until
  // Restore.
  void Release(const char* end) override {
    const size_t page = size_t(::sysconf(_SC_PAGESIZE));
    const size_t upto = std::min(size_t(end - data_), size_) / page * page;
    if (upto <= released_) return;
    if (::madvise(data_ + released_, upto - released_, MADV_DONTNEED) == 0) released_ = upto;
  }
  // Reads the freed pages from the file again; false when the file is no
  // longer what it was (or cannot be read).
  bool Restore() {
    struct stat st;
    if (::fstat(fd_, &st) != 0 || size_t(st.st_size) != size_) return false;
    size_t got = 0;
    if (!ReadAt(0, released_, &got) || got != released_) return false;
    released_ = 0;
    return true;
  }

 private:
  bool ReadAt(size_t from, size_t to, size_t* done) {
    *done = from;
    while (*done < to) {
      ssize_t n = ::pread(fd_, data_ + *done, to - *done, off_t(*done));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return false;
      if (n == 0) break;
      *done += size_t(n);
    }
    return true;
  }

  char* data_ = nullptr;
  size_t size_ = 0, length_ = 0, released_ = 0;
  int fd_ = -1;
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
  if (!ok) {
    *error = Errno("cannot read " + path);
    ::close(fd);
    return false;
  }
  // From here the text owns the file.
  if (!text->Read(fd, size_t(st.st_size))) return *error = Errno("cannot read " + path), false;
  return true;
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

// With `file`, the pages of the text go back as they are read; should the
// reader need them again, they are read from the file and the text is read
// once more, whole.
bool ReadInto(const char* text, size_t size, size_t capacity, FileText* file, Document* doc, std::string* error) {
  try {
    bool again = false;
    {
      Document read;
      std::string why = docfile::ReadDocumentText(text, size, capacity, &read, docfile::kLoadBudgetBytes, file, &again);
      if (!again) {
        if (!why.empty()) return *error = why, false;
        Adopt(doc, &read);
        return true;
      }
    }
    if (!file->Restore()) return *error = "the file changed while it was read", false;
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
  return ReadInto(text.data(), text.size(), text.capacity() + 1, nullptr, doc, error);
}

bool LoadDocument(const std::string& path, Document* doc, std::string* error) {
  FileText text;
  std::string why;
  if (!ReadFile(path, &text, error)) return false;
  if (!ReadInto(text.data(), text.size(), text.capacity(), &text, doc, &why)) return *error = path + ": " + why, false;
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
