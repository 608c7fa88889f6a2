// The game's languages: the catalogue of each, the one in use, and the lookup of a string the
// player sees in it.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/locale/message_catalog.h"

namespace engine {

class Log;

class Translator {
 public:
  // The language the sources are written in; it needs no catalogue.
  static constexpr const char* kSourceLanguage = "en";
  static constexpr const char* kDomain = "quibzy";

  // Adds (or replaces) the catalogue of `code`.
  void Add(std::string code, MessageCatalog catalog);
  // Reads every `<folder>/<code>/LC_MESSAGES/quibzy.mo`; a file that is not a catalogue is one
  // warning and is left out. Returns how many were read.
  int LoadFolder(const std::filesystem::path& folder, Log& log);

  // Switches to `code`; false (and no change) when the game has no such language.
  bool Use(std::string_view code);
  const std::string& language() const { return language_; }
  // The source language, then every language with a catalogue, in code order.
  std::vector<std::string> languages() const;
  bool Has(std::string_view code) const;

  // `original` in the language in use, or `original` itself where it has no translation.
  std::string_view Translate(std::string_view original) const;
  const MessageCatalog* catalog(std::string_view code) const;

 private:
  std::map<std::string, MessageCatalog, std::less<>> catalogs_;
  std::string language_ = kSourceLanguage;
  const MessageCatalog* current_ = nullptr;
};

// `original` in the current engine's language (itself without an engine). Marks the string for
// xgettext too.
std::string Translate(std::string_view original);

// Marks a string for xgettext where it is defined; it is translated where it is shown.
constexpr const char* N_(const char* original) {
  return original;
}

// `format` with each "%s" replaced by the next of `values`, in order (the form translators'
// tools check in c-format strings).
std::string Fill(std::string_view format, std::initializer_list<std::string_view> values);

}  // namespace engine
