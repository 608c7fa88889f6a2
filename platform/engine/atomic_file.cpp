// Whole-file reads and crash-safe whole-file writes for player data.
#include "platform/engine/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>
#include <vector>

namespace engine {

namespace {

// A write puts the contents into a temporary file beside the target, flushes and closes it, and
// only then renames it over the target, so a reader finds either the old contents or the new. The
// folder is flushed last, to make the rename itself durable. Both directions return an optional
// text: for a write it is the error, for a read the contents. Temporaries left by an interrupted
// write are found again by the name pattern that both sides share.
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
    // Clearing fd_ before the close keeps the destructor from closing the same number a second
    // time.
    const int fd = std::exchange(fd_, -1);
    return ::close(fd) == 0 ? 0 : errno;
  }

 private:
  int fd_;
};

// Returns 0 or the errno. One call to write may take only part of the data, so each pass drops
// what was taken: of 10 bytes with 4 written, the next call gets the last 6.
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

// Best effort: a failure to open or flush the folder is not reported, because the new file is
// already in place by then.
void SyncFolder(const std::filesystem::path& folder) {
  FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.valid())
    SyncFile(fd.get());
}

// A hidden name in the same folder, so the rename stays on one file system; mkstemp fills in
// the six X.
std::string TemporaryPrefix(const std::filesystem::path& path) {
  return "." + path.filename().string() + ".tmp-";
}
constexpr std::string_view kTemporarySuffix = "XXXXXX";

// A bare name such as "store.txt" has an empty parent path, which cannot be opened or listed, so
// the current folder stands in for it.
std::filesystem::path FolderOf(const std::filesystem::path& path) {
  return path.has_parent_path() ? path.parent_path() : ".";
}

}  // namespace

// Returns nullopt on success, otherwise the reason. The old file stays untouched up to the rename,
// so a write that fails loses only the new contents.
std::optional<std::string> WriteFileAtomically(const std::filesystem::path& path,
                                               std::string_view contents) {
  const std::string where = "cannot write '" + path.string() + "': ";
  if (!path.has_filename())
    return where + "the path names no file";
  const std::filesystem::path folder = FolderOf(path);

  std::string temporary =
      (folder / (TemporaryPrefix(path) + std::string(kTemporarySuffix))).string();
  std::vector<char> name_buffer(temporary.begin(), temporary.end());
  name_buffer.push_back('\0');
  // mkstemp writes the chosen name back into its argument, hence the writable, null-terminated
  // copy.
  FileDescriptor fd(::mkstemp(name_buffer.data()));
  if (!fd.valid())
    return where + "cannot create a temporary file: " + ErrnoText(errno);
  temporary.assign(name_buffer.data());

  int error = WriteAll(fd.get(), contents);
  const char* step = "write";
  if (error == 0) {
    error = SyncFile(fd.get());
    step = "flush";
  }
  // The close runs even after a failed write or flush, but its error counts only if nothing failed
  // before, so the message names the first step that went wrong.
  if (const int close_error = fd.Close(); error == 0 && close_error != 0) {
    error = close_error;
    step = "close";
  }
  // Skipped after an earlier error, so incomplete contents never replace the target.
  if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) {
    error = errno;
    step = "replace";
  }
  if (error != 0) {
    ::unlink(temporary.c_str());
    return where + step + " failed: " + ErrnoText(error);
  }
  SyncFolder(folder);
  return std::nullopt;
}

// Call this only while no write to the same path is under way: a temporary still in use matches
// the pattern too.
void RemoveLeftoverTemporaries(const std::filesystem::path& path) {
  if (!path.has_filename())
    return;
  const std::string prefix = TemporaryPrefix(path);
  std::error_code error;
  for (std::filesystem::directory_iterator it(FolderOf(path), error), end; !error && it != end;
       it.increment(error)) {
    const std::string name = it->path().filename().string();
    // For "store.txt" the prefix ".store.txt.tmp-" has 15 characters, so only names of 21 match;
    // ".store.txt.tmp-old" has 18 and stays.
    if (name.size() == prefix.size() + kTemporarySuffix.size() && name.starts_with(prefix)) {
      std::error_code ignored;
      std::filesystem::remove(it->path(), ignored);
    }
  }
}

// An empty file gives an empty string, not nullopt. `error` may be null and is left alone on
// success.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::string* error) {
  const auto fail = [&](const std::string& reason) -> std::optional<std::string> {
    if (error != nullptr)
      *error = "cannot read '" + path.string() + "': " + reason;
    return std::nullopt;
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

  std::string contents;
  // The size only saves reallocations; the loop below reads to the end of the file, even if its
  // length has changed since.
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
    contents.append(chunk, static_cast<std::size_t>(got));
  }
  return contents;
}

}  // namespace engine
