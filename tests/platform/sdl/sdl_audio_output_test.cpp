// The mixer-backed output on SDL's dummy audio driver: voices start, overlap and stop.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/engine/core/log.h"
#include "platform/sdl/sdl_audio_output.h"
#include "platform/sdl/sdl_context.h"

namespace {

engine::AudioClipRef Tone(double seconds) {
  auto clip = std::make_shared<engine::AudioClip>();
  clip->name = "tone";
  clip->samples.resize(static_cast<std::size_t>(seconds * clip->sampleRate));
  for (std::size_t i = 0; i < clip->samples.size(); ++i) {
    clip->samples[i] = static_cast<std::int16_t>((i % 100) * 100);
  }
  return clip;
}

// A clip still being made, made when `made` is set; it counts the requests for it.
struct Making : engine::ClipMaking {
  bool made() const override { return done; }
  void Request() const override { ++requests; }
  bool done = false;
  mutable int requests = 0;
};

// A clip whose samples are never made.
engine::AudioClipRef Waiting() {
  auto clip = std::make_shared<engine::AudioClip>();
  clip->making = std::make_shared<Making>();
  clip->madeFrames = 44100;
  return clip;
}

TEST(SdlAudioOutputTest, RunsOnTheDummyDriverWithOverlappingVoices) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto context = sdl::SdlContext::Start(false, nullptr);
  engine::Log log;
  log.SetEcho(false);
  auto output = sdl::SdlAudioOutput::Open(log);
  ASSERT_TRUE(output);
  const engine::AudioClipRef clip = Tone(5.0);
  const auto first = output->Start(clip, 1.0f, false);
  const auto second = output->Start(clip, 0.5f, true);
  EXPECT_NE(first, second);
  EXPECT_TRUE(output->IsPlaying(first));
  EXPECT_TRUE(output->IsPlaying(second));
  output->Stop(first);
  EXPECT_FALSE(output->IsPlaying(first));
  EXPECT_TRUE(output->IsPlaying(second));
  EXPECT_EQ(output->Start(nullptr, 1.0f, false), engine::AudioOutput::kNoVoice);
  output.reset();
  unsetenv("SDL_AUDIODRIVER");
}

// A clip still being made is asked for: a looping one gets a voice that counts as playing and
// starts once the clip is made; a one-shot is skipped. The headless output keeps the clip's known
// length.
TEST(SdlAudioOutputTest, AClipNotMadeYetWaitsWhenItLoopsAndIsSkippedOtherwise) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto context = sdl::SdlContext::Start(false, nullptr);
  engine::Log log;
  log.SetEcho(false);
  auto output = sdl::SdlAudioOutput::Open(log);
  ASSERT_TRUE(output);
  auto making = std::make_shared<Making>();
  auto clip = std::make_shared<engine::AudioClip>();
  clip->name = "music";
  clip->making = making;
  clip->madeFrames = clip->sampleRate * 2;
  EXPECT_EQ(output->Start(clip, 1.0f, false), engine::AudioOutput::kNoVoice);
  const auto music = output->Start(clip, 0.5f, true);
  ASSERT_NE(music, engine::AudioOutput::kNoVoice);
  EXPECT_TRUE(output->IsPlaying(music));
  output->Advance();
  EXPECT_TRUE(output->IsPlaying(music)) << "still waiting";
  EXPECT_EQ(making->requests, 2) << "each start asks for the clip";

  clip->samples = Tone(2.0)->samples;
  making->done = true;
  output->Advance();
  EXPECT_TRUE(output->IsPlaying(music)) << "started on its channel";
  output->SetVolume(music, 0.25f);
  output->Stop(music);
  EXPECT_FALSE(output->IsPlaying(music));
  EXPECT_TRUE(output->IsPlaying(output->Start(clip, 1.0f, false))) << "made: plays at once";

  const auto waiting = output->Start(Waiting(), 1.0f, true);
  output->Stop(waiting);
  output->Advance();
  EXPECT_FALSE(output->IsPlaying(waiting)) << "stopped before it was made";
  output.reset();
  unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
