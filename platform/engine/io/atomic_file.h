// Whole-file reads, and the crash-safe whole-file write every file the game makes goes through
// (player data, screenshots, shared pictures, the contact sheet).
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Writes contents to a temporary file beside `path`, flushes it to disk (fsync), renames it
// over `path`, then fsyncs the folder. On failure returns the reason and leaves any old file
// untouched (the temporary is removed). A power cut leaves either the old or the new file.
// The new file is readable and writable by its owner only. A failed fsync of the folder is
// not reported: the file is already in place, and some file systems refuse folder fsyncs.
// Only a regular file is ever replaced: a folder, a device, a pipe, a socket or a symbolic
// link at `path` is refused and left as it is. The temporary is created new (O_EXCL |
// O_NOFOLLOW) under a random name, so nothing planted beside `path` is opened or followed.
// Errors name the step that failed and the system's reason for it.
std::optional<std::string> WriteFileAtomically(const std::filesystem::path& path,
                                               std::string_view contents);

// Removes the temporaries that writes of `path` left behind when their process was killed
// before the rename. A write of `path` running at that moment in another process fails and
// leaves the old file; the caller saves again.
void RemoveLeftoverTemporaries(const std::filesystem::path& path);

// The bytes of the file; nullopt when missing, unreadable or larger than `max_bytes`, with the
// reason in *error. The size is checked before anything is read, and the read stops past the
// cap should the file grow meanwhile, so no file costs more memory than its cap.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::size_t max_bytes,
                                         std::string* error = nullptr);

// The cap of reads that name none: more than any file of ours holds.
inline constexpr std::size_t kDefaultReadCap = 64u << 20;

inline std::optional<std::string> ReadWholeFile(const std::filesystem::path& path,
                                                std::string* error = nullptr) {
  return ReadWholeFile(path, kDefaultReadCap, error);
}

}  // namespace engine
