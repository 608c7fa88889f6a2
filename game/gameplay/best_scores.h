// The store keys that hold best scores, in one list: the keys whose saved value only rises.
#pragma once

#include <array>
#include <string_view>

#include "game/gameplay/kid_mode.h"
#include "game/gameplay/survival_mode.h"
#include "game/gameplay/time_mode.h"

namespace engine {
class KeyValueStore;
}

inline constexpr std::array<const char*, 3> kBestScoreKeys = {
    TimeMode::kHighScoreKey, SurvivalMode::kHighScoreKey, KidMode::kHighScoreKey};

// Tells the store which keys are bests, so a save keeps the higher of its own value and the
// one another copy of the game saved meanwhile.
void MarkBestScores(engine::KeyValueStore& store);
// The same for the best-score keys under `prefix` (another player's).
void MarkBestScoresOf(engine::KeyValueStore& store, std::string_view prefix);
