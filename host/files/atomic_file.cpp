/*
 * Replaces a file by filling a temporary one beside it and renaming that over the target. Open
 * resolves links, removes stale leftovers, then creates and locks the temporary file; Write
 * appends to it and remembers a failure; Commit flushes it, renames it and syncs the folder.
 * Between calls, fd_ is non-negative only while an uncommitted temporary file is open, and Discard
 * ends that state by removing the file.
 */
#include "atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

namespace mkh {
namespace {

// Links followed before giving up, as the kernel does for a path.
constexpr int kMaxLinks = 40;
// A temporary file left alone this long by an unlocked writer is stale.
constexpr time_t kStaleSeconds = 60;
const char kTempTag[] = ".tmp-";
const char kTempPattern[] = "XXXXXX";

// Reads errno, so callers build the message before Discard, whose unlink and close may change it.
std::string Errno(const std::string& what) { return what + ": " + std::strerror(errno); }

// "a" gives ".", "/a" gives "/", and "/x/a" gives "/x".
std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file `path` names after following symbolic links; false for a loop.
bool FollowLinks(std::string path, std::string* target) {
  for (int hops = 0; hops <= kMaxLinks; ++hops) {
    struct stat st;
    // A failed lstat also ends the walk, since a target that does not exist yet is a name to
    // create.
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      *target = path;
      return true;
    }
    // readlink cuts a long target silently; the extra byte lets a result that fills the buffer be
    // recognised as possibly cut and refused.
    std::string link(size_t(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
    ssize_t n = ::readlink(path.c_str(), link.data(), link.size());
    if (n < 0 || size_t(n) >= link.size()) return false;
    link.resize(size_t(n));
    path = link[0] == '/' ? link : FolderOf(path) + "/" + link;
  }
  errno = ELOOP;
  return false;
}

// Removes the stale temporary files of `base` in `folder`.
void RemoveStaleTemporaries(const std::string& folder, const std::string& base) {
  const std::string prefix = "." + base + kTempTag;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  const time_t now = ::time(nullptr);
  while (const dirent* e = ::readdir(dir)) {
    const std::string name = e->d_name;
    if (name.size() != prefix.size() + sizeof kTempPattern - 1 || name.compare(0, prefix.size(), prefix) != 0)
      continue;
    const std::string path = (folder == "/" ? "" : folder) + "/" + name;
    // O_NONBLOCK keeps a FIFO of a matching name from blocking the open, and O_NOFOLLOW refuses a
    // symbolic link.
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) continue;
    struct stat st;
    // A live writer holds its file locked; one that was just made may not be
    // locked yet, hence the age.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && now - st.st_mtime > kStaleSeconds &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0)
      ::unlink(path.c_str());
    ::close(fd);
  }
  ::closedir(dir);
}

}  // namespace

AtomicFile::~AtomicFile() { Discard(); }

void AtomicFile::Discard() {
  if (fd_ >= 0) {
    ::unlink(temp_.c_str());
    ::close(fd_);
    fd_ = -1;
  }
}

bool AtomicFile::Open(const std::string& path, const char* verb, std::string* error) {
  Discard();
  path_ = path;
  verb_ = verb;
  failed_ = false;
  const std::string what = verb_ + " " + path;
  if (!FollowLinks(path, &target_)) return *error = Errno(what), false;
  folder_ = FolderOf(target_);
  const std::string base = BaseOf(target_);
  if (base.empty() || base == "." || base == "..") return *error = what + ": not a file name", false;
  struct stat st;
  const bool exists = ::stat(target_.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) return *error = what + ": is a folder", false;
  RemoveStaleTemporaries(folder_, base);

  // The same folder keeps the later rename within one file system. mkostemp overwrites the X's in
  // place, so temp_ then holds the real name.
  temp_ = (folder_ == "/" ? "" : folder_) + "/." + base + kTempTag + kTempPattern;
  fd_ = ::mkostemp(temp_.data(), O_CLOEXEC);  // O_CREAT | O_EXCL
  if (fd_ < 0) return *error = Errno(what + ": cannot create a file in " + folder_), false;
  ::flock(fd_, LOCK_EX);
  // Keep the permissions of the file being replaced.
  mode_t mode = exists && S_ISREG(st.st_mode) ? (st.st_mode & 07777) : 0644;
  // mkostemp creates the file as 0600, and fchmod is not subject to the umask, so the mode is
  // exactly the one chosen.
  if (::fchmod(fd_, mode) != 0) {
    *error = Errno(what + ": writing " + temp_);
    Discard();
    return false;
  }
  return true;
}

bool AtomicFile::Write(const char* data, size_t size) {
  if (fd_ < 0 || failed_) return false;
  size_t done = 0;
  while (done < size) {
    ssize_t n = ::write(fd_, data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write that returns 0 sets no errno, so ENOSPC is recorded for Commit to report.
      writeErrno_ = n < 0 ? errno : ENOSPC;
      failed_ = true;
      return false;
    }
    done += size_t(n);
  }
  return true;
}

bool AtomicFile::Commit(std::string* error) {
  const std::string what = verb_ + " " + path_;
  if (fd_ < 0) return *error = what + ": nothing to write", false;
  if (failed_) errno = writeErrno_;
  // The data must reach the disk before the rename, or a crash could leave the target's name on
  // incomplete contents.
  bool ok = !failed_ && ::fsync(fd_) == 0;
  if (!ok) {
    *error = Errno(what + ": writing " + temp_);
    Discard();
    return false;
  }
  if (::rename(temp_.c_str(), target_.c_str()) != 0) {
    *error = Errno(what);
    Discard();
    return false;
  }
  ::close(fd_);  // also releases the lock
  // Marks the file as committed, so the destructor does not unlink temp_, a name that is no longer
  // this object's.
  fd_ = -1;
  int dir = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);  // makes the rename itself durable; a failure here loses nothing
    ::close(dir);
  }
  return true;
}

bool WriteFileAtomically(const std::string& path, const std::string& text, const char* verb, std::string* error) {
  AtomicFile file;
  if (!file.Open(path, verb, error)) return false;
  // The result can be ignored because Commit reports a failed write.
  file.Write(text.data(), text.size());
  return file.Commit(error);
}

}  // namespace mkh
