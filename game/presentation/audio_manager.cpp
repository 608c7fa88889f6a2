// Sound lookup, the two switches and playback.
#include "game/presentation/audio_manager.h"

#include "game/presentation/player_settings.h"
#include "platform/engine/core/engine.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/scene_instance.h"

namespace {
// Every play and stop request shows in the event log, found or not.
void Note(std::string_view name, const char* op) {
  engine::EventLog& events = engine::Engine::Current().events();
  if (events.active())
    events.Emit("sound", {{"name", std::string(name)}, {"op", std::string(op)}});
}
}  // namespace

// Returns null when the scene has no manager, so callers must check. The sources are made on the
// first successful lookup, which lets a caller play sounds before OnFirstFrame has run.
AudioManager* AudioManager::Instance() {
  AudioManager* manager = engine::SceneInstance<AudioManager>::Get();
  if (manager != nullptr && !manager->sources_made_)
    manager->Init();
  return manager;
}

// Gives each entry its own audio source on this object, so different sounds can play at the same
// time. It sets the flag but does not test it: callers check first, because a second run would add
// another set of sources. An entry added to the list afterwards has no source, and Find reports it
// as missing.
void AudioManager::Init() {
  sources_made_ = true;
  for (Sound& sound : sounds) {
    auto& source = gameObject().AddComponent<engine::AudioSource>();
    source.clip = sound.clip;
    source.outputGroup = mixerGroup;
    sound.source = engine::MakeRef(source);
  }
}

void AudioManager::RefreshSettings() {
  // The switches may be applied before anything asked for the manager: make the sources first.
  if (!sources_made_)
    Init();
  engine::KeyValueStore& store = engine::Engine::Current().store();
  // Both volumes must be read before the Enable calls, which push the gain to the sources together
  // with the mute.
  soundVolume_ = PlayerSettings::SoundVolume();
  musicVolume_ = PlayerSettings::MusicVolume();
  // A key that was never stored counts as on; a stored value other than 1 counts as off.
  EnableSFX(store.GetInt("Sound", 1) == 1);
  EnableBGM(store.GetInt("Music", 1) == 1);
}

// The setting clamps and stores the value and the refresh reads it back, so asking for 130 leaves
// 100 in soundVolume_.
void AudioManager::SetSoundVolume(int percent) {
  PlayerSettings::SetSoundVolume(percent);
  RefreshSettings();
}

void AudioManager::SetMusicVolume(int percent) {
  PlayerSettings::SetMusicVolume(percent);
  RefreshSettings();
}

// The store is written first because RefreshSettings takes the switch from there, not from an
// argument.
void AudioManager::SetSFXOnOff(bool isOn) {
  engine::KeyValueStore& store = engine::Engine::Current().store();
  store.SetInt("Sound", isOn ? 1 : 0);
  store.Save();
  RefreshSettings();
}

void AudioManager::SetBGOnOff(bool isOn) {
  engine::KeyValueStore& store = engine::Engine::Current().store();
  store.SetInt("Music", isOn ? 1 : 0);
  store.Save();
  RefreshSettings();
}

engine::AudioSource* AudioManager::SourceOf(std::size_t index) const {
  return sounds[index].source.get();
}

// Reaches every source except the one in use as music. The switch is not stored here, so the next
// RefreshSettings puts the stored value back.
void AudioManager::EnableSFX(bool enable) {
  enabledSFX = enable;
  for (std::size_t i = 0; i < sounds.size(); ++i) {
    // An empty optional equals no index, so with no music chosen nothing is skipped.
    if (soundBG == i)
      continue;
    if (engine::AudioSource* source = SourceOf(i)) {
      source->SetGain(SoundGain());
      source->SetMute(!enable);
    }
  }
}

// With no music chosen only the flag changes, and PlayBGM applies it when the next track starts.
void AudioManager::EnableBGM(bool enable) {
  enabledBGM = enable;
  if (!soundBG)
    return;
  if (engine::AudioSource* source = SourceOf(*soundBG)) {
    source->SetGain(MusicGain());
    source->SetMute(!enable);
  }
}

