// The mixer-backed output on SDL's dummy audio driver: voices start, overlap and stop.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/engine/log.h"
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

}  // namespace
