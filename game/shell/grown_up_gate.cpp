// The gate's question, its digits and its one event per use.
#include "game/shell/grown_up_gate.h"

#include <array>
#include <utility>

#include "game/presentation/audio_manager.h"
#include "game/shell/game_events.h"
#include "platform/engine/core/engine.h"
#include "platform/engine/core/scene_instance.h"

namespace {

// The player-visible words of the gate, in one place.
constexpr const char* kPlus = " plus ";
constexpr const char* kQuestion = "What is ";
constexpr const char* kQuestionEnd = "?";
constexpr std::array<const char*, 20> kUnits = {
    "zero",     "one",     "two",     "three",     "four",     "five",    "six",
    "seven",    "eight",   "nine",    "ten",       "eleven",   "twelve",  "thirteen",
    "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
constexpr std::array<const char*, 10> kTens = {"",      "",      "twenty",  "thirty", "forty",
                                               "fifty", "sixty", "seventy", "eighty", "ninety"};

// The addends: two-digit numbers whose sum has two digits, so every answer is two presses.
constexpr int kSmallest = 11;
constexpr int kLargest = 48;

std::string NumberInWords(int n) {
  if (n < 20)
    return kUnits[static_cast<std::size_t>(n)];
  std::string words = kTens[static_cast<std::size_t>(n / 10)];
  if (n % 10 != 0)
    words += std::string("-") + kUnits[static_cast<std::size_t>(n % 10)];
  return words;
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

std::string GrownUpGate::SumInWords(int a, int b) {
  return NumberInWords(a) + kPlus + NumberInWords(b);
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
    label->text = kQuestion + SumInWords(first_, second_) + kQuestionEnd;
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
