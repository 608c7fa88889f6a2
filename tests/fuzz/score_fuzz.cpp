// Fuzzes the sound scores: any text parses to a score or an error without a crash, and a
// score that is cheap enough is rendered too, which must give exactly the clip length its
// arrangement promised.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <variant>

#include "platform/synth/arrangement.h"
#include "platform/synth/parser.h"
#include "platform/synth/render.h"
#include "platform/synth/voice_renderer.h"
#include "tests/fuzz/check.h"

namespace {

// Low enough that a render within the budgets below stays at a few milliseconds.
constexpr int kSampleRate = 8000;
constexpr std::int64_t kMaxVoiceFrames = 4 * kSampleRate;
// A looping echo first plays the clip round until its echoes settle, up to about 130 delays
// at the highest feedback; with a long delay that outweighs the voices many times.
constexpr std::int64_t kSettlingDelays = 133;
constexpr std::int64_t kMaxEchoSamples = 400'000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto parsed = synth::ParseScore(text);
  if (const auto* error = std::get_if<synth::ScoreError>(&parsed)) {
    FUZZ_CHECK(!error->message.empty() && error->line >= 0);
    return 0;
  }
  const synth::Score& score = std::get<synth::Score>(parsed);
  const auto arranged = synth::Arrange(score, kSampleRate);
  const auto* arrangement = std::get_if<synth::Arrangement>(&arranged);
  if (arrangement == nullptr)
    return 0;
  std::int64_t work = 0;
  for (const synth::Sounding& sounding : arrangement->soundings)
    work += synth::SoundingEnd(sounding, kSampleRate);
  const int channels = score.stereo ? 2 : 1;
  const std::int64_t echo_samples =
      arrangement->loop ? kSettlingDelays * arrangement->echo_delay * channels : 0;
  if (work > kMaxVoiceFrames || echo_samples > kMaxEchoSamples)
    return 0;

  const auto rendered = synth::RenderParsedScore(score, "fuzz", kSampleRate);
  const auto* clip = std::get_if<engine::AudioClip>(&rendered);
  FUZZ_CHECK(clip != nullptr);
  FUZZ_CHECK(clip->channels == channels);
  FUZZ_CHECK(static_cast<std::int64_t>(clip->samples.size()) ==
             arrangement->frames * clip->channels);
  return 0;
}
