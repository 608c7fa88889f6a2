// What the audio manager plays, as the scene tests read it: the music now playing, and the
// sounds asked for since the harness's events were last cleared.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/presentation/audio_manager.h"
#include "platform/testing/harness.h"

inline std::optional<std::string> PlayingMusic() {
  const Sound* music = AudioManager::Instance()->music();
  return music != nullptr ? std::optional<std::string>(music->name) : std::nullopt;
}

// By name, for each sound event whose operation starts with `op_prefix`.
inline std::vector<std::string> SoundsPlayedIn(const engine::testing::Harness& h,
                                               std::string_view op_prefix = "Play") {
  std::vector<std::string> names;
  for (const auto& e : h.EventsNamed("sound")) {
    if (e.Field("op").starts_with(op_prefix))
      names.push_back(e.Field("name"));
  }
  return names;
}
