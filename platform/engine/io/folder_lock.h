// One writer per folder: an exclusive flock on a lock file in it, which the kernel releases
// when the process that holds it ends, however it ends.
#pragma once

#include <filesystem>
#include <string>

namespace engine {

class FolderLock {
 public:
  enum class State {
    kHeld,         // this object holds the lock
    kBusy,         // another process (or another lock object) holds it
    kUnavailable,  // the lock file cannot be opened; the reason is in error()
  };

  // Takes nothing yet: TryAcquire does, without waiting.
  explicit FolderLock(std::filesystem::path file) : file_(std::move(file)) {}
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  ~FolderLock();

  // Opens the lock file (created owner-only, never through a symlink) and takes the lock if
  // it is free. Holding it already is kHeld again.
  State TryAcquire();
  bool held() const { return held_; }
  const std::string& error() const { return error_; }
  const std::filesystem::path& file() const { return file_; }

 private:
  std::filesystem::path file_;
  int fd_ = -1;
  bool held_ = false;
  std::string error_;
};

}  // namespace engine
