// The player's comfort settings beside the two sound switches, kept in the key-value store:
// the sound and music volumes (percentages, in steps a child's finger can hit) and calm motion
// (no shakes, a small confetti burst). Every change is saved at once and reported as the
// `settings` event.
#pragma once

class PlayerSettings {
 public:
  static constexpr const char* kSoundVolumeKey = "SoundVolume";
  static constexpr const char* kMusicVolumeKey = "MusicVolume";
  static constexpr const char* kCalmMotionKey = "CalmMotion";
  static constexpr int kVolumeStep = 25;
  static constexpr int kFullVolume = 100;

  // The stored volumes, 100 when never set and held to 0..100 when the store says otherwise.
  static int SoundVolume();
  static int MusicVolume();
  // Calm motion is on when the store holds 1 under its key.
  static bool CalmMotion();

  // Store, save and report; a value equal to the stored one changes nothing. Volumes are held
  // to 0..100.
  static void SetSoundVolume(int percent);
  static void SetMusicVolume(int percent);
  static void SetCalmMotion(bool on);

 private:
  static void SetVolume(const char* key, int percent);
  static void Report();
};
