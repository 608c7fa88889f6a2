// The audio manager: stored switches, music ownership, one-shots and the lookup rules.
#include <gtest/gtest.h>

#include "game/presentation/audio_manager.h"
#include "platform/testing/harness.h"

namespace {

using engine::testing::Harness;

// Tests the audio manager on a short list of sounds whose clips are made here to a chosen length.
// Build() writes the stored switches, adds the manager with its sounds and runs one frame; the
// tests then call the manager and look at the source of each sound by its index. The list includes
// a repeated name and an entry without a clip, for the lookup rules. Clip lengths matter, because
// stepping the clock past the end of a clip decides whether it still plays.
engine::AudioClipRef Clip(const std::string& name, double seconds) {
  auto clip = std::make_shared<engine::AudioClip>();
  clip->name = name;
  clip->samples.resize(static_cast<std::size_t>(seconds * clip->sampleRate));
  return clip;
}

class AudioManagerTest : public ::testing::Test {
 protected:
  // A test calls this before touching the manager, which is null until then. A negative argument
  // leaves the key unwritten, so the manager's own default applies; the store has to be filled
  // before the manager starts.
  void Build(int stored_sound = -1, int stored_music = -1) {
    if (stored_sound >= 0)
      h.engine().store().SetInt("Sound", stored_sound);
    if (stored_music >= 0)
      h.engine().store().SetInt("Music", stored_music);
    manager = &h.CreateObject("audio").AddComponent<AudioManager>();
    // The tests rely on this order: Source(1) is the music and Source(2) the effect. The second
    // "button" and the entry without a clip are there to be passed over.
    manager->sounds = {{"button", Clip("button", 0.1), {}},
                       {"menu-bg", Clip("menu-bg", 8.0), {}},
                       {"splat3", Clip("splat3", 0.25), {}},
                       {"button", Clip("second button", 0.1), {}},
                       {"broken", nullptr, {}}};
    h.Start();
    h.Step();
  }
  engine::AudioSource& Source(std::size_t i) { return *manager->sounds[i].source; }
  std::vector<std::string> Warnings() const { return h.LinesAtLeast(engine::LogLevel::kWarning); }

