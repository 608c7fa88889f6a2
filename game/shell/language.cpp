// Choosing, keeping and switching the game's language.
#include "game/shell/language.h"

#include <algorithm>

#include "game/shell/game_events.h"
#include "game/shell/words.h"
#include "platform/engine/core/engine.h"
#include "platform/engine/core/game_object.h"

namespace {

// Picks the game's language at start, switches it at the player's request and keeps the choice in
// the store. The language in use is held by the engine's translator, whose Use both switches and
// tells whether it could. The language table links the codes the translator knows to the numbers
// the store keeps.
void Announce() {
  GameEvent("language", {{"code", engine::Engine::Current().translator().language()}});
}

}  // namespace

const std::vector<GameLanguage>& GameLanguages() {
  // Built once and never changed, so the pointers FindGameLanguage hands out stay valid.
  static const std::vector<GameLanguage> languages = {
      {"en", "English", 1},     {"de", "Deutsch", 2},  {"fr", "Français", 3},
      {"es", "Español", 4},     {"it", "Italiano", 5}, {"pt_BR", "Português", 6},
      {"nl", "Nederlands", 7},  {"pl", "Polski", 8},   {"ru", "Русский", 9},
      {"uk", "Українська", 10},
  };
  return languages;
}

const GameLanguage* FindGameLanguage(std::string_view code) {
  for (const GameLanguage& language : GameLanguages()) {
    if (code == language.code)
      return &language;
  }
  return nullptr;
}

std::vector<std::string> AvailableLanguages() {
  std::vector<std::string> codes;
  if (!engine::Engine::HasCurrent())
    return codes;
  const engine::Translator& translator = engine::Engine::Current().translator();
  for (const GameLanguage& language : GameLanguages()) {
    if (translator.Has(language.code))
      codes.emplace_back(language.code);
  }
  return codes;
}

void StartLanguage(const std::optional<std::string>& from_environment) {
  engine::Engine& engine = engine::Engine::Current();
  engine::Translator& translator = engine.translator();
  const int stored = engine.store().GetInt(kLanguageKey, 0);
  const auto chosen = std::find_if(GameLanguages().begin(), GameLanguages().end(),
                                   [stored](const GameLanguage& l) { return l.storeId == stored; });
  // The order of the tests is the order of preference, and the first Use that succeeds ends the
  // search. A store without a choice gives 0, which matches no entry, as the ids start at 1.
  if (!(chosen != GameLanguages().end() && translator.Use(chosen->code)) &&
      !(from_environment && translator.Use(*from_environment))) {
    translator.Use(engine::Translator::kSourceLanguage);
  }
  Announce();
}

bool ChooseLanguage(std::string_view code) {
  engine::Engine& engine = engine::Engine::Current();
  const GameLanguage* language = FindGameLanguage(code);
  // Read before Use, which changes the translator's language and would make the comparison come
  // out equal.
  const bool change = engine.translator().language() != code;
  if (language == nullptr || !engine.translator().Use(code))
    return false;
  // Choosing the language in use still keeps it as the player's choice, over the environment.
  engine.store().SetInt(kLanguageKey, language->storeId);
  engine.store().Save();
  if (change) {
    RefreshWords(engine.scene());
    Announce();
  }
  return true;
}

std::string NeighbourLanguage(int step) {
  const std::vector<std::string> codes = AvailableLanguages();
  // Comes before Engine::Current(), since the list is also empty when there is no engine, and it
  // keeps the remainder below from dividing by zero.
  if (codes.empty())
    return engine::Translator::kSourceLanguage;
  const std::string& current = engine::Engine::Current().translator().language();
  const auto it = std::find(codes.begin(), codes.end(), current);
  const int count = static_cast<int>(codes.size());
  const int index = it == codes.end() ? 0 : static_cast<int>(it - codes.begin());
  // Adding count lifts a negative remainder back into range: with 3 codes, index 0 and step -1
  // give -1, then 2, the last code.
  return codes[static_cast<std::size_t>(((index + step) % count + count) % count)];
}

void RefreshWords(engine::Scene& scene) {
  scene.Walk([](engine::GameObject& object) {
    if (Words* words = object.GetComponent<Words>())
      words->Refresh();
    return true;
  });
}
