// The game's languages: the catalogue of each, the one in use, and the lookup of a string the
// player sees in it.
#pragma once

#include <cstddef>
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

  // `original` in the language in use, or `original` itself (without its context) where it has
  // no translation.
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

// What separates a message's context from its string in a catalogue's keys (as gettext has it).
inline constexpr char kContextMark = '\004';

// A string with a context, for a word that needs two translations where it is shown in two
// places: the catalogue's key "context\004original". Shown untranslated, it is `original`.
template <std::size_t C, std::size_t O>
struct InContext {
  char key[C + O];
  constexpr const char* c_str() const { return key; }
};

// Marks `original` with its `context` for xgettext (keyword NC_:1c,2); translated where shown,
// like N_.
template <std::size_t C, std::size_t O>
consteval InContext<C, O> NC_(const char (&context)[C], const char (&original)[O]) {
  InContext<C, O> out{};
  for (std::size_t i = 0; i + 1 < C; ++i)
    out.key[i] = context[i];
  out.key[C - 1] = kContextMark;
  for (std::size_t i = 0; i < O; ++i)
    out.key[C + i] = original[i];
  return out;
}

// `format` with each "%s" replaced by the next of `values`, in order (the form translators'
// tools check in c-format strings).
std::string Fill(std::string_view format, std::initializer_list<std::string_view> values);

}  // namespace engine
