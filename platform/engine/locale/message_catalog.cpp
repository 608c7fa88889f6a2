// The .mo format: a header of 32-bit words (magic, revision, count, offsets of the originals'
// and translations' tables), then per entry a (length, offset) pair into the file. The magic
// tells the byte order of the words.
#include "platform/engine/locale/message_catalog.h"

#include <cstdint>
#include <fstream>
#include <system_error>

namespace engine {

namespace {

constexpr std::uint32_t kMagic = 0x950412de;
constexpr std::uint32_t kSwappedMagic = 0xde120495;

class Words {
 public:
  Words(std::string_view bytes, bool swapped) : bytes_(bytes), swapped_(swapped) {}

  std::optional<std::uint32_t> At(std::size_t offset) const {
    if (offset > bytes_.size() || bytes_.size() - offset < 4)
      return std::nullopt;
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
      const auto byte = static_cast<std::uint8_t>(bytes_[offset + static_cast<std::size_t>(i)]);
      const int shift = swapped_ ? 8 * (3 - i) : 8 * i;
      v |= static_cast<std::uint32_t>(byte) << shift;
    }
    return v;
  }

  // The string of the (length, offset) pair at `entry`.
  std::optional<std::string_view> String(std::size_t entry) const {
    const std::optional<std::uint32_t> length = At(entry);
    const std::optional<std::uint32_t> offset = At(entry + 4);
    if (!length || !offset || *offset > bytes_.size() || bytes_.size() - *offset < *length)
      return std::nullopt;
    return bytes_.substr(*offset, *length);
  }

 private:
  std::string_view bytes_;
  bool swapped_;
};

bool Fail(std::string* error, const char* why) {
  if (error != nullptr)
    *error = why;
  return false;
}

}  // namespace

std::optional<MessageCatalog> MessageCatalog::Parse(std::string_view bytes, std::string* error) {
  if (bytes.size() < 20) {
    Fail(error, "too short for a message catalogue");
    return std::nullopt;
  }
  const std::optional<std::uint32_t> magic = Words(bytes, false).At(0);
  if (magic != kMagic && magic != kSwappedMagic) {
    Fail(error, "not a message catalogue");
    return std::nullopt;
  }
  const Words words(bytes, magic == kSwappedMagic);
  const std::optional<std::uint32_t> revision = words.At(4);
  const std::optional<std::uint32_t> count = words.At(8);
  const std::optional<std::uint32_t> originals = words.At(12);
  const std::optional<std::uint32_t> translations = words.At(16);
  if (!revision || (*revision >> 16) != 0) {
    Fail(error, "a catalogue revision this game cannot read");
    return std::nullopt;
  }
  // Each entry takes 8 bytes in each table: a count beyond that cannot be in the file.
  if (*count > bytes.size() / 16) {
    Fail(error, "more entries than the file can hold");
    return std::nullopt;
  }
  MessageCatalog catalog;
  for (std::uint32_t i = 0; i < *count; ++i) {
    const std::optional<std::string_view> original = words.String(*originals + 8ull * i);
    const std::optional<std::string_view> translation = words.String(*translations + 8ull * i);
    if (!original || !translation) {
      Fail(error, "an entry points outside the file");
      return std::nullopt;
    }
    // Plural forms are NUL-separated; the game has none, so the first form is the one. An
    // empty one (the header's original, a string not translated yet) is left out.
    const std::string_view singular = original->substr(0, original->find('\0'));
    const std::string_view first = translation->substr(0, translation->find('\0'));
    if (singular.empty() || first.empty())
      continue;
    catalog.entries_.emplace(std::string(singular), std::string(first));
  }
  return catalog;
}

std::optional<MessageCatalog> MessageCatalog::Load(const std::filesystem::path& file,
                                                   std::string* error) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec) {
    Fail(error, "cannot be read");
    return std::nullopt;
  }
  if (size > kMaxFileBytes) {
    Fail(error, "larger than a message catalogue can be");
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
    Fail(error, "cannot be read");
    return std::nullopt;
  }
  return Parse(bytes, error);
}

std::string_view MessageCatalog::Translate(std::string_view original) const {
  const auto it = entries_.find(original);
  return it != entries_.end() ? std::string_view(it->second) : original;
}

bool MessageCatalog::Has(std::string_view original) const {
  return entries_.find(original) != entries_.end();
}

}  // namespace engine
