// Translated strings and the labels that show them.
#include "game/shell/words.h"

#include <utility>

#include "platform/engine/core/game_object.h"
#include "platform/engine/locale/translator.h"

// Keeps label text in step with the language: SetWords puts the source of the text in the label's
// Words component, and Refresh writes the text from it.
std::string Translate(std::string_view original) {
  return engine::Translate(original);
}

void Words::Refresh() {
  engine::TextLabel* label = gameObject().GetComponent<engine::TextLabel>();
  if (label == nullptr)
    return;
  // A `make` function wins over `original`.
  label->text = make ? make() : Translate(original);
}

namespace {

// Reuses the component already there, so setting words again replaces the old source.
Words& WordsOf(engine::TextLabel& label) {
  Words* words = label.gameObject().GetComponent<Words>();
  return words != nullptr ? *words : label.gameObject().AddComponent<Words>();
}

}  // namespace

engine::TextLabel& SetWords(engine::TextLabel& label, std::string original) {
  Words& words = WordsOf(label);
  words.original = std::move(original);
  // A function left from an earlier call would hide the new string.
  words.make = nullptr;
  words.Refresh();
  return label;
}

engine::TextLabel& SetWords(engine::TextLabel& label, std::function<std::string()> make) {
  Words& words = WordsOf(label);
  words.original.clear();
  words.make = std::move(make);
  words.Refresh();
  return label;
}
