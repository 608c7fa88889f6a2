// Reads one row of a pattern: an instrument name followed by one word per grid step.
#include "platform/synth/lane_reader.h"

#include <string>

#include "platform/synth/limits.h"
#include "platform/synth/note_name.h"

namespace synth {

// Reads words to the end of the statement, adding notes to the lane and counting grid steps. `C4 -
// . x |` adds C4 at step 0, lengthens it by one, adds a second note at step 3 and leaves `steps`
// at 4.
Problem ReadLane(Statement& s, Lane& lane, int& steps) {
  lane.line = s.line();
  lane.instrument_name = std::string(s.keyword());
  steps = 0;
  bool holding = false;  // the last step sounded a note that `-` may extend
  while (!s.AtEnd()) {
    std::string_view word;
    if (Problem p = s.Word("step", word))
      return p;
    // Skipped before the limit check and the count, so a full-length row may still end with a bar
    // mark.
    if (word == "|")
      continue;
    if (steps == limits::kMaxPatternSteps)
      return s.Error(lane.instrument_name + ": a pattern is at most " +
                     std::to_string(limits::kMaxPatternSteps) + " steps");
    if (word == "-") {
      // Refuses `-` at the start of a row or after `.`, which also ensures `back()` below has a
      // note to extend.
      if (!holding)
        return s.Error(lane.instrument_name + ": '-' at step " + std::to_string(steps + 1) +
                       " has no note before it to hold");
      ++lane.notes.back().steps;
    } else if (word == ".") {
      holding = false;
    } else if (word == "x") {
      // The pitch stays unset, and the arrangement later fills in the instrument's own note.
      lane.notes.push_back({.step = steps});
      holding = true;
    } else if (const std::optional<int> midi = ParseNoteName(word)) {
      lane.notes.push_back({.step = steps, .midi = midi});
      holding = true;
    } else {
      return s.Error(lane.instrument_name + ": step " + std::to_string(steps + 1) + " '" +
                     std::string(word) + "' is not a note, x, . or -");
    }
    ++steps;
  }
  if (steps == 0)
    return s.Error(lane.instrument_name + ": the row has no steps");
  return std::nullopt;
}

}  // namespace synth
