// Renders a score's text into a sound clip: the synthesiser's entry point.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "platform/engine/media/audio_clip.h"
#include "platform/synth/score.h"

namespace synth {

// The version of what the synthesiser makes of a score. Bump it with every change that alters
// a single rendered sample: caches key their clips on it, so an upgraded game never plays the
// sounds an older synthesiser rendered.
inline constexpr int kRenderVersion = 1;

// Renders one score; on failure returns the error (line 0 for errors not tied to a line).
// Clips are 16-bit, mono unless the score says `stereo`, and the same text always gives the
// same samples.
std::variant<engine::AudioClip, ScoreError> RenderScore(std::string_view score_text,
                                                        std::string name, int sample_rate = 44100);

// Renders a score already parsed. A `stop` flag set from another thread ends the work early,
// with the error "stopped".
std::variant<engine::AudioClip, ScoreError> RenderParsedScore(
    const Score& score, std::string name, int sample_rate, const std::atomic<bool>* stop = nullptr);

// The length in frames of the clip a parsed score renders to, without rendering it.
std::variant<std::int64_t, ScoreError> RenderedFrames(const Score& score, int sample_rate);

}  // namespace synth
