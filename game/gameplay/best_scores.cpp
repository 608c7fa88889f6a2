// Marking the best-score keys in the store.
#include "game/gameplay/best_scores.h"

#include "platform/engine/io/key_value_store.h"

void MarkBestScores(engine::KeyValueStore& store) {
  for (const char* key : kBestScoreKeys)
    store.KeepHighest(key);
}
