// Reads one row of a pattern: an instrument name followed by one word per grid step.
#pragma once

#include "platform/synth/score.h"
#include "platform/synth/statement.h"

namespace synth {

// Steps are a note name (C4, D#5, Bb3), `x` for the instrument's own note, `.` for nothing
// new, or `-` to hold the note before one more step. `|` marks bars for the reader only.
Problem ReadLane(Statement& statement, Lane& lane, int& steps);

}  // namespace synth
