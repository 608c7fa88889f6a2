// The sound maker: every score's clip exists at once with its final length, is made in the
// background into exactly what the synthesiser renders, and comes from the cache next time; a
// bad score is one warning and no clip.
#include "app/sound_maker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/engine/core/log.h"
#include "platform/synth/render.h"

namespace {

namespace fs = std::filesystem;

const char* const kBeep = "voice\n  wave sine\n  freq 440\n  env 1ms 0 1 1ms\n  hold 0.25\n";

class SoundMakerTest : public ::testing::Test {
 protected:
  SoundMakerTest()
      : folder_(fs::temp_directory_path() /
                ("quibzy-sound-maker-" +
                 std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "sound");
    Write("beep.score", kBeep);
    Write("broken.score", "tempo banana\n");
    log_.SetEcho(false);
    log_.SetCapture(true);
  }
  ~SoundMakerTest() override { fs::remove_all(folder_); }
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(folder_ / "sound" / name) << text;
  }

  fs::path folder_;
  engine::Log log_;
};

TEST_F(SoundMakerTest, MakesEachClipInTheBackgroundThenReadsItFromTheCache) {
  const auto expected = std::get<engine::AudioClip>(synth::RenderScore(kBeep, "beep"));
  for (const char* start : {"empty cache", "warm cache"}) {
    SCOPED_TRACE(start);
    log_.ClearCaptured();
    app::SoundMaker maker(folder_ / "sound", app::ClipCache(folder_ / "cache"), log_, {}, 1);
    ASSERT_EQ(maker.clips().size(), 1u);
    const engine::AudioClipRef clip = maker.clips()[0];
    EXPECT_EQ(clip->name, "beep");
    EXPECT_DOUBLE_EQ(clip->lengthSeconds(), expected.lengthSeconds()) << "known before it is made";
    maker.Wait();
    ASSERT_TRUE(clip->ready());
    EXPECT_EQ(clip->samples, expected.samples);
    EXPECT_DOUBLE_EQ(clip->lengthSeconds(), expected.lengthSeconds());
    ASSERT_EQ(log_.CountAtLeast(engine::LogLevel::kWarning), 1u);
    EXPECT_NE(log_.CapturedLines().front().text.find("sound: broken.score line 1"),
              std::string::npos);
  }
  EXPECT_FALSE(fs::is_empty(folder_ / "cache"));
}

// A looping piece not named first waits to be asked for; one named first does not.
TEST_F(SoundMakerTest, MusicIsMadeOnceAskedForUnlessNamedFirst) {
  const std::string tune =
      "tempo 240\nloop\ninstrument lead\n  voice\n    wave sine\nsong a\npattern a\n"
      "  lead C4 E4 G4 C5 C4 E4 G4 C5 C4 E4 G4 C5 C4 E4 G4 C5\n";
  Write("tune.score", tune);
  Write("other.score", tune);
  app::SoundMaker maker(folder_ / "sound", app::ClipCache({}), log_, {"other"}, 1);
  ASSERT_EQ(maker.clips().size(), 3u) << log_.CapturedLines().back().text;
  const auto clip = [&maker](const std::string& name) {
    for (const auto& c : maker.clips()) {
      if (c->name == name)
        return c;
    }
    return engine::AudioClipRef();
  };
  // The worker makes what is not waiting to be asked for, then sleeps.
  while (!clip("beep")->ready() || !clip("other")->ready())
    std::this_thread::yield();
  EXPECT_FALSE(clip("tune")->ready());
  clip("tune")->Request();
  maker.Wait();
  EXPECT_TRUE(clip("tune")->ready());
  EXPECT_EQ(clip("tune")->samples, clip("other")->samples);
}

// Held (the window is away), the maker finishes the clip it is making and then makes only what
// is asked for: the round's music still comes, the other effects wait for the release.
TEST_F(SoundMakerTest, HeldOnlyTheClipsAskedForAreMade) {
  const std::string tune =
      "tempo 240\nloop\ninstrument lead\n  voice\n    wave sine\nsong a\npattern a\n"
      "  lead C4 E4 G4 C5 C4 E4 G4 C5 C4 E4 G4 C5 C4 E4 G4 C5\n";
  Write("tune.score", tune);
  for (const char* name : {"hit", "miss", "pop", "tap"})
    Write(std::string(name) + ".score", kBeep);
  app::SoundMaker maker(folder_ / "sound", app::ClipCache({}), log_, {}, 1);
  maker.Hold(true);
  // The worker started with the maker: a clip or more may be done before the hold came.
  const std::size_t made_at_hold = maker.made();
  while (!maker.resting())
    std::this_thread::yield();
  const std::size_t made_before = maker.made();
  EXPECT_LE(made_before, made_at_hold + 1) << "only the clip being made when the hold came";
  engine::AudioClipRef music;
  for (const auto& c : maker.clips()) {
    if (c->name == "tune")
      music = c;
  }
  ASSERT_TRUE(music) << log_.CapturedLines().back().text;
  music->Request();
  while (!music->ready())
    std::this_thread::yield();
  while (!maker.resting())
    std::this_thread::yield();
  // Nothing unasked is begun while held (a worker that went on would do so at once).
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(maker.made(), made_before + 1);
  EXPECT_FALSE(maker.idle());
  maker.Hold(false);
  maker.Wait();
  EXPECT_EQ(maker.made(), maker.clips().size());
  EXPECT_TRUE(maker.idle());
}

}  // namespace
