// The score model: everything a parsed score describes, before any sound is made.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace synth {

// What went wrong in a score; line 0 when the problem is not tied to one line.
struct ScoreError {
  int line = 0;
  std::string message;
};

enum class Wave { kSine, kSquare, kSaw, kTriangle, kNoise, kFm };
enum class FilterKind { kLowPass, kHighPass, kBandPass };

// A value moving from `from` to `to` over `seconds` of the voice; 0 seconds means over the
// voice's whole sounding time. Frequencies glide exponentially, everything else linearly.
struct Glide {
  double from = 0;
  double to = 0;
  double seconds = 0;
};

// ADSR, or percussive (attack then decay to silence, whatever the note length). Times are
// seconds, sustain a level from 0 to 1.
struct Envelope {
  bool percussive = false;
  double attack = 0.002;
  double decay = 0;
  double sustain = 1;
  double release = 0.01;
};

struct Filter {
  FilterKind kind = FilterKind::kLowPass;
  Glide cutoff;  // Hz
  double q = 0.707;
};

struct Vibrato {
  double rate = 0;   // Hz
  double depth = 0;  // semitones either side
  double delay = 0;  // seconds before it starts
};

struct Arpeggio {
  double rate = 0;                // offsets per second
  std::vector<double> semitones;  // cycled in order
};

// One oscillator with its envelope, filters and level. In an effect it sounds once; in an
// instrument it sounds for every note.
struct Voice {
  int line = 0;
  Wave wave = Wave::kSine;
  double pulse_width = 0.5;  // square: fraction of the cycle spent high
  double fm_ratio = 1;       // fm: modulator frequency / carrier frequency
  Glide fm_index;            // fm: modulation depth in radians
  // Fixed pitch glides in Hz and ignores the note; otherwise it glides in semitones from the
  // note played. Effects only have fixed pitch.
  bool fixed_pitch = false;
  Glide pitch;
  Envelope envelope;
  std::vector<Filter> filters;  // applied in order
  double gain = 1;
  double pan = 0;              // -1 left .. 1 right, stereo scores only
  double at = 0;               // seconds after the effect (or the note) starts
  std::optional<double> hold;  // effects: seconds before the release starts
  Vibrato vibrato;
  Arpeggio arpeggio;
};

struct Instrument {
  int line = 0;
  std::string name;
  double gain = 1;
  double pan = 0;
  double gate = 1;  // fraction of a note's length that is held before the release
  int note = 60;    // MIDI note played by `x` in a pattern (C4)
  std::vector<Voice> voices;
};

struct Note {
  int step = 0;
  int steps = 1;            // length on the grid
  std::optional<int> midi;  // empty: the instrument's own note
};

// One row of a pattern: the notes one instrument plays.
struct Lane {
  int line = 0;
  std::string instrument_name;
  int instrument = -1;  // index into Score::instruments, set once the whole file is read
  std::vector<Note> notes;
};

struct Pattern {
  int line = 0;
  std::string name;
  int steps = 0;
  std::vector<Lane> lanes;
};

struct Echo {
  int line = 0;
  double delay = 0.25;  // seconds, or grid steps when delay_in_steps
  bool delay_in_steps = false;
  double feedback = 0.3;
  double mix = 0.3;
};

// An effect when `song` is empty (its voices play once), music otherwise.
struct Score {
  double volume = 1;
  bool stereo = false;
  std::uint32_t seed = 1;
  std::optional<Echo> echo;

  std::optional<double> length;  // effects: exact clip length in seconds
  int length_line = 0;
  std::vector<Voice> voices;

  double tempo = 120;  // beats per minute
  int steps_per_beat = 4;
  int beats_per_bar = 4;
  bool loop = false;
  int loop_line = 0;
  std::vector<Instrument> instruments;
  std::vector<Pattern> patterns;
  std::vector<int> song;  // pattern indices in playing order
  int song_line = 0;

  bool is_music() const { return !song.empty(); }
};

}  // namespace synth
