// Whole-file reads and crash-safe whole-file writes for player data.
#include "platform/engine/io/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <random>
#include <system_error>
#include <utility>

namespace engine {

namespace {

std::string ErrnoText(int error) {
  return std::generic_category().message(error);
}

// Owns a file descriptor; Close reports the error that a plain destructor would lose.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0)
      ::close(fd_);
  }
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // Returns 0 or the errno. The descriptor is released even on failure: retrying close after
  // EINTR may close a descriptor another thread has just opened.
  int Close() {
    const int fd = std::exchange(fd_, -1);
    return ::close(fd) == 0 ? 0 : errno;
  }

 private:
  int fd_;
};

int WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t written = ::write(fd, data.data(), data.size());
    if (written < 0) {
      if (errno == EINTR)
        continue;
      return errno;
    }
    data.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

int SyncFile(int fd) {
  while (::fsync(fd) != 0) {
    if (errno != EINTR)
      return errno;
  }
  return 0;
}

void SyncFolder(const std::filesystem::path& folder) {
  FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.valid())
    SyncFile(fd.get());
}

// A hidden name in the same folder, so the rename stays on one file system, ending in six
// random letters.
std::string TemporaryPrefix(const std::filesystem::path& path) {
  return "." + path.filename().string() + ".tmp-";
}
constexpr std::size_t kTemporarySuffixLength = 6;

std::filesystem::path FolderOf(const std::filesystem::path& path) {
  return path.has_parent_path() ? path.parent_path() : ".";
}

std::string RandomSuffix() {
  static constexpr std::string_view kLetters =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::random_device device;
  std::string suffix;
  for (std::size_t i = 0; i < kTemporarySuffixLength; ++i)
    suffix.push_back(kLetters[device() % kLetters.size()]);
  return suffix;
}

// Creates a new temporary file beside `path`. O_EXCL | O_NOFOLLOW: whatever already stands at
// a candidate name (a file, or a symbolic link planted there) is never opened nor followed;
// another name is tried instead. Returns the descriptor, or -1 with errno set.
int CreateTemporary(const std::filesystem::path& path, std::string& name) {
  const std::filesystem::path folder = FolderOf(path);
  constexpr int kAttempts = 64;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    name = (folder / (TemporaryPrefix(path) + RandomSuffix())).string();
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          S_IRUSR | S_IWUSR);
    if (fd >= 0 || errno != EEXIST)
      return fd;
  }
  errno = EEXIST;
  return -1;
}

// Why what stands at `path` must not be replaced; none when nothing does or it is a regular
// file. A symbolic link is refused rather than followed or replaced: the link and the file it
// names both stay as they are.
std::optional<std::string> RefusedTarget(const std::filesystem::path& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0)
    return errno == ENOENT ? std::nullopt : std::optional<std::string>(ErrnoText(errno));
  if (S_ISREG(info.st_mode))
    return std::nullopt;
  if (S_ISLNK(info.st_mode))
    return "it is a symbolic link, which is left alone";
  if (S_ISDIR(info.st_mode))
    return "it is a folder, which is left alone";
  return "it is not a regular file (a device, pipe or socket), which is left alone";
}

}  // namespace

std::optional<std::string> WriteFileAtomically(const std::filesystem::path& path,
                                               std::string_view contents) {
  const std::string where = "cannot write '" + path.string() + "': ";
  if (!path.has_filename())
    return where + "the path names no file";
  if (std::optional<std::string> refused = RefusedTarget(path))
    return where + *refused;

  std::string temporary;
  FileDescriptor fd(CreateTemporary(path, temporary));
  if (!fd.valid())
    return where + "cannot create a temporary file: " + ErrnoText(errno);

  int error = WriteAll(fd.get(), contents);
  const char* step = "write";
  if (error == 0) {
    error = SyncFile(fd.get());
    step = "flush";
  }
  if (const int close_error = fd.Close(); error == 0 && close_error != 0) {
    error = close_error;
    step = "close";
  }
  // Checked again just before the rename: something may have been put there meanwhile.
  std::optional<std::string> refused;
  if (error == 0)
    refused = RefusedTarget(path);
  if (error == 0 && !refused && ::rename(temporary.c_str(), path.c_str()) != 0) {
    error = errno;
    step = "replace";
  }
  if (error != 0 || refused) {
    ::unlink(temporary.c_str());
    return refused ? where + *refused : where + step + " failed: " + ErrnoText(error);
  }
  SyncFolder(FolderOf(path));
  return std::nullopt;
}

void RemoveLeftoverTemporaries(const std::filesystem::path& path) {
  if (!path.has_filename())
    return;
  const std::string prefix = TemporaryPrefix(path);
  std::error_code error;
  for (std::filesystem::directory_iterator it(FolderOf(path), error), end; !error && it != end;
       it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (name.size() == prefix.size() + kTemporarySuffixLength && name.starts_with(prefix)) {
      std::error_code ignored;
      std::filesystem::remove(it->path(), ignored);
    }
  }
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::size_t max_bytes,
                                         std::string* error) {
  const auto fail = [&](const std::string& reason) -> std::optional<std::string> {
    if (error != nullptr)
      *error = "cannot read '" + path.string() + "': " + reason;
    return std::nullopt;
  };
  const auto too_large = [&] {
    return fail("larger than the " + std::to_string(max_bytes) + " bytes such a file may have");
  };
  // Non-blocking, so a stray pipe or device at the path is refused instead of hanging.
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (!fd.valid())
    return fail(ErrnoText(errno));
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0)
    return fail(ErrnoText(errno));
  if (!S_ISREG(info.st_mode))
    return fail("not a regular file");
  if (static_cast<std::uintmax_t>(info.st_size) > max_bytes)
    return too_large();

  std::string contents;
  contents.reserve(static_cast<std::size_t>(info.st_size));
  char chunk[16 * 1024];
  while (true) {
    const ssize_t got = ::read(fd.get(), chunk, sizeof chunk);
    if (got == 0)
      break;
    if (got < 0) {
      if (errno == EINTR)
        continue;
      return fail(ErrnoText(errno));
    }
    if (static_cast<std::size_t>(got) > max_bytes - contents.size())
      return too_large();
    contents.append(chunk, static_cast<std::size_t>(got));
  }
  return contents;
}

}  // namespace engine
