// The drawings already known to rasterise into a visible picture, kept in the player's cache
// folder. A drawing on this list need not be checked at start: it is rasterised when first
// drawn instead, so a later start costs only what its first screen shows.
#pragma once

#include <cstdint>
#include <filesystem>
#include <set>
#include <string_view>

namespace engine {
class Log;
}

namespace art {

class CheckedDrawings {
 public:
  // Reads the list; a missing or damaged file is an empty list. An empty path keeps no list.
  // The keys of `shipped` (the list the build made for the shipped art) count as checked too
  // but are never written to `file`.
  explicit CheckedDrawings(std::filesystem::path file, const std::filesystem::path& shipped = {});

  // The key of a drawing: its exact SVG text (templates filled in).
  static std::uint64_t KeyOf(std::string_view svg_text);
  bool Contains(std::uint64_t key) const { return keys_.contains(key) || shipped_.contains(key); }
  void Add(std::uint64_t key);
  // The keys of this player's own list.
  std::size_t size() const { return keys_.size(); }
  // Writes the list if it grew; a failure is one warning and costs only the next start's speed.
  void Save(engine::Log& log);

 private:
  std::filesystem::path file_;
  std::set<std::uint64_t> keys_;
  std::set<std::uint64_t> shipped_;
  bool changed_ = false;
};

}  // namespace art
