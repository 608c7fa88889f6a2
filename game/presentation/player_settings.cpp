// Reading, storing and reporting the volumes and calm motion.
#include "game/presentation/player_settings.h"

#include <algorithm>

#include "platform/engine/core/engine.h"

namespace {

// Reads and writes the player's settings straight through the engine's key-value store, with no
// copy kept here. Volumes are clamped both when read and when set. A setter compares with the
// current reading, then writes, saves and reports, in that order, because the report reads all the
// values back from the store.
int StoredVolume(const char* key) {
  const int stored = engine::Engine::Current().store().GetInt(key, PlayerSettings::kFullVolume);
  return std::clamp(stored, 0, PlayerSettings::kFullVolume);
}

}  // namespace

int PlayerSettings::SoundVolume() {
  return StoredVolume(kSoundVolumeKey);
}

int PlayerSettings::MusicVolume() {
  return StoredVolume(kMusicVolumeKey);
}

// Answers false while no engine exists, so it can be asked earlier than the volumes, which need
// one.
bool PlayerSettings::CalmMotion() {
  return engine::Engine::HasCurrent() &&
         engine::Engine::Current().store().GetInt(kCalmMotionKey, 0) == 1;
}

void PlayerSettings::SetSoundVolume(int percent) {
  SetVolume(kSoundVolumeKey, percent);
}

void PlayerSettings::SetMusicVolume(int percent) {
  SetVolume(kMusicVolumeKey, percent);
}

void PlayerSettings::SetVolume(const char* key, int percent) {
  percent = std::clamp(percent, 0, kFullVolume);
  // The comparison uses the clamped reading: a stored 150 reads as 100, so setting 100 writes
  // nothing.
  if (StoredVolume(key) == percent)
    return;
  engine::KeyValueStore& store = engine::Engine::Current().store();
  store.SetInt(key, percent);
  store.Save();
  Report();
}

void PlayerSettings::SetCalmMotion(bool on) {
  if (CalmMotion() == on)
    return;
  engine::KeyValueStore& store = engine::Engine::Current().store();
  store.SetInt(kCalmMotionKey, on ? 1 : 0);
  store.Save();
  Report();
}

void PlayerSettings::Report() {
  engine::EventLog& events = engine::Engine::Current().events();
  if (!events.active())
    return;
  events.Emit("settings", {{"sound_volume", static_cast<long long>(SoundVolume())},
                           {"music_volume", static_cast<long long>(MusicVolume())},
                           {"calm_motion", CalmMotion()}});
}
