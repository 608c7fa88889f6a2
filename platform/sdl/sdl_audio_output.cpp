// Mixer channels as voices.
#include "platform/sdl/sdl_audio_output.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/log.h"
#include "platform/synth/wav.h"

namespace sdl {

namespace {
bool OpenMixer() {
  return Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0;
}
}  // namespace

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::Open(engine::Log& log) {
  bool silent = false;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || !OpenMixer()) {
    const std::string reason = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || !OpenMixer()) {
      log.Warning("audio: no sound device (" + reason + "); the game runs silently");
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return nullptr;
    }
    log.Warning("audio: no sound device (" + reason + "); the game runs silently");
    silent = true;
  }
  Mix_AllocateChannels(kChannels);
  return std::unique_ptr<SdlAudioOutput>(new SdlAudioOutput(log, silent));
}

SdlAudioOutput::SdlAudioOutput(engine::Log& log, bool silent)
    : log_(log), silent_(silent), serials_(kChannels, 0) {}

SdlAudioOutput::~SdlAudioOutput() {
  Mix_HaltChannel(-1);
  chunks_.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudioOutput::ChunkFor(const engine::AudioClipRef& clip) {
  auto it = chunks_.find(clip.get());
  if (it != chunks_.end())
    return it->second.second.get();
  // An in-memory WAV lets the mixer convert the clip to the device's format.
  const std::vector<std::uint8_t> wav = synth::EncodeWav(*clip);
  ChunkHandle chunk(
      Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1));
  if (!chunk) {
    log_.Warning("audio: cannot load the sound " + clip->name + ": " + Mix_GetError());
    return nullptr;
  }
  Mix_Chunk* raw = chunk.get();
  chunks_.emplace(clip.get(), std::make_pair(clip, std::move(chunk)));
  return raw;
}

engine::AudioOutput::VoiceId SdlAudioOutput::Start(const engine::AudioClipRef& clip, float volume,
                                                   bool loop) {
  if (!clip)
    return kNoVoice;
  Mix_Chunk* chunk = ChunkFor(clip);
  if (chunk == nullptr)
    return kNoVoice;
  const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  if (channel < 0 || channel >= kChannels)
    return kNoVoice;
  Mix_Volume(channel,
             static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
  serials_[static_cast<std::size_t>(channel)] = next_serial_;
  const VoiceId id = next_serial_ * kChannels + channel;
  next_serial_ = next_serial_ % 1000000 + 1;
  return id;
}

int SdlAudioOutput::ChannelOf(VoiceId voice) const {
  if (voice <= 0)
    return -1;
  const int channel = voice % kChannels;
  return serials_[static_cast<std::size_t>(channel)] == voice / kChannels ? channel : -1;
}

void SdlAudioOutput::Stop(VoiceId voice) {
  if (const int channel = ChannelOf(voice); channel >= 0)
    Mix_HaltChannel(channel);
}

void SdlAudioOutput::SetVolume(VoiceId voice, float volume) {
  if (const int channel = ChannelOf(voice); channel >= 0) {
    Mix_Volume(channel,
               static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
  }
}

bool SdlAudioOutput::IsPlaying(VoiceId voice) const {
  const int channel = ChannelOf(voice);
  return channel >= 0 && Mix_Playing(channel) != 0;
}

std::string SdlAudioOutput::description() const {
  const char* driver = SDL_GetCurrentAudioDriver();
  return std::string("SDL_mixer on the ") + (driver != nullptr ? driver : "no") + " audio driver" +
         (silent_ ? " (no sound device: silent)" : "");
}

void SdlAudioOutput::SetPaused(bool paused) {
  if (paused) {
    Mix_Pause(-1);
  } else {
    Mix_Resume(-1);
  }
}

}  // namespace sdl
