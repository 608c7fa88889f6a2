// The words the player sees: every such string in the game's sources is marked, either by
// Translate() where it is shown or by N_() where it is only named (tables, defaults), so
// xgettext finds it (see po/). A label that shows a translated string carries Words, which
// writes the string in the language in use and again whenever the language changes.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/core/component.h"
#include "platform/engine/locale/translator.h"
#include "platform/engine/ui/text_label.h"

// `original` in the language in use.
std::string Translate(std::string_view original);

// Marks a string for translation where it is defined; it is translated where it is shown.
using engine::N_;
// The same, for a word that needs its own translation where it is shown (its context).
using engine::NC_;
// A translated format with its "%s" filled in order.
using engine::Fill;

class Words : public engine::Component {
 public:
  // The string to show, in the sources' language; or, for text made of several parts, how to
  // make it (called in the language in use).
  std::string original;
  std::function<std::string()> make;

  void OnCreated() override { Refresh(); }
  // Writes the label's text in the language in use.
  void Refresh();
};

// Gives `label` the words `original` (translated now and on every change of language).
engine::TextLabel& SetWords(engine::TextLabel& label, std::string original);
// Gives `label` the text `make` returns, made again on every change of language.
engine::TextLabel& SetWords(engine::TextLabel& label, std::function<std::string()> make);
