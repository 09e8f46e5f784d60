// Replacing a file whole, so that readers see the old file or the new one and
// never a part, and a failure leaves the old one as it was.
//
// The text goes to a fresh temporary file, created exclusively (nothing
// planted under its name is followed or reused) in the folder of the file it
// replaces, is flushed to disk and renamed over the target. A target that is
// a symbolic link is followed: the file it points at is replaced and the link
// stays a link. The replaced file's permissions are kept; a new file gets
// rw-r--r--. Temporary files of this naming (".NAME.tmp-XXXXXX") that a
// killed writer left beside the target are removed: those no writer holds
// locked and that have not changed for a minute.
#pragma once

#include <cstddef>
#include <string>

namespace mkh {

class AtomicFile {
 public:
  AtomicFile() = default;
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;
  ~AtomicFile();  // an uncommitted temporary file is removed

  // `verb` starts the error messages ("cannot save PATH: ...").
  bool Open(const std::string& path, const char* verb, std::string* error);
  bool Write(const char* data, size_t size);
  // Flushes, renames over the target and makes the rename durable.
  bool Commit(std::string* error);

 private:
  void Discard();

  std::string path_, target_, folder_, temp_, verb_;
  int fd_ = -1;
  bool failed_ = false;
  int writeErrno_ = 0;
};

bool WriteFileAtomically(const std::string& path, const std::string& text, const char* verb, std::string* error);

}  // namespace mkh
