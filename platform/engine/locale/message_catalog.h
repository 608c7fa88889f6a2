// The translations of one language, read from a compiled gettext catalogue (a .mo file, as
// msgfmt writes it from the language's .po file).
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class MessageCatalog {
 public:
  // Catalogues are small; a larger file is refused unread.
  static constexpr std::size_t kMaxFileBytes = 4u << 20;

  MessageCatalog() = default;

  // The catalogue in `bytes`, or the reason it is not one. Entries with an empty translation
  // (not translated yet) and the header entry are left out, so they fall back to the original.
  static std::optional<MessageCatalog> Parse(std::string_view bytes, std::string* error = nullptr);
  static std::optional<MessageCatalog> Load(const std::filesystem::path& file,
                                            std::string* error = nullptr);

  // The translation of `original`, or `original` itself when the catalogue has none.
  std::string_view Translate(std::string_view original) const;
  bool Has(std::string_view original) const;
  std::size_t size() const { return entries_.size(); }
  const std::map<std::string, std::string, std::less<>>& entries() const { return entries_; }

 private:
  std::map<std::string, std::string, std::less<>> entries_;
};

}  // namespace engine
