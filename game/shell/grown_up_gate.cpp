// The gate's question, its digits and its one event per use.
#include "game/shell/grown_up_gate.h"

#include <algorithm>
#include <array>
#include <utility>

#include "game/presentation/audio_manager.h"
#include "game/shell/game_events.h"
#include "game/shell/words.h"
#include "platform/engine/core/engine.h"
#include "platform/engine/core/scene_instance.h"

namespace {

// The addends: two-digit numbers whose sum has two digits, so every answer is two presses.
constexpr int kSmallest = 11;
constexpr int kLargest = 48;

// TRANSLATORS: the grown-up gate's question; each %s is a number written out in words, as
// "twenty-six" (the numbers below). Grown-ups read it; a child of five should not.
constexpr const char* kQuestion = N_("What is %s plus %s?");

// Every addend written out, one whole string each, since each language joins tens and units its
// own way ("sechsundzwanzig", "vingt et un", "veintiséis").
constexpr std::array<const char*, kLargest - kSmallest + 1> kNumbers = {
    // TRANSLATORS: the numbers of the grown-up gate's sum, written out as a grown-up reads them.
    N_("eleven"),     N_("twelve"),       N_("thirteen"),     N_("fourteen"),    N_("fifteen"),
    N_("sixteen"),    N_("seventeen"),    N_("eighteen"),     N_("nineteen"),    N_("twenty"),
    N_("twenty-one"), N_("twenty-two"),   N_("twenty-three"), N_("twenty-four"), N_("twenty-five"),
    N_("twenty-six"), N_("twenty-seven"), N_("twenty-eight"), N_("twenty-nine"), N_("thirty"),
    N_("thirty-one"), N_("thirty-two"),   N_("thirty-three"), N_("thirty-four"), N_("thirty-five"),
    N_("thirty-six"), N_("thirty-seven"), N_("thirty-eight"), N_("thirty-nine"), N_("forty"),
    N_("forty-one"),  N_("forty-two"),    N_("forty-three"),  N_("forty-four"),  N_("forty-five"),
    N_("forty-six"),  N_("forty-seven"),  N_("forty-eight")};

// `n` in the language in use; outside kSmallest to kLargest, the nearest of them.
std::string NumberInWords(int n) {
  return Translate(
      kNumbers[static_cast<std::size_t>(std::clamp(n, kSmallest, kLargest) - kSmallest)]);
}

}  // namespace

GrownUpGate* GrownUpGate::Instance() {
  return engine::SceneInstance<GrownUpGate>::Get();
}

void GrownUpGate::Ask(std::string_view purpose, std::function<void()> on_pass) {
  if (GrownUpGate* gate = Instance()) {
    gate->Open(purpose, std::move(on_pass));
    return;
  }
  GameEvent("gate", {{"purpose", std::string(purpose)}, {"passed", false}});
}

bool GrownUpGate::IsOpen() {
  const GrownUpGate* gate = Instance();
  return gate != nullptr && gate->open_;
}

std::string GrownUpGate::QuestionFor(int a, int b) {
  return Fill(Translate(kQuestion), {NumberInWords(a), NumberInWords(b)});
}

void GrownUpGate::OnCreated() {
  if (engine::GameObject* shown = card.get())
    shown->SetActive(false);
}

void GrownUpGate::Open(std::string_view purpose, std::function<void()> on_pass) {
  if (open_)
    Close(false);
  engine::Random& random = engine::Engine::Current().random();
  first_ = random.Range(kSmallest, kLargest + 1);
  second_ = random.Range(kSmallest, kLargest + 1);
  typed_.clear();
  purpose_ = std::string(purpose);
  on_pass_ = std::move(on_pass);
  open_ = true;
  if (engine::TextLabel* label = question.get())
    label->text = QuestionFor(first_, second_);
  ShowAnswer();
  if (engine::GameObject* shown = card.get())
    shown->SetActive(true);
}

void GrownUpGate::ShowAnswer() {
  if (engine::TextLabel* label = answer.get())
    label->text = typed_.empty() ? "_ _" : (typed_.size() == 1 ? typed_ + " _" : typed_);
}

void GrownUpGate::PressDigit(int digit) {
  if (!open_ || digit < 0 || digit > 9)
    return;
  if (AudioManager* audio = AudioManager::Instance())
    audio->PlayOneShot("button");
  typed_ += static_cast<char>('0' + digit);
  const std::string want = std::to_string(expected());
  if (!want.starts_with(typed_)) {
    Close(false);
    return;
  }
  ShowAnswer();
  if (typed_ == want)
    Close(true);
}

void GrownUpGate::Cancel() {
  if (open_)
    Close(false);
}

void GrownUpGate::Close(bool passed) {
  open_ = false;
  if (engine::GameObject* shown = card.get())
    shown->SetActive(false);
  GameEvent("gate", {{"purpose", purpose_}, {"passed", passed}});
  std::function<void()> pass = std::exchange(on_pass_, nullptr);
  if (passed && pass)
    pass();
}

void GrownUpGate::OnFrame() {
  if (open_ && engine::Engine::Current().input().backKeyDown())
    Cancel();
}
