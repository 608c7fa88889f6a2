// The folder lock's file handling.
#include "platform/engine/io/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace engine {

namespace {

constexpr int kOpenFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;

int OpenLockFile(const std::filesystem::path& file) {
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | kOpenFlags, 0600);
  if (fd >= 0 || (errno != EACCES && errno != EROFS))
    return fd;
  // A lock file this process may only read (a read-only disk, a file left by another user)
  // still takes a lock: flock needs no write access.
  return ::open(file.c_str(), O_RDONLY | kOpenFlags);
}

}  // namespace

FolderLock::~FolderLock() {
  if (fd_ >= 0)
    ::close(fd_);
}

FolderLock::State FolderLock::TryAcquire() {
  if (held_)
    return State::kHeld;
  if (fd_ < 0) {
    fd_ = OpenLockFile(file_);
    if (fd_ < 0) {
      error_ = "cannot open the lock file '" + file_.string() +
               "': " + std::generic_category().message(errno);
      return State::kUnavailable;
    }
  }
  while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR)
      continue;
    if (errno == EWOULDBLOCK)
      return State::kBusy;
    error_ = "cannot lock '" + file_.string() + "': " + std::generic_category().message(errno);
    return State::kUnavailable;
  }
  held_ = true;
  error_.clear();
  return State::kHeld;
}

}  // namespace engine
