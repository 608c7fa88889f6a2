// The clip cache's files: a small header (magic, rate, channels, sample count), then the samples.
#include "app/clip_cache.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/engine/core/stable_hash.h"
#include "platform/engine/io/atomic_file.h"
#include "platform/synth/render.h"

namespace app {

namespace {

// Keeps each rendered clip in a file of its own and reads it back only if the header checks pass.
// Find and Store both take their path from FileFor, whose hash covers the score and
// synth::kRenderVersion, so a change to either gives another file name and a miss. Put and Get
// copy raw memory, so writer and reader must agree on field order, field widths and the machine's
// byte order.
constexpr char kMagic[8] = {'Q', 'B', 'Z', 'C', 'L', 'I', 'P', '1'};
// 24 bytes: the rate sits at offset 8, the channels at 12, the sample count at 16 and the first
// sample at 24.
constexpr std::size_t kHeaderBytes = sizeof kMagic + 4 + 4 + 8;
// A clip longer than ten minutes of stereo is no clip of ours.
constexpr std::uint64_t kMaxSamples = 2ull * 44100 * 600;

template <class T>
void Put(std::string& out, T value) {
  char bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof(T));
  out.append(bytes, sizeof(T));
}

// Checks no bounds: Find makes sure of kHeaderBytes before the first call.
template <class T>
T Get(const std::string& in, std::size_t at) {
  T value;
  std::memcpy(&value, in.data() + at, sizeof(T));
  return value;
}

}  // namespace

std::optional<std::filesystem::path> ClipCache::FileFor(std::string_view name,
                                                        std::string_view score) const {
  // The name becomes part of a file name, so a slash, dot or space in it means no file at all.
  const bool plain = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_';
  });
  if (folder_.empty() || !plain)
    return std::nullopt;
  char hash[17];
  const std::string synthesiser = "synth " + std::to_string(synth::kRenderVersion) + "\n";
  std::snprintf(
      hash, sizeof hash, "%016llx",
      static_cast<unsigned long long>(engine::StableHash(score, engine::StableHash(synthesiser))));
  return folder_ / (std::string(name) + "-" + hash + ".clip");
}

std::optional<engine::AudioClip> ClipCache::Find(std::string_view name,
                                                 std::string_view score) const {
  const auto file = FileFor(name, score);
  if (!file)
    return std::nullopt;
  const std::optional<std::string> bytes =
      engine::ReadWholeFile(*file, kHeaderBytes + kMaxSamples * sizeof(std::int16_t));
  if (!bytes || bytes->size() < kHeaderBytes ||
      std::memcmp(bytes->data(), kMagic, sizeof kMagic) != 0) {
    return std::nullopt;
  }
  engine::AudioClip clip;
  clip.name = std::string(name);
  clip.sampleRate = static_cast<int>(Get<std::uint32_t>(*bytes, sizeof kMagic));
  clip.channels = static_cast<int>(Get<std::uint32_t>(*bytes, sizeof kMagic + 4));
  const auto count = Get<std::uint64_t>(*bytes, sizeof kMagic + 8);
  // The count is bounded before it is multiplied, so the size sum cannot overflow, and the exact
  // size match keeps the memcpy below inside bytes. A rate too large for int turns negative in the
  // cast and is refused.
  if (clip.sampleRate <= 0 || (clip.channels != 1 && clip.channels != 2) || count > kMaxSamples ||
      bytes->size() != kHeaderBytes + count * sizeof(std::int16_t)) {
    return std::nullopt;
  }
  clip.samples.resize(count);
  std::memcpy(clip.samples.data(), bytes->data() + kHeaderBytes, count * sizeof(std::int16_t));
  return clip;
}

void ClipCache::Store(std::string_view name, std::string_view score,
                      const engine::AudioClip& clip) const {
  const auto file = FileFor(name, score);
  if (!file)
    return;
  std::error_code ignored;
  // True only if the folder was created just now, so one that already existed keeps its
  // permissions.
  if (std::filesystem::create_directories(folder_, ignored)) {
    std::filesystem::permissions(folder_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace, ignored);
  }
  // The clips of earlier versions of this score are of no more use.
  const std::string prefix = std::string(name) + "-";
  for (const auto& entry : std::filesystem::directory_iterator(folder_, ignored)) {
    const std::string other = entry.path().filename().string();
    // The prefix alone would also match longer names: for "ant", the file of "ant-big" starts with
    // "ant-" too. The hash always has 16 digits, so equal length tells them apart: 25 characters
    // against 29.
    if (other.starts_with(prefix) && other.ends_with(".clip") && entry.path() != *file &&
        other.size() == file->filename().string().size()) {
      std::filesystem::remove(entry.path(), ignored);
    }
  }
  // A start that was killed while writing this clip left its temporary, megabytes of it.
  engine::RemoveLeftoverTemporaries(*file);
  std::string bytes(kMagic, sizeof kMagic);
  Put(bytes, static_cast<std::uint32_t>(clip.sampleRate));
  Put(bytes, static_cast<std::uint32_t>(clip.channels));
  Put(bytes, static_cast<std::uint64_t>(clip.samples.size()));
  bytes.append(reinterpret_cast<const char*>(clip.samples.data()),
               clip.samples.size() * sizeof(std::int16_t));
  engine::WriteFileAtomically(*file, bytes);
}

}  // namespace app
