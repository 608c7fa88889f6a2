// Note names such as C4, D#5 or Bb3, and the equal-tempered frequency of a MIDI note.
#include "platform/synth/note_name.h"

#include <cmath>

namespace synth {

std::optional<int> ParseNoteName(std::string_view word) {
  if (word.size() < 2 || word.size() > 3)
    return std::nullopt;
  // Semitones above C for A..G.
  static constexpr int kLetterOffsets[] = {9, 11, 0, 2, 4, 5, 7};
  const char letter = static_cast<char>(word[0] | 0x20);  // lower case
  if (letter < 'a' || letter > 'g')
    return std::nullopt;
  int semitone = kLetterOffsets[letter - 'a'];
  std::size_t next = 1;
  if (word.size() == 3) {
    if (word[1] == '#')
      ++semitone;
    else if (word[1] == 'b')
      --semitone;
    else
      return std::nullopt;
    next = 2;
  }
  const char octave = word[next];
  if (octave < '0' || octave > '9')
    return std::nullopt;
  return 12 * (octave - '0' + 1) + semitone;
}

double NoteFrequency(double midi) {
  return 440.0 * std::exp2((midi - 69.0) / 12.0);
}

}  // namespace synth
