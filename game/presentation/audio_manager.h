// Plays every sound of the game by name: effects, overlapping one-shots, and one looping music
// at a time, under the player's two stored switches "Sound" and "Music".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/presentation/sound.h"
#include "platform/engine/core/component.h"

class AudioManager : public engine::Component {
 public:
  // Looks the manager up when none is cached (or the cached one was destroyed) and makes its
  // sources then.
  static AudioManager* Instance();

  std::string mixerGroup = "Master";
  std::vector<Sound> sounds;

  void Init();
  void OnFirstFrame() override { RefreshSettings(); }
  void RefreshSettings();
  void SetSFXOnOff(bool isOn);
  void SetBGOnOff(bool isOn);
  void EnableSFX(bool enable);
  void EnableBGM(bool enable);
  bool isEnabledSFX() const { return enabledSFX; }
  bool isEnabledBGM() const { return enabledBGM; }

  void PlayBGM(std::string_view soundName, float volume = 1.0f);
  void StopBGM();
  bool IsPlayingBGM() const;
  void Play(std::string_view soundName, bool loop = false, float volume = 1.0f);
  void PlayOneShot(std::string_view soundName, float volume = 1.0f);
  void Stop(std::string_view soundName);
  bool IsPlaying(std::string_view soundName) const;

  // The sound now used as music, or none.
  const Sound* music() const { return soundBG ? &sounds[*soundBG] : nullptr; }

 private:
  // The first playable sound of that name; a sound whose clip failed to load counts as missing.
  std::optional<std::size_t> Find(std::string_view soundName) const;
  engine::AudioSource* SourceOf(std::size_t index) const;
  bool sources_made_ = false;
  bool enabledBGM = true;
  bool enabledSFX = true;
  std::optional<std::size_t> soundBG;
};
