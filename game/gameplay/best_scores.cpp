// Marking the best-score keys in the store.
#include "game/gameplay/best_scores.h"

#include <string>

#include "platform/engine/io/key_value_store.h"

// Marks each key of kBestScoreKeys as keep-highest, bare or glued straight behind a prefix, which
// must bring its own final dot.
void MarkBestScores(engine::KeyValueStore& store) {
  for (const char* key : kBestScoreKeys)
    store.KeepHighest(key);
}

void MarkBestScoresOf(engine::KeyValueStore& store, std::string_view prefix) {
  for (const char* key : kBestScoreKeys)
    store.KeepHighest(std::string(prefix) + key);
}
