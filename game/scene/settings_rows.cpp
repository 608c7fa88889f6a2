// The volume staircases and the calm-motion row: objects, layout, art names and words.
#include "game/scene/settings_rows.h"

#include <string>

#include "game/menus/calm_motion_switch.h"
#include "game/scene/art_words.h"
#include "game/scene/layout.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text_label.h"

namespace {

using engine::Color;
using engine::GameObject;

// Five steps a finger can hit: 120 units square, 24 apart.
constexpr float kStepSize = 120.0f;
constexpr float kStepPitch = 144.0f;

// TRANSLATORS: the settings row that stills the screen: no shaking, only a little confetti.
constexpr const char* kCalmWord = N_("Calm");

// A clear picture over the whole button, so all of it takes the press.
void HitArea(GameObject& button) {
  button.AddComponent<engine::Image>().color = Color::FromBytes(255, 255, 255, 0);
}

}  // namespace

void BuildVolumeSteps(GameObject& card, const char* name, float y, VolumeSteps::Channel channel,
                      const SceneAssets& assets) {
  const float width = kStepPitch * (VolumeSteps::kSteps - 1) + kStepSize;
  GameObject& row = layout::Centred(card, name, {0, y}, {width, kStepSize});
  auto& steps = row.AddComponent<VolumeSteps>();
  steps.channel = channel;
  for (int i = 0; i < VolumeSteps::kSteps; ++i) {
    const float x = kStepPitch * (static_cast<float>(i) - 0.5f * (VolumeSteps::kSteps - 1));
    GameObject& step =
        layout::Centred(row, ("Step" + std::to_string(i)).c_str(), {x, 0}, {kStepSize, kStepSize});
    HitArea(step);
    layout::ButtonOn(step, [&steps, i] { steps.OnClick_Step(i); });
    // The bars stand on one line and grow to the right, so the row reads as "louder".
    GameObject& bar = layout::Place(step, "Bar", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 2},
                                    {84, 28.0f + 22.0f * static_cast<float>(i)});
    engine::Image& picture =
        layout::Picture(bar, assets.Loose("volume-step-" + std::to_string(i)), false);
    picture.raycastTarget = false;
    steps.steps.push_back(engine::MakeRef(picture));
  }
}

void BuildCalmMotionRow(GameObject& card, float y, const SceneAssets& assets) {
  layout::WordLabel(layout::Centred(card, "Calm", {-200, y}, {360, 140}), 70, layout::kInk,
                    kCalmWord, engine::TextAlignment::kMiddleLeft);
  GameObject& button = layout::Centred(card, "ButtonCalm", {220, y}, {260, 140});
  HitArea(button);
  auto& calm = button.AddComponent<CalmMotionSwitch>();
  layout::ButtonOn(button, [&calm] { calm.OnClick_Switch(); });
  // Drawn as the sound and music switches are: the word on the side the knob leaves free.
  const auto state = [&](const char* state_name, const char* sprite, const char* word,
                         const layout::ArtWordStyle& style) {
    GameObject& shown = layout::Stretched(button, state_name);
    engine::Image& image = layout::Picture(shown, assets.Loose(sprite), false);
    image.raycastTarget = false;
    layout::ArtWord(shown, word, style);
    return engine::MakeRef(image);
  };
  calm.ImageOn = state("On", "switch-calm-on", N_("ON"), art_words::SwitchOn());
  calm.ImageOff = state("Off", "switch-calm-off", N_("OFF"), art_words::SwitchOff());
}
