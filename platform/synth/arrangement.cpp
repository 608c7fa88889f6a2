// Lays a score out in time: every sounding of every voice, and the clip's exact length.
#include "platform/synth/arrangement.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/synth/echo.h"
#include "platform/synth/limits.h"
#include "platform/synth/noise.h"
#include "platform/synth/note_name.h"
#include "platform/synth/statement.h"

namespace synth {
namespace {

// Turns a score into soundings timed in whole frames, then settles how long the clip is and how it
// fades. Arrange picks the path: an effect gives one sounding per voice, while music walks song,
// patterns, lanes, notes and voices. Both feed a Planner, which stops at a work budget and tracks
// where the latest sounding ends. The clip length is worked out from that end, so soundings are
// added first and the echo tail after.
constexpr double kCutFadeSeconds = 0.005;
constexpr double kEchoFadeSeconds = 0.01;

std::int64_t Frames(double seconds, int sample_rate) {
  return std::llround(seconds * sample_rate);
}

// Collects soundings while keeping the total rendering work in bounds.
class Planner {
 public:
  explicit Planner(int sample_rate)
      : sample_rate_(sample_rate),
        budget_(static_cast<std::int64_t>(limits::kMaxVoiceSeconds * sample_rate)) {}

  // SoundingEnd is relative to the sounding's own start, so overlap saves nothing: three voices of
  // 2 s sounding together use 6 s of the budget. The check comes before the push, so the list
  // stops growing once the budget is spent.
  Problem Add(const Sounding& sounding) {
    const std::int64_t end = SoundingEnd(sounding, sample_rate_);
    work_ += end;
    if (work_ > budget_)
      return ScoreError{0, "the score is too much to render: its voices sound for more than " +
                               FormatNumber(limits::kMaxVoiceSeconds) + " s in all"};
    content_end_ = std::max(content_end_, sounding.start + end);
    arrangement_.soundings.push_back(sounding);
    return std::nullopt;
  }

  std::int64_t content_end() const { return content_end_; }
  Arrangement& arrangement() { return arrangement_; }