  Harness h;
  AudioManager* manager = nullptr;
};

struct SwitchCase {
  const char* name;
  int stored_sound, stored_music;
  bool effects_muted, music_muted;
};

class StoredSwitchTest : public AudioManagerTest,
                         public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(StoredSwitchTest, AppliesTheStoredSwitchesOnTheFirstFrame) {
  const SwitchCase& c = GetParam();
  Build(c.stored_sound, c.stored_music);
  // The same call pattern for all cases: entry 1 becomes the music and entry 2 plays as an effect,
  // so each should follow a different switch.
  manager->PlayBGM("menu-bg");
  manager->PlayOneShot("splat3");
  EXPECT_EQ(Source(2).mute(), c.effects_muted);
  EXPECT_EQ(Source(1).mute(), c.music_muted);
  EXPECT_TRUE(manager->IsPlayingBGM()) << "muted music still runs";
}

// A switch that was never stored counts as on. Of the stored numbers tried, 1 is on, while 0 and 2
// are off.
INSTANTIATE_TEST_SUITE_P(Cases, StoredSwitchTest,
                         ::testing::Values(SwitchCase{"Defaults", -1, -1, false, false},
                                           SwitchCase{"SoundOff", 0, 1, true, false},
                                           SwitchCase{"MusicOff", 1, 0, false, true},
                                           SwitchCase{"TwoIsOff", 2, 2, true, true}),
                         [](const auto& info) { return info.param.name; });

TEST_F(AudioManagerTest, SwitchingMusicOnMakesRunningMusicAudibleAndIsStored) {
  Build(1, 0);
  manager->PlayBGM("menu-bg");
  h.StepSeconds(1);
  manager->SetBGOnOff(true);
  EXPECT_FALSE(Source(1).mute());
  EXPECT_TRUE(manager->IsPlayingBGM());
  // A second store opened on the same file sees only what has reached the disk, not what the
  // running engine holds in memory.
  engine::KeyValueStore reread(h.dataFolder() / engine::Engine::kStoreFileName, h.log());
  EXPECT_EQ(reread.GetInt("Music", -1), 1) << "saved at once";
}

TEST_F(AudioManagerTest, EachSwitchLeavesTheOtherKindAlone) {
  Build();
  // A sound becomes the music by being passed to PlayBGM, whatever its entry is, so turning
  // effects off must spare it.
  manager->PlayBGM("splat3");
  manager->SetSFXOnOff(false);
  EXPECT_FALSE(Source(2).mute()) << "the music is not an effect";
  EXPECT_TRUE(Source(0).mute());
  // Once stopped, the sound counts as an effect again. Turning music off must not mute it, and
  // turning effects on must leave it audible.
  manager->StopBGM();
  manager->SetBGOnOff(false);
  manager->SetSFXOnOff(true);
  EXPECT_FALSE(Source(2).mute()) << "no longer the music: follows the effects switch";
}

TEST_F(AudioManagerTest, OneShotsOverlapAndStopEndsThemAll) {
  Build();
  manager->PlayOneShot("button");
  // Half the length of the 0.1 s clip, so the first voice is still sounding when the second
  // starts.
  h.StepSeconds(0.05);
  manager->PlayOneShot("button");
  EXPECT_EQ(Source(0).playingVoices(), 2);
  EXPECT_TRUE(manager->IsPlaying("button"));
  manager->Stop("button");
  EXPECT_FALSE(manager->IsPlaying("button"));
  EXPECT_FALSE(Source(3).isPlaying()) << "the second entry of that name is never used";
}

TEST_F(AudioManagerTest, PlayRestartsAndPlayBgmOfTheSameNameRestartsTheMusic) {
  Build();
  manager->PlayBGM("menu-bg");
  // The clip lasts 8 s. Without a restart the next second would run past its end, to 8.5 s; with
  // one it is only 1 s in.
  h.StepSeconds(7.5);
  manager->PlayBGM("menu-bg");
  h.StepSeconds(1);
  EXPECT_TRUE(manager->IsPlayingBGM()) << "restarted from the beginning";
  manager->Play("splat3", false, 0.5f);
  // Unlike a one-shot, Play replaces the running voice, and leaving out the volume sets it back
  // from 0.5 to 1.
  manager->Play("splat3");
  EXPECT_EQ(Source(2).playingVoices(), 1);
  EXPECT_FLOAT_EQ(Source(2).volume(), 1.0f);
}

TEST_F(AudioManagerTest, MissingNamesWarnWithTheirOwnTextsAndStopTheMusic) {
  Build();
  manager->PlayBGM("menu-bg");
  manager->PlayOneShot("nope");
  manager->Play("nope");
  // An unknown name still ends the music that was playing, which is why music() is null below.
  manager->PlayBGM("nope");
  manager->PlayOneShot("broken");
  // In the order of the calls. The one-shot text has a space before the name and the other two
  // have none; an entry without a clip is reported like a missing one.
  EXPECT_EQ(Warnings(),
            (std::vector<std::string>{"Sound not found! nope", "Sound not found!nope",
                                      "Sound not found!nope", "Sound not found! broken"}));
  EXPECT_FALSE(manager->IsPlayingBGM());
  EXPECT_EQ(manager->music(), nullptr);
  EXPECT_FALSE(manager->IsPlaying("nope"));
  manager->Stop("nope");
}

TEST_F(AudioManagerTest, InstanceMakesTheSourcesOnce) {
  Build();
  const std::size_t components = manager->gameObject().componentCount();
  EXPECT_EQ(AudioManager::Instance(), manager);
  EXPECT_EQ(manager->gameObject().componentCount(), components);
  // One source for each entry plus the manager itself, so five sounds make six components. The
  // repeated name and the entry without a clip get a source too.
  EXPECT_EQ(components, 1u + manager->sounds.size());
}

}  // namespace
