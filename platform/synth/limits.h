// Bounds on score values, so a bad file fails clearly instead of exhausting memory or time.
#pragma once

#include <cstddef>

namespace synth::limits {

inline constexpr std::size_t kMaxTextBytes = 1 << 20;
inline constexpr int kMinSampleRate = 8000;
inline constexpr int kMaxSampleRate = 192000;

inline constexpr double kMaxClipSeconds = 60;
// Summed sounding time of every voice of every note: bounds the work of one render.
inline constexpr double kMaxVoiceSeconds = 1500;

inline constexpr double kMinHz = 10;
inline constexpr double kMaxHz = 20000;
inline constexpr double kMaxSemitones = 48;
inline constexpr double kMaxEnvelopeSeconds = 10;
inline constexpr double kMaxStartSeconds = 30;  // `at`, `hold`, glide times, `length`
inline constexpr double kMaxGain = 8;
inline constexpr double kMinQ = 0.3;
inline constexpr double kMaxQ = 20;
inline constexpr double kMaxFmRatio = 32;
inline constexpr double kMaxFmIndex = 32;
inline constexpr double kMaxModulationRate = 100;  // vibrato and arpeggio, Hz
inline constexpr double kMinEchoDelaySeconds = 0.001;
inline constexpr double kMaxEchoDelaySeconds = 2;
inline constexpr double kMaxEchoFeedback = 0.9;

inline constexpr int kMaxEffectVoices = 32;
inline constexpr int kMaxInstrumentVoices = 8;
inline constexpr int kMaxFilters = 4;
inline constexpr int kMaxArpeggioNotes = 16;
inline constexpr int kMaxInstruments = 32;
inline constexpr int kMaxPatterns = 128;
inline constexpr int kMaxLanes = 16;
inline constexpr int kMaxPatternSteps = 512;
inline constexpr int kMaxSongEntries = 512;
inline constexpr int kMaxRepeats = 64;
inline constexpr double kMinTempo = 20;
inline constexpr double kMaxTempo = 400;
inline constexpr int kMaxStepsPerBeat = 16;
inline constexpr int kMaxBeatsPerBar = 16;

}  // namespace synth::limits
