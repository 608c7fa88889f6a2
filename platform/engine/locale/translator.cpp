// Catalogues by language and the lookup in the one in use.
#include "platform/engine/locale/translator.h"

#include <system_error>

#include "platform/engine/core/engine.h"
#include "platform/engine/core/log.h"

namespace engine {
namespace {

// Holds a catalogue per language and looks strings up in the one in use through a pointer into the
// map. Add and Use both set that pointer again, so a lookup need not search by language first. A
// string without a translation comes back as it was given, less any context prefix. The free
// Translate function takes the same path through the current engine, or only strips the context
// when there is none.
std::string_view WithoutContext(std::string_view key) {
  const std::size_t mark = key.find(kContextMark);
  return mark == std::string_view::npos ? key : key.substr(mark + 1);
}

}  // namespace

void Translator::Add(std::string code, MessageCatalog catalog) {
  catalogs_.insert_or_assign(std::move(code), std::move(catalog));
  // The new catalogue may be for the language already in use, which until now may have had none.
  current_ = this->catalog(language_);
}

int Translator::LoadFolder(const std::filesystem::path& folder, Log& log) {
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, ec);
  // A folder that cannot be opened simply gives no languages, without a warning.
  if (ec)
    return 0;
  int loaded = 0;
  for (const std::filesystem::directory_entry& entry : it) {
    const std::filesystem::path file =
        entry.path() / "LC_MESSAGES" / (std::string(kDomain) + ".mo");
    std::error_code exists_error;
    if (!std::filesystem::is_regular_file(file, exists_error))
      continue;
    std::string error;
    std::optional<MessageCatalog> catalog = MessageCatalog::Load(file, &error);
    if (!catalog) {
      log.Warning("languages: " + file.string() + " " + error + "; that language is left out");
      continue;
    }
    // The folder's name serves as the language code.
    Add(entry.path().filename().string(), std::move(*catalog));
    ++loaded;
  }
  return loaded;
}

bool Translator::Use(std::string_view code) {
  if (!Has(code))
    return false;
  language_ = std::string(code);
  // Null for the source language when it has no catalogue; Translate then returns the originals.
  current_ = catalog(code);
  return true;
}

std::vector<std::string> Translator::languages() const {
  std::vector<std::string> codes{kSourceLanguage};
  for (const auto& [code, catalog] : catalogs_) {
    // The source language already leads the list, so a catalogue of its own must not add it twice.
    if (code != kSourceLanguage)
      codes.push_back(code);
  }
  return codes;
}

bool Translator::Has(std::string_view code) const {
  return code == kSourceLanguage || catalogs_.find(code) != catalogs_.end();
}

std::string_view Translator::Translate(std::string_view original) const {
  // Has is asked first because the catalogue returns a missing string with its context still on.
  if (current_ != nullptr && current_->Has(original))
    return current_->Translate(original);
  return WithoutContext(original);
}

const MessageCatalog* Translator::catalog(std::string_view code) const {
  const auto it = catalogs_.find(code);
  return it != catalogs_.end() ? &it->second : nullptr;
}

std::string Fill(std::string_view format, std::initializer_list<std::string_view> values) {
  std::string out;
  const std::string_view* next = values.begin();
  std::size_t start = 0;
  while (start < format.size()) {
    const std::size_t mark = format.find("%s", start);
    // Once the values run out, further "%s" stay as they are; surplus values are ignored.
    if (mark == std::string_view::npos || next == values.end()) {
      out += format.substr(start);
      break;
    }
    out += format.substr(start, mark - start);
    out += *next++;
    // Continues behind the mark in `format`, so a "%s" inside a value is not filled in turn.
    // "Level %s of %s" with "2" and "9" has marks at 6 and 12 and gives "Level 2 of 9".
    start = mark + 2;
  }
  return out;
}

std::string Translate(std::string_view original) {
  if (!Engine::HasCurrent())
    return std::string(WithoutContext(original));
  return std::string(Engine::Current().translator().Translate(original));
}

}  // namespace engine
