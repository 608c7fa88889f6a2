// Note names such as C4, D#5 or Bb3, and the equal-tempered frequency of a MIDI note.
#pragma once

#include <optional>
#include <string_view>

namespace synth {

// A letter A-G in either case, an optional # or b, and an octave 0-9 (C4 is MIDI 60, middle C).
// Empty when `word` is not a note name.
std::optional<int> ParseNoteName(std::string_view word);

// A4 (MIDI 69) is 440 Hz; `midi` may be fractional.
double NoteFrequency(double midi);

}  // namespace synth