 private:
  int sample_rate_;
  std::int64_t budget_;
  std::int64_t work_ = 0;
  std::int64_t content_end_ = 0;
  Arrangement arrangement_;
};

// A clip of exactly the limit passes: at 48000 Hz that is 60 × 48000 = 2,880,000 frames. The
// message rounds to a tenth of a second, so 3,000,000 frames reads as 62.5 s.
Problem CheckLength(std::int64_t frames, int sample_rate, int line) {
  if (frames > Frames(limits::kMaxClipSeconds, sample_rate))
    return ScoreError{
        line, "the clip would be " + FormatNumber(std::round(10.0 * frames / sample_rate) / 10) +
                  " s long; the limit is " + FormatNumber(limits::kMaxClipSeconds) + " s"};
  return std::nullopt;
}

std::variant<Arrangement, ScoreError> ArrangeEffect(const Score& score, int sample_rate) {
  Planner planner(sample_rate);
  for (std::size_t i = 0; i < score.voices.size(); ++i) {
    const Voice& voice = score.voices[i];
    const Envelope& env = voice.envelope;
    // With no hold given, the voice is held just through its attack and decay, so the release
    // begins about when the sustain level is reached.
    const double hold = voice.hold ? *voice.hold : env.attack + env.decay;
    if (Problem p = planner.Add({.voice = &voice,
                                 .hold = Frames(hold, sample_rate),
                                 .gain = voice.gain,
                                 .pan = voice.pan,
                                 .seed = MixSeed(score.seed, static_cast<std::uint32_t>(i))}))
      return *p;
  }
  Arrangement& arrangement = planner.arrangement();
  std::int64_t sound_end = planner.content_end();
  if (score.echo) {
    arrangement.echo_delay = Frames(score.echo->delay, sample_rate);
    sound_end += EchoTailFrames(arrangement.echo_delay, score.echo->feedback);
    arrangement.fade_frames = Frames(kEchoFadeSeconds, sample_rate);
  }
  // A given length overrides the natural end. Sound running past it is cut, so the 5 ms fade
  // replaces any echo fade; a longer length only adds silence and leaves the fade as it was.
  if (score.length) {
    arrangement.frames = Frames(*score.length, sample_rate);
    if (sound_end > arrangement.frames)
      arrangement.fade_frames = Frames(kCutFadeSeconds, sample_rate);
  } else {
    arrangement.frames = sound_end;
  }
  if (Problem p = CheckLength(arrangement.frames, sample_rate, score.length_line))
    return *p;
  // A clip shorter than its fade fades over its whole length: 100 frames with a 240-frame fade
  // gives 100.
  arrangement.fade_frames = std::min(arrangement.fade_frames, arrangement.frames);
  // `arrangement` is a reference into the planner, so without the move the whole list of soundings
  // would be copied.
  return std::move(arrangement);
}

std::variant<Arrangement, ScoreError> ArrangeMusic(const Score& score, int sample_rate) {
  // Kept fractional, and only absolute positions are rounded, so errors do not add up. At 48000
  // Hz, tempo 130 and 4 steps per beat, a step is 5538.46 frames and step 13 lands on 72000;
  // adding 5538 each time would give 71994.
  const double frames_per_step = sample_rate * 60.0 / (score.tempo * score.steps_per_beat);
  const auto step_frame = [&](std::int64_t step) -> std::int64_t {
    return std::llround(static_cast<double>(step) * frames_per_step);
  };

  std::int64_t song_steps = 0;
  for (int index : score.song)
    song_steps += score.patterns[static_cast<std::size_t>(index)].steps;
  // Checked before planning, so an overlong song fails before any note is laid out.
  if (Problem p = CheckLength(step_frame(song_steps), sample_rate, score.song_line))
    return *p;
  const int bar_steps = score.steps_per_beat * score.beats_per_bar;
  // With 4 steps per beat and 4 beats per bar, a bar is 16 steps: a loop of 48 steps passes and
  // one of 40 is refused.
  if (score.loop && song_steps % bar_steps != 0)
    return ScoreError{score.loop_line, "loop: the song is " + std::to_string(song_steps) +
                                           " steps, not a whole number of bars of " +
                                           std::to_string(bar_steps) + " steps"};

  Planner planner(sample_rate);
  // Runs on through the whole song, so a pattern played twice gets fresh noise seeds the second
  // time.
  std::uint32_t count = 0;
  std::int64_t offset = 0;
  for (int index : score.song) {
    const Pattern& pattern = score.patterns[static_cast<std::size_t>(index)];
    for (const Lane& lane : pattern.lanes) {
      const Instrument& instrument = score.instruments[static_cast<std::size_t>(lane.instrument)];
      for (const Note& note : lane.notes) {
        const std::int64_t start = step_frame(offset + note.step);
        // The difference of two rounded positions, so a note ends on the very frame where the next
        // step starts. With steps of 5538.46 frames, step 1 starts at 5538 and step 2 at 11077,
        // giving 5539.
        const std::int64_t length = step_frame(offset + note.step + note.steps) - start;
        const double hz = NoteFrequency(note.midi.value_or(instrument.note));
        for (const Voice& voice : instrument.voices) {
          if (Problem p =
                  planner.Add({.voice = &voice,
                               .note_hz = hz,
                               .start = start,
                               .hold = std::llround(static_cast<double>(length) * instrument.gate),
                               .gain = instrument.gain * voice.gain,
                               .pan = std::clamp(instrument.pan + voice.pan, -1.0, 1.0),
                               .seed = MixSeed(score.seed, count++)}))
            return *p;
        }
      }
    }
    offset += pattern.steps;
  }

  Arrangement& arrangement = planner.arrangement();
  arrangement.loop = score.loop;
  if (score.echo) {
    const double delay = score.echo->delay_in_steps ? score.echo->delay * frames_per_step
                                                    : score.echo->delay * sample_rate;
    // At least one frame, because a delay of 0 means no echo.
    arrangement.echo_delay = std::max<std::int64_t>(1, std::llround(delay));
  }
  // The length stays exactly the song even when tails run past it, and no fade is set, since one
  // would dip the sound at the loop point.
  if (score.loop) {
    arrangement.frames = step_frame(song_steps);
  } else {
    // Rests at the end of the song still count, while a release ringing past the last step extends
    // the clip.
    arrangement.frames = std::max(step_frame(song_steps), planner.content_end());
    if (score.echo) {
      arrangement.frames += EchoTailFrames(arrangement.echo_delay, score.echo->feedback);
      arrangement.fade_frames = Frames(kEchoFadeSeconds, sample_rate);
    }
    // The release and echo tails can push a song that passed the first check over the limit.
    if (Problem p = CheckLength(arrangement.frames, sample_rate, score.song_line))
      return *p;
  }
  arrangement.fade_frames = std::min(arrangement.fade_frames, arrangement.frames);
  return std::move(arrangement);
}

}  // namespace

std::variant<Arrangement, ScoreError> Arrange(const Score& score, int sample_rate) {
  return score.is_music() ? ArrangeMusic(score, sample_rate) : ArrangeEffect(score, sample_rate);
}

}  // namespace synth
