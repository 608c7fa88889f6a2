// The sound and music volumes: what reaches the output at each volume with the switches on and
// off, applied at once and stored, and the level of a rendered effect through SDL's disk driver.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "game/presentation/audio_manager.h"
#include "game/presentation/player_settings.h"
#include "platform/sdl/sdl_audio_output.h"
#include "platform/testing/harness.h"

namespace {

using engine::testing::Harness;

// A square wave at a known level, so the rendered peak shows the gain.
engine::AudioClipRef Square(const std::string& name, double seconds, std::int16_t level) {
  auto clip = std::make_shared<engine::AudioClip>();
  clip->name = name;
  const auto count = static_cast<std::size_t>(seconds * clip->sampleRate);
  for (std::size_t i = 0; i < count; ++i)
    clip->samples.push_back((i / 50) % 2 == 0 ? level : static_cast<std::int16_t>(-level));
  return clip;
}

void Build(Harness& h, AudioManager*& manager) {
  manager = &h.CreateObject("audio").AddComponent<AudioManager>();
  manager->sounds = {{"button", Square("button", 0.2, 16000), {}},
                     {"menu-bg", Square("menu-bg", 8.0, 16000), {}}};
  h.Start();
  h.Step();
}

// The level each source sends to the headless output: volume times gain, 0 when muted.
float Sent(const engine::AudioSource& source) {
  return source.mute() ? 0.0f : source.volume() * source.gain();
}

TEST(VolumeTest, VolumesScaleWhatPlaysAtOnceAndASwitchThatIsOffStaysSilent) {
  struct Case {
    int sound_on, music_on, sound_volume, music_volume;
    float effect, music;
  };
  const Case cases[] = {
      {1, 1, 100, 100, 1.0f, 1.0f}, {1, 1, 50, 25, 0.5f, 0.25f}, {1, 1, 0, 75, 0.0f, 0.75f},
      {0, 1, 100, 50, 0.0f, 0.5f},  {0, 0, 75, 100, 0.0f, 0.0f}, {1, 0, 25, 100, 0.25f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "sound " << c.sound_on << " at " << c.sound_volume
                                    << ", music " << c.music_on << " at " << c.music_volume);
    Harness h;
    h.engine().store().SetInt("Sound", c.sound_on);
    h.engine().store().SetInt("Music", c.music_on);
    AudioManager* manager = nullptr;
    Build(h, manager);
    manager->PlayBGM("menu-bg");
    manager->PlayOneShot("button", 1.0f);
    // Set while both play: the change reaches the voices that sound now.
    manager->SetSoundVolume(c.sound_volume);
    manager->SetMusicVolume(c.music_volume);
    EXPECT_FLOAT_EQ(Sent(*manager->sounds[0].source), c.effect);
    EXPECT_FLOAT_EQ(Sent(*manager->sounds[1].source), c.music);
    // The switches keep their stored meaning.
    EXPECT_EQ(manager->isEnabledSFX(), c.sound_on == 1);
    EXPECT_EQ(manager->isEnabledBGM(), c.music_on == 1);
    // The next play call asks for half: the volume scales it.
    manager->PlayOneShot("button", 0.5f);
    EXPECT_FLOAT_EQ(Sent(*manager->sounds[0].source), c.effect * 0.5f);
  }
}

TEST(VolumeTest, VolumesAreStoredInStepsReportedOnChangeAndReadBackHeldToRange) {
  Harness h;
  AudioManager* manager = nullptr;
  Build(h, manager);
  manager->SetSoundVolume(75);
  manager->SetSoundVolume(75);  // no change, no event
  manager->SetMusicVolume(250);
  manager->SetMusicVolume(-5);
  EXPECT_EQ(h.engine().store().GetInt(PlayerSettings::kSoundVolumeKey), 75);
  EXPECT_EQ(h.engine().store().GetInt(PlayerSettings::kMusicVolumeKey), 0);
  const auto events = h.EventsNamed("settings");
  ASSERT_EQ(events.size(), 2u) << "100 is the volume already in force";
  EXPECT_EQ(events[0].Field("sound_volume"), "75");
  EXPECT_EQ(events[0].Field("music_volume"), "100");
  EXPECT_EQ(events[0].Field("calm_motion"), "false");
  EXPECT_EQ(events[1].Field("music_volume"), "0");
  // A store written by hand is held to 0..100.
  h.engine().store().SetInt(PlayerSettings::kSoundVolumeKey, 400);
  h.engine().store().SetInt(PlayerSettings::kMusicVolumeKey, -1);
  manager->RefreshSettings();
  EXPECT_EQ(manager->soundVolume(), 100);
  EXPECT_EQ(manager->musicVolume(), 0);
}

// SDL's disk driver writes what the mixer renders to a file: the peak of an effect played at a
// volume, or -1 when the driver is not there.
int RenderedPeak(int sound_volume, int sound_on, const std::filesystem::path& file) {
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  {
    Harness h;
    engine::Log log;
    std::unique_ptr<sdl::SdlAudioOutput> output = sdl::SdlAudioOutput::Open(log);
    if (!output || output->description().find("disk") == std::string::npos)
      return -1;
    // The engine closes the device after its scene, once the file holds the whole clip.
    h.engine().SetAudioOutput(std::move(output));
    h.engine().store().SetInt("Sound", sound_on);
    AudioManager* manager = nullptr;
    Build(h, manager);
    manager->SetSoundVolume(sound_volume);
    manager->PlayOneShot("button");
    const engine::AudioSource& source = *manager->sounds[0].source;
    // The driver writes in step with the sound's own time; wait for the clip to end.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (source.isPlaying() && std::chrono::steady_clock::now() < give_up)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  unsetenv("SDL_AUDIODRIVER");
  unsetenv("SDL_DISKAUDIOFILE");
  std::ifstream in(file, std::ios::binary);
  int peak = 0;
  for (std::int16_t sample = 0; in.read(reinterpret_cast<char*>(&sample), sizeof sample);)
    peak = std::max(peak, std::abs(static_cast<int>(sample)));
  return peak;
}

TEST(VolumeTest, AnEffectRenderedAtHalfVolumeHasHalfTheAmplitude) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("quibzy-volume-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const int full = RenderedPeak(100, 1, folder / "full.raw");
  if (full < 0) {
    std::filesystem::remove_all(folder);
    GTEST_SKIP() << "SDL has no disk audio driver here";
  }
  const int half = RenderedPeak(50, 1, folder / "half.raw");
  const int quarter = RenderedPeak(25, 1, folder / "quarter.raw");
  const int off = RenderedPeak(100, 0, folder / "off.raw");
  std::filesystem::remove_all(folder);
  EXPECT_NEAR(full, 16000, 200);
  // -6 dB: half the amplitude, within the mixer's rounding.
  EXPECT_NEAR(static_cast<double>(half) / full, 0.5, 0.01);
  EXPECT_NEAR(static_cast<double>(quarter) / full, 0.25, 0.01);
  EXPECT_EQ(off, 0);
}

}  // namespace
