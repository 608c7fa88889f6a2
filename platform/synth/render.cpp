// Renders a score's text into a sound clip: the synthesiser's entry point.
#include "platform/synth/render.h"

#include <algorithm>
#include <optional>

#include "platform/synth/arrangement.h"
#include "platform/synth/echo.h"
#include "platform/synth/level.h"
#include "platform/synth/limits.h"
#include "platform/synth/mix_buffer.h"
#include "platform/synth/parser.h"

namespace synth {
namespace {

// Takes a score through the whole path from text to 16-bit samples. RenderScore parses and hands
// over to RenderParsedScore, which checks the sample rate, has the score arranged into soundings,
// adds each one to a shared mix, then applies echo, fade and volume in that order. RenderedFrames
// stops after the arranging step, so its length comes from the same calculation as the clip's. A
// failure at any stage comes back as a ScoreError in place of the result.
void FadeOut(std::vector<float>& samples, int channels, std::int64_t frames) {
  const auto total = static_cast<std::int64_t>(samples.size()) / channels;
  // Walks backwards from the last frame, which becomes silent: with 4 frames the levels from the
  // end are 0, 0.25, 0.5 and 0.75. With 0 frames nothing is touched; more frames than the clip
  // holds would index before its start.
  for (std::int64_t i = 0; i < frames; ++i) {
    const auto level = static_cast<float>(i) / static_cast<float>(frames);
    const std::int64_t frame = total - 1 - i;
    for (int c = 0; c < channels; ++c)
      samples[static_cast<std::size_t>(frame * channels + c)] *= level;
  }
}

std::optional<ScoreError> BadRate(int sample_rate) {
  if (sample_rate >= limits::kMinSampleRate && sample_rate <= limits::kMaxSampleRate)
    return std::nullopt;
  return ScoreError{0, "sample rate " + std::to_string(sample_rate) + " is outside " +
                           std::to_string(limits::kMinSampleRate) + " to " +
                           std::to_string(limits::kMaxSampleRate) + " Hz"};
}

}  // namespace

std::variant<std::int64_t, ScoreError> RenderedFrames(const Score& score, int sample_rate) {
  if (std::optional<ScoreError> error = BadRate(sample_rate))
    return std::move(*error);
  std::variant<Arrangement, ScoreError> arranged = Arrange(score, sample_rate);
  if (ScoreError* error = std::get_if<ScoreError>(&arranged))
    return std::move(*error);
  return std::get<Arrangement>(arranged).frames;
}

std::variant<engine::AudioClip, ScoreError> RenderParsedScore(const Score& score, std::string name,
                                                              int sample_rate,
                                                              const std::atomic<bool>* stop) {
  if (std::optional<ScoreError> error = BadRate(sample_rate))
    return std::move(*error);
  std::variant<Arrangement, ScoreError> arranged = Arrange(score, sample_rate);
  if (ScoreError* error = std::get_if<ScoreError>(&arranged))
    return std::move(*error);
  const Arrangement& arrangement = std::get<Arrangement>(arranged);

  const int channels = score.stereo ? 2 : 1;
  MixBuffer mix(channels, arrangement.frames, arrangement.loop);
  std::vector<float> voice;
  // Relaxed order is enough, because the flag only asks for an end and no other data is read on
  // the strength of it.
  const auto stopped = [stop] { return stop != nullptr && stop->load(std::memory_order_relaxed); };
  for (const Sounding& sounding : arrangement.soundings) {
    // Polled between soundings, so one that has begun runs to its end before a stop takes effect.
    if (stopped())
      return ScoreError{0, "stopped"};
    const std::int64_t first = RenderSounding(sounding, sample_rate, voice);
    mix.Add(first, voice, sounding.pan);
  }
  // The last look at the flag; a stop set after this still yields a finished clip.
  if (stopped())
    return ScoreError{0, "stopped"};
  // Echo comes before the fade, so that the repeats it adds are faded out as well.
  if (score.echo)
    ApplyEcho(mix.samples(), channels, arrangement.echo_delay, score.echo->feedback,
              score.echo->mix, arrangement.loop);
  FadeOut(mix.samples(), channels, arrangement.fade_frames);

  engine::AudioClip clip;
  clip.name = std::move(name);
  clip.sampleRate = sample_rate;
  clip.channels = channels;
  clip.samples = ToPcm(mix.samples(), score.volume);
  return clip;
}

std::variant<engine::AudioClip, ScoreError> RenderScore(std::string_view score_text,
                                                        std::string name, int sample_rate) {
  std::variant<Score, ScoreError> parsed = ParseScore(score_text);
  if (ScoreError* error = std::get_if<ScoreError>(&parsed))
    return std::move(*error);
  return RenderParsedScore(std::get<Score>(parsed), std::move(name), sample_rate);
}

}  // namespace synth
