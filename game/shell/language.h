// The language the game speaks: the languages it has, the one the player chose (kept in the
// store), the one the environment asks for, and switching while the game runs.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Scene;
}

struct GameLanguage {
  const char* code;  // as in po/ and the locale folders: "de", "pt_BR"
  const char* name;  // in the language itself, as its speakers write it
  int storeId;       // the number kept in the store; never reused
};

// Every language of the game, in the order the settings screen offers them.
const std::vector<GameLanguage>& GameLanguages();
// The entry of `code`, or none.
const GameLanguage* FindGameLanguage(std::string_view code);
// The codes of the game's languages that have a catalogue (and the sources' own).
std::vector<std::string> AvailableLanguages();

// The store's key for the player's choice (a storeId; missing when never chosen).
inline constexpr const char* kLanguageKey = "Language";

// At start: the player's stored choice when the game has that language, else the one the
// environment asks for, else the sources' language. Logs `language` {code}.
void StartLanguage(const std::optional<std::string>& from_environment);
// The player's choice: stored and used at once (every label with Words rewritten before the
// frame is drawn, and `language` logged, when it is a change). False when the game has no
// such language.
bool ChooseLanguage(std::string_view code);
// The language after (or before, `step` -1) the one in use, among those available.
std::string NeighbourLanguage(int step);
// Rewrites every label that carries Words, shown or not.
void RefreshWords(engine::Scene& scene);
