// The list is text: the line "quibzy-art-checked 1", then one key a line in hexadecimal.
#include "platform/art/checked_drawings.h"

#include <cstdio>
#include <sstream>
#include <string>

#include "platform/engine/core/log.h"
#include "platform/engine/core/stable_hash.h"
#include "platform/engine/io/atomic_file.h"

namespace art {
namespace {

constexpr std::string_view kHeader = "quibzy-art-checked 1";
// A line per drawing of ours: far less than this.
constexpr std::size_t kMaxFileBytes = 1u << 20;
// Changes whenever the rasteriser could judge a drawing differently, so old lists are dropped.
constexpr std::string_view kRasteriserVersion = "rsvg-straight-alpha-1\n";

std::set<std::uint64_t> ReadKeys(const std::filesystem::path& file) {
  std::set<std::uint64_t> keys;
  if (file.empty())
    return keys;
  const std::optional<std::string> text = engine::ReadWholeFile(file, kMaxFileBytes);
  if (!text)
    return keys;
  std::istringstream in(*text);
  std::string line;
  if (!std::getline(in, line) || line != kHeader)
    return keys;
  while (std::getline(in, line)) {
    unsigned long long key = 0;
    char extra = 0;
    if (line.size() == 16 && std::sscanf(line.c_str(), "%16llx%c", &key, &extra) == 1)
      keys.insert(key);
  }
  return keys;
}

}  // namespace

CheckedDrawings::CheckedDrawings(std::filesystem::path file, const std::filesystem::path& shipped)
    : file_(std::move(file)), keys_(ReadKeys(file_)), shipped_(ReadKeys(shipped)) {}

std::uint64_t CheckedDrawings::KeyOf(std::string_view svg_text) {
  return engine::StableHash(svg_text, engine::StableHash(kRasteriserVersion));
}

void CheckedDrawings::Add(std::uint64_t key) {
  if (keys_.insert(key).second)
    changed_ = true;
}

void CheckedDrawings::Save(engine::Log& log) {
  if (file_.empty() || !changed_)
    return;
  std::string text(kHeader);
  text += '\n';
  for (const std::uint64_t key : keys_) {
    char line[20];
    std::snprintf(line, sizeof line, "%016llx\n", static_cast<unsigned long long>(key));
    text += line;
  }
  std::error_code ignored;
  std::filesystem::create_directories(file_.parent_path(), ignored);
  if (auto failure = engine::WriteFileAtomically(file_, text))
    log.Info("art: cannot keep the list of checked drawings: " + *failure);
  else
    changed_ = false;
}

}  // namespace art
