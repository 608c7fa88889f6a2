// Plays every sound of the game by name: effects, overlapping one-shots, and one looping music
// at a time, under the player's two stored switches "Sound" and "Music" and the two stored
// volumes (PlayerSettings). A switch that is off is silent whatever its volume; the volume
// scales what the play call asked for.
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
  // The volumes in percent; setting one stores it and applies it at once, to the music that
  // plays and the effects that sound.
  int soundVolume() const { return soundVolume_; }
  int musicVolume() const { return musicVolume_; }
  void SetSoundVolume(int percent);
  void SetMusicVolume(int percent);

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
  float SoundGain() const { return static_cast<float>(soundVolume_) / 100.0f; }
  float MusicGain() const { return static_cast<float>(musicVolume_) / 100.0f; }
  bool sources_made_ = false;
  bool enabledBGM = true;
  bool enabledSFX = true;
  int soundVolume_ = 100;
  int musicVolume_ = 100;
  std::optional<std::size_t> soundBG;
};
