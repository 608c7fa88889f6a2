// Matching the environment's language preferences against the game's catalogues.
#include "platform/engine/locale/language_choice.h"

#include <algorithm>
#include <string_view>

namespace engine {

namespace {

// "de_AT.UTF-8@euro" → "de_AT".
std::string_view Bare(std::string_view locale) {
  // With neither mark present the search gives npos, and substr keeps the whole string.
  return locale.substr(0, locale.find_first_of(".@"));
}

std::string_view LanguagePart(std::string_view code) {
  return code.substr(0, code.find('_'));
}

std::optional<std::string> Match(std::string_view candidate,
                                 const std::vector<std::string>& available) {
  const std::string_view bare = Bare(candidate);
  // An empty item, as in "de::fr", or a bare ".UTF-8" names no language.
  if (bare.empty())
    return std::nullopt;
  const auto has = [&](std::string_view code) {
    return std::find(available.begin(), available.end(), code) != available.end();
  };
  if (has(bare))
    return std::string(bare);
  if (has(LanguagePart(bare)))
    return std::string(LanguagePart(bare));
  // The order of `available` decides here: the first code of the same language wins.
  for (const std::string& code : available) {
    if (LanguagePart(code) == LanguagePart(bare))
      return code;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> LanguageFromEnvironment(const EnvLookup& env,
                                                   const std::vector<std::string>& available) {
  std::optional<std::string> locale;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    locale = env(name);
    if (locale && !locale->empty())
      break;
    // A variable set to nothing counts as unset; without the reset an empty LANG, tried last,
    // would remain as the locale.
    locale.reset();
  }
  // The bare form also catches "C.UTF-8". This has to come before LANGUAGE is read, because the
  // list does not count in these locales.
  if (!locale || *locale == "C" || *locale == "POSIX" || Bare(*locale) == "C")
    return std::nullopt;
  if (const std::optional<std::string> list = env("LANGUAGE")) {
    std::string_view rest = *list;
    while (!rest.empty()) {
      const std::size_t colon = rest.find(':');
      // A preference without a match passes to the next: "fr:de" gives "de" when there is no
      // French.
      if (std::optional<std::string> code = Match(rest.substr(0, colon), available))
        return code;
      rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    }
  }
  return Match(*locale, available);
}

}  // namespace engine
