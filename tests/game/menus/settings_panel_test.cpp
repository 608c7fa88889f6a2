// The settings panel and the credits pop-up: the switches shown and stored, the click heard or
// silent, the back key, and the pop-up's entry and single close.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/menus/calm_motion_switch.h"
#include "game/menus/credit_pop_up.h"
#include "game/menus/setting_panel.h"
#include "game/menus/volume_steps.h"
#include "platform/engine/media/audio_source.h"
#include "platform/engine/ui/keyboard_focus.h"
#include "tests/game/menus/home_test_scene.h"

namespace {

using Korvel::PanelId;

// Works the settings panel and the credits pop-up by clicks, taps and keys, and checks the result
// in several places: the pictures that are active, the numbers in the store, the mute state of the
// audio sources and the events sent. A switch that changes its picture but not its stored value,
// or the reverse, therefore fails. The fixture loads the panel and runs the fade before each test,
// so presses start on a settled page. Animations move on only as a test steps the harness, which
// lets it stop halfway through an entry or a fade.
class SettingsPanelTest : public FrontSceneTest {
 protected:
  SettingsPanelTest() {
    Load(PanelId::SettingPanel);
    Fade();
  }
  SettingPanel& Settings() { return *Named("SettingPanel").GetComponent<SettingPanel>(); }
  // Which picture of each switch shows: sound on, sound off, music on, music off.
  std::vector<bool> Shown() {
    SettingPanel& s = Settings();
    return {s.ImageSoundOn->gameObject().activeSelf(), s.ImageSoundOff->gameObject().activeSelf(),
            s.ImageMusicOn->gameObject().activeSelf(), s.ImageMusicOff->gameObject().activeSelf()};
  }
  // Reads the source of the first sound named "button". If there is none, the test is marked as
  // failed but carries on with false, since a value has to be returned.
  bool ButtonSoundMuted() {
    for (const Sound& sound : AudioManager::Instance()->sounds) {
      if (sound.name == "button")
        return sound.source->mute();
    }
    ADD_FAILURE() << "no button sound";
    return false;
  }
  // A switch never written reads as on, as the audio manager reads it.
  int Stored(const char* key) { return h.engine().store().GetInt(key, 1); }
};

TEST_F(SettingsPanelTest, SwitchesFlipShowAndStoreAndTheClickFollowsTheSoundSwitch) {
  EXPECT_EQ(Shown(), (std::vector<bool>{true, false, true, false}));
  struct Case {
    const char* button;
    std::vector<bool> shown;
    int sound, music;
    bool clickMuted;
  };
  // The rows run in order on one panel, each starting from the state the row before left behind,
  // so they cannot be reordered. Sound goes off, music goes off, sound comes back, music comes
  // back.
  const Case cases[] = {
      {"ButtonSound", {false, true, true, false}, 0, 1, true},
      {"ButtonMusic", {false, true, false, true}, 0, 0, true},
      {"ButtonSound", {true, false, false, true}, 1, 0, false},
      {"ButtonMusic", {true, false, true, false}, 1, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // Without this the clicks of earlier rows would add up, and the check for a single sound would
    // fail from the second row on.
    h.ClearEvents();
    Click("SettingPanel", c.button);
    EXPECT_EQ(Shown(), c.shown);
    EXPECT_EQ(Stored("Sound"), c.sound);
    EXPECT_EQ(Stored("Music"), c.music);
    // The click is played even with the sound switch off; only its source is muted. The press that
    // turns sound off is therefore silent, and the one that turns it on again is heard.
    EXPECT_EQ(SoundsPlayed(), std::vector<std::string>{"button"});
    EXPECT_EQ(ButtonSoundMuted(), c.clickMuted);
  }
}

TEST_F(SettingsPanelTest, VolumeStepsSetStoreAndLightUpToTheChosenStep) {
  VolumeSteps& sound = *Named("SoundVolume").GetComponent<VolumeSteps>();
  VolumeSteps& music = *Named("MusicVolume").GetComponent<VolumeSteps>();
  // Counts the steps painted in the lit colour. Step n lights itself and all steps below it, so
  // the count is n + 1.
  const auto lit = [](const VolumeSteps& steps) {
    int count = 0;
    for (const auto& step : steps.steps)
      count += step->color == steps.lit;
    return count;
  };
  EXPECT_EQ(lit(sound), 5) << "full volume until one is chosen";
  h.ClearEvents();
  // Five steps span 0 to 100, 25 apart: Step2 stores 50 and lights three, Step1 stores 25 and
  // lights two.
  Click("SoundVolume", "Step2");
  Click("MusicVolume", "Step1");
  EXPECT_EQ(lit(sound), 3);
  EXPECT_EQ(lit(music), 2);
  // The fallback of -1 is no volume, so a value that was never written cannot pass for a stored
  // one.
  EXPECT_EQ(h.engine().store().GetInt("SoundVolume", -1), 50);
  EXPECT_EQ(h.engine().store().GetInt("MusicVolume", -1), 25);
  EXPECT_EQ(AudioManager::Instance()->soundVolume(), 50);
  EXPECT_EQ(AudioManager::Instance()->musicVolume(), 25);
  EXPECT_EQ(SoundsPlayed(), (std::vector<std::string>{"button", "button"}));
  const auto events = h.EventsNamed("settings");
  ASSERT_EQ(events.size(), 2u);
  // Each press sends one event, and the event carries both volumes: the second still reports the
  // 50 chosen by the first press.
  EXPECT_EQ(events[1].Field("sound_volume"), "50");
  EXPECT_EQ(events[1].Field("music_volume"), "25");
  // The switches keep their own meaning: off is off at any volume, and the steps stay shown.
  Click("SettingPanel", "ButtonSound");
  EXPECT_EQ(Shown(), (std::vector<bool>{false, true, true, false}));
  EXPECT_EQ(lit(sound), 3);
  EXPECT_TRUE(ButtonSoundMuted());
}

TEST_F(SettingsPanelTest, CalmMotionFlipsShowsStoresAndReports) {
  CalmMotionSwitch& calm = *Named("ButtonCalm").GetComponent<CalmMotionSwitch>();
  const auto shown = [&] {
    return std::vector<bool>{calm.ImageOn->gameObject().activeSelf(),
                             calm.ImageOff->gameObject().activeSelf()};
  };
  // The "on" picture comes first in the list. Calm motion starts off, unlike the sound and music
  // switches, which start on.
  EXPECT_EQ(shown(), (std::vector<bool>{false, true}));
  h.ClearEvents();
  Click("SettingPanel", "ButtonCalm");
  EXPECT_EQ(shown(), (std::vector<bool>{true, false}));
  EXPECT_EQ(h.engine().store().GetInt("CalmMotion", -1), 1);
  ASSERT_EQ(h.EventsNamed("settings").size(), 1u);
  EXPECT_EQ(h.EventsNamed("settings")[0].Field("calm_motion"), "true");
  EXPECT_EQ(SoundsPlayed(), std::vector<std::string>{"button"});
  // Closing and opening again must keep the choice rather than fall back to the starting state.
  Controller().ClosePanel(PanelId::SettingPanel);
  Controller().OpenPanel(PanelId::SettingPanel);
  EXPECT_EQ(shown(), (std::vector<bool>{true, false}));
}

TEST_F(SettingsPanelTest, KeysReachEverySettingInReadingOrderStartingBelowTheWayBack) {
  std::vector<std::string> names;
  for (engine::Button* b : engine::KeyboardFocus::Reachable(h.scene())) {
    const engine::GameObject& o = b->gameObject();
    // Both volume rows use the names Step0 to Step4, so a step is listed with its parent's name to
    // tell the rows apart.
    const bool step = o.name().starts_with("Step");
    names.push_back(step ? o.parent()->name() + "/" + o.name() : o.name());
  }
  EXPECT_EQ(names, (std::vector<std::string>{
                       "ButtonBack", "ButtonSound", "SoundVolume/Step0", "SoundVolume/Step1",
                       "SoundVolume/Step2", "SoundVolume/Step3", "SoundVolume/Step4", "ButtonMusic",
                       "MusicVolume/Step0", "MusicVolume/Step1", "MusicVolume/Step2",
                       "MusicVolume/Step3", "MusicVolume/Step4", "ButtonCalm",
                       "ButtonLanguagePrevious", "ButtonLanguageNext", "ButtonCredits"}));
  // Enter shows the focus on the sound switch; down goes to the loudest step just below it.
  for (engine::Key key : {engine::Key::kEnter, engine::Key::kDown, engine::Key::kLeft,
                          engine::Key::kLeft, engine::Key::kSpace}) {
    // One key to a frame, so each is handled before the next arrives. From Step4 the two lefts
    // reach Step2, and space then presses it, which stores 50.
    h.PressKey(key);
    h.Step();
  }
  std::vector<std::string> moves;
  for (const auto& e : h.EventsNamed("focus"))
    moves.push_back(e.Field("button"));
  // Five keys give four focus events, because space presses the focused button without moving the
  // focus.
  EXPECT_EQ(moves, (std::vector<std::string>{"ButtonSound", "Step4", "Step3", "Step2"}));
  EXPECT_EQ(h.engine().store().GetInt("SoundVolume", -1), 50);
}

TEST_F(SettingsPanelTest, ReopeningShowsTheStoredSwitches) {
  // Changed through the audio manager and not by the panel's button, so the pictures can only be
  // right if opening the panel reads the switches again.
  AudioManager::Instance()->SetSFXOnOff(false);
  Controller().ClosePanel(PanelId::SettingPanel);
  Controller().OpenPanel(PanelId::SettingPanel);
  EXPECT_EQ(Shown(), (std::vector<bool>{false, true, true, false}));
}

TEST_F(SettingsPanelTest, TheBackKeyGoesHome) {
  h.PressKey(engine::Key::kBack);
  // The key is handled in this frame; the fade that follows must run through before the panels
  // have changed places.
  h.Step();
  Fade();
  EXPECT_TRUE(Open(PanelId::HomePanel));
  EXPECT_FALSE(Open(PanelId::SettingPanel));
}

TEST_F(SettingsPanelTest, TheCreditsPopUpOpensOverSettingsAndClosesOnce) {
  Click("SettingPanel", "ButtonCredits");
  ASSERT_TRUE(Open(PanelId::Credit));
  EXPECT_TRUE(Open(PanelId::SettingPanel));
  CreditPopUp& popup = *Named("CreditPopUp").GetComponent<CreditPopUp>();
  engine::Transform& card = popup.ImageCreditPopUP->transform();
  h.Step();
  // The tolerance leaves room for the little growth that the first frame may already have brought.
  EXPECT_NEAR(card.localScale().x, 0.5f, 0.05f) << "pops in from half size";
  // The extra 0.05 s carries the clock past the end of the animation, so the checks see its final
  // values.
  h.StepSeconds(popup.animationTime + 0.05);
  EXPECT_FLOAT_EQ(card.localScale().x, 1.0f);
  EXPECT_TRUE(popup.canvasGroup->interactable);

  h.ClearEvents();
  // Taken before the first tap, so that the second tap lands on the same point even while the card
  // is on its way out.
  const engine::Vec2 cross = popup.ButtonCross->transform().position().xy();
  h.Tap(cross);
  EXPECT_FALSE(popup.canvasGroup->interactable) << "ignores input while it leaves";
  h.Tap(cross);
  // The second tap and this click both come during the exit. Neither may sound or start a second
  // close, so one "button" sound is all that is heard.
  Click("CreditPopUp", "ButtonCross");
  EXPECT_EQ(SoundsPlayed(), std::vector<std::string>{"button"});
  h.StepSeconds(popup.animationTime + 0.05);
  EXPECT_FALSE(Open(PanelId::Credit));
  EXPECT_TRUE(Open(PanelId::SettingPanel));
  EXPECT_FLOAT_EQ(popup.canvasGroup->alpha, 0.0f);

  Click("SettingPanel", "ButtonCredits");
  h.Step();
  EXPECT_NEAR(card.localScale().x, 0.5f, 0.05f) << "each opening starts again from half size";
}

// The back key over the credits: the card darkens with the settings' fade to black instead of
// staying bright until it vanishes.
TEST_F(SettingsPanelTest, TheCreditsFadeWithTheSettingsWhenTheBackKeyLeaves) {
  Click("SettingPanel", "ButtonCredits");
  CreditPopUp& popup = *Named("CreditPopUp").GetComponent<CreditPopUp>();
  // Lets the entry finish first, so that any darkening seen later comes from leaving and not from
  // the card still appearing.
  h.StepSeconds(popup.animationTime + 0.1);
  ASSERT_FLOAT_EQ(popup.canvasGroup->alpha, 1.0f);
  h.PressKey(engine::Key::kBack);
  h.Step();
  // Stops partway through the darkening. The two bounds on the black below make sure of that,
  // since at either end of the fade the comparison with the shade would prove little.
  h.StepSeconds(Settings().halfTransitionTime / 2);
  const engine::FadeGroup& black =
      *Named("SettingPanel").FindChild("TransitionImage")->GetComponent<engine::FadeGroup>();
  ASSERT_GT(black.alpha, 0.2f);
  ASSERT_LT(black.alpha, 0.95f);
  const engine::GameObject* shade = popup.ImageCreditPopUP->FindChild("Shade");
  ASSERT_NE(shade, nullptr);
  // The card has its own shade, which must have the same alpha as the panel's black to within
  // 0.05.
  EXPECT_NEAR(shade->GetComponent<engine::FadeGroup>()->alpha, black.alpha, 0.05f)
      << "in step with the black";
  // Together with the wait above this makes one and a half half-transitions, enough to pass full
  // black, where the panels change.
  h.StepSeconds(Settings().halfTransitionTime);
  EXPECT_FALSE(Open(PanelId::Credit));
  EXPECT_TRUE(Open(PanelId::HomePanel));
}

}  // namespace