// An index returned from here has a source, so the play methods dereference SourceOf without a
// check.
std::optional<std::size_t> AudioManager::Find(std::string_view soundName) const {
  for (std::size_t i = 0; i < sounds.size(); ++i) {
    if (sounds[i].name != soundName)
      continue;
    // The first entry with the name decides: if it cannot play, a later duplicate is not tried.
    if (!sounds[i].clip || SourceOf(i) == nullptr)
      return std::nullopt;
    return i;
  }
  return std::nullopt;
}

// The old track stops before the lookup, so an unknown name leaves silence and no music chosen.
void AudioManager::PlayBGM(std::string_view soundName, float volume) {
  Note(soundName, "PlayBGM");
  StopBGM();
  soundBG = Find(soundName);
  if (!soundBG) {
    engine::Engine::Current().log().Warning("Sound not found!" + std::string(soundName));
    return;
  }
  engine::AudioSource& source = *SourceOf(*soundBG);
  source.SetVolume(volume);
  // The gain is the player's percentage as a fraction, 25 giving 0.25. It is kept apart from the
  // caller's volume, so a changed setting can be applied without knowing what the call asked for.
  source.SetGain(MusicGain());
  source.SetLoop(true);
  source.SetMute(!enabledBGM);
  source.Play();
}

void AudioManager::StopBGM() {
  if (!soundBG)
    return;
  if (engine::AudioSource* source = SourceOf(*soundBG))
    source->Stop();
  // Forgetting the index puts this source back among the effects at the next EnableSFX.
  soundBG.reset();
}

bool AudioManager::IsPlayingBGM() const {
  if (!soundBG)
    return false;
  const engine::AudioSource* source = SourceOf(*soundBG);
  return source != nullptr && source->isPlaying();
}

// Each entry has one source, so a repeated call reuses it and overwrites its volume, loop and
// mute.
void AudioManager::Play(std::string_view soundName, bool loop, float volume) {
  Note(soundName, "Play");
  const std::optional<std::size_t> found = Find(soundName);
  if (!found) {
    engine::Engine::Current().log().Warning("Sound not found!" + std::string(soundName));
    return;
  }
  engine::AudioSource& source = *SourceOf(*found);
  source.SetVolume(volume);
  source.SetGain(SoundGain());
  source.SetLoop(loop);
  source.SetMute(!enabledSFX);
  source.Play();
}

// Uses the same source as Play, so the volume, gain and loop set here also reach a sound that Play
// left running on it.
void AudioManager::PlayOneShot(std::string_view soundName, float volume) {
  Note(soundName, "PlayOneShot");
  const std::optional<std::size_t> found = Find(soundName);
  if (!found) {
    engine::Engine::Current().log().Warning("Sound not found! " + std::string(soundName));
    return;
  }
  engine::AudioSource& source = *SourceOf(*found);
  source.SetVolume(volume);
  source.SetGain(SoundGain());
  source.SetLoop(false);
  source.SetMute(!enabledSFX);
  source.PlayOneShot();
}

// Matches by name alone, without Find's demand for a clip. It leaves soundBG set, so music stopped
// this way is still what music() returns.
void AudioManager::Stop(std::string_view soundName) {
  Note(soundName, "Stop");
  for (std::size_t i = 0; i < sounds.size(); ++i) {
    if (sounds[i].name != soundName)
      continue;
    if (engine::AudioSource* source = SourceOf(i))
      source->Stop();
    return;
  }
}

bool AudioManager::IsPlaying(std::string_view soundName) const {
  for (std::size_t i = 0; i < sounds.size(); ++i) {
    if (sounds[i].name != soundName)
      continue;
    const engine::AudioSource* source = SourceOf(i);
    return source != nullptr && source->isPlaying();
  }
  return false;
}
