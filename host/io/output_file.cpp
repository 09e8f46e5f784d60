// Atomic output files; see output_file.h.
#include "output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace mkh {

// The new contents are built under a temporary name in the target's own folder, because rename
// cannot move a file across file systems. After any failure the later steps are skipped, the
// temporary file is unlinked and the first error is reported.
bool WriteOutputFile(const std::string& path, const std::string& bytes, std::string* error) {
  auto fail = [&](const std::string& why) {
    *error = "cannot write " + path + ": " + why;
    return false;
  };
  size_t slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  if (base.empty()) return fail("not a file name");
  std::string temp = (folder == "/" ? "" : folder) + "/." + base + ".tmp-XXXXXX";
  // mkstemp replaces the X's inside temp itself, so the later rename and unlink use the name
  // really created.
  int fd = ::mkstemp(temp.data());
  if (fd < 0) return fail(std::strerror(errno));
  // A replaced file keeps its permissions; a new one gets rw-r--r--.
  struct stat st;
  mode_t mode = ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? (st.st_mode & 07777) : 0644;
  bool ok = ::fchmod(fd, mode) == 0;
  for (size_t done = 0; ok && done < bytes.size();) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) ok = false;
    else done += size_t(n);
  }
  ok = ok && ::fsync(fd) == 0;
  // Saved at once, since close and unlink may overwrite errno before the message is built.
  int saved = errno;
  if (::close(fd) != 0 && ok) ok = false, saved = errno;
  if (ok && ::rename(temp.c_str(), path.c_str()) != 0) ok = false, saved = errno;
  if (!ok) {
    ::unlink(temp.c_str());
    return fail(std::strerror(saved));
  }
  return true;
}

}  // namespace mkh
