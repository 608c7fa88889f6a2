// Turns score text into the score model, or into the first error with its line.
#pragma once

#include <string_view>
#include <variant>

#include "platform/synth/score.h"

namespace synth {

std::variant<Score, ScoreError> ParseScore(std::string_view text);

}  // namespace synth
