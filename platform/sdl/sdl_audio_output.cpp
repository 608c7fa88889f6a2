// Mixer channels as voices.
#include "platform/sdl/sdl_audio_output.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "platform/engine/core/log.h"
#include "platform/synth/wav.h"

namespace sdl {

namespace {
// Mono, as every sound of the game is: the mixer then plays each clip's own samples, with no
// converted copy; SDL makes the device's format from the mix.
bool OpenMixer() {
  // A buffer of 1024 samples at 44100 Hz lasts about 23 ms.
  return Mix_OpenAudio(44100, AUDIO_S16SYS, 1, 1024) == 0;
}

int MixerVolume(float volume) {
  // Volumes outside 0 to 1 are clamped before scaling to the mixer's 0 to 128, so 0.5 gives 64 and
  // 1.7 gives 128.
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// Clips this long (two seconds) are music: their chunk goes once nothing plays it.
constexpr std::size_t kLongClipSamples = 2 * 44100;
}  // namespace

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::Open(engine::Log& log) {
  bool silent = false;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || !OpenMixer()) {
    // The reason is copied before the second try, whose own calls can overwrite SDL's error text.
    const std::string reason = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // SDL reads the driver hint when the audio subsystem starts, so it is set between the quit and
    // the new init.
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || !OpenMixer()) {
      log.Warning("audio: no sound device (" + reason + "); the game runs silently");
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return nullptr;
    }
    log.Warning("audio: no sound device (" + reason + "); the game runs silently");
    silent = true;
  }
  // The channel count must match the size of serials_, which is indexed by channel number.
  Mix_AllocateChannels(kChannels);
  return std::unique_ptr<SdlAudioOutput>(new SdlAudioOutput(log, silent));
}

SdlAudioOutput::SdlAudioOutput(engine::Log& log, bool silent)
    : log_(log), silent_(silent), serials_(kChannels, 0) {
  // ChunkFor compares clips with these values to decide whether their samples can be played
  // without conversion.
  Mix_QuerySpec(&device_rate_, &device_format_, &device_channels_);
}

SdlAudioOutput::~SdlAudioOutput() {
  // Channels stop first so that none still reads a chunk being freed, and the chunks go while the
  // mixer is still open; left to the member destructors, they would be freed after it closed.
  Mix_HaltChannel(-1);
  chunks_.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::ForgetIdleLongChunks() {
  std::erase_if(chunks_, [](const auto& entry) {
    const Chunk& chunk = entry.second;
    if (chunk.clip->samples.size() < kLongClipSamples)
      return false;
    // A stopped channel can still name its last chunk, so the chunk only counts as in use while
    // the channel plays. A paused channel counts as playing.
    for (int channel = 0; channel < kChannels; ++channel) {
      if (Mix_Playing(channel) != 0 && Mix_GetChunk(channel) == chunk.chunk.get())
        return false;
    }
    return true;
  });
}

Mix_Chunk* SdlAudioOutput::ChunkFor(const engine::AudioClipRef& clip) {
  // The key is the clip's address. The entry holds a reference to the clip, so that address cannot
  // pass to another clip while the chunk is cached.
  auto it = chunks_.find(clip.get());
  if (it != chunks_.end())
    return it->second.chunk.get();
  ForgetIdleLongChunks();
  Chunk made{clip, {}, nullptr};
  if (clip->sampleRate == device_rate_ && device_format_ == AUDIO_S16SYS &&
      (clip->channels == device_channels_ || (clip->channels == 1 && device_channels_ == 2))) {
    // The device's own format: the mixer plays the clip's samples where they are, or one
    // stereo copy of a mono clip.
    const std::vector<std::int16_t>* samples = &clip->samples;
    if (clip->channels != device_channels_) {
      // Each mono sample is written twice, once for left and once for right: 5, -3 becomes 5, 5,
      // -3, -3.
      made.converted.reserve(clip->samples.size() * 2);
      for (std::int16_t s : clip->samples)
        made.converted.insert(made.converted.end(), {s, s});
      samples = &made.converted;
    }
    // The mixer keeps this pointer and does not copy, so the samples must live as long as the
    // chunk.
    made.chunk.reset(
        Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(const_cast<std::int16_t*>(samples->data())),
                          static_cast<Uint32>(samples->size() * sizeof(std::int16_t))));
  } else {
    // Any other device format: an in-memory WAV lets the mixer convert the clip.
    const std::vector<std::uint8_t> wav = synth::EncodeWav(*clip);
    made.chunk.reset(
        Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1));
  }
  if (!made.chunk) {
    log_.Warning("audio: cannot load the sound " + clip->name + ": " + Mix_GetError());
    return nullptr;
  }
  Mix_Chunk* raw = made.chunk.get();
  // Moving the entry hands over the converted vector's buffer without relocating it, so the
  // chunk's sample pointer stays valid.
  chunks_.emplace(clip.get(), std::move(made));
  return raw;
}

engine::AudioOutput::VoiceId SdlAudioOutput::Start(const engine::AudioClipRef& clip, float volume,
                                                   bool loop) {
  if (!clip)
    return kNoVoice;
  if (clip->ready())
    return StartNow(clip, volume, loop);
  clip->Request();
  if (!loop)
    return kNoVoice;
  // Entries whose voice was started and has since ended, or could not start, are dropped here so
  // the list does not grow.
  std::erase_if(waiting_, [this](const Waiting& w) { return w.tried && !IsPlaying(w.started); });
  const VoiceId id = next_waiting_;
  next_waiting_ =
      next_waiting_ == std::numeric_limits<VoiceId>::max() ? kFirstWaitingId : next_waiting_ + 1;
  waiting_.push_back({id, clip, volume});
  return id;
}

engine::AudioOutput::VoiceId SdlAudioOutput::StartNow(const engine::AudioClipRef& clip,
                                                      float volume, bool loop) {
  Mix_Chunk* chunk = ChunkFor(clip);
  if (chunk == nullptr)
    return kNoVoice;
  const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  // The mixer answers -1 when no channel is free.
  if (channel < 0 || channel >= kChannels)
    return kNoVoice;
  Mix_Volume(channel, MixerVolume(volume));
  serials_[static_cast<std::size_t>(channel)] = next_serial_;
  // With 64 channels, serial 3 on channel 5 gives 197; ChannelOf gets back 197 % 64 = 5 and 197 /
  // 64 = 3.
  const VoiceId id = next_serial_ * kChannels + channel;
  // Serials run from 1 to 1000000 and start again, so the largest id is 64000063, well below
  // kFirstWaitingId.
  next_serial_ = next_serial_ % 1000000 + 1;
  return id;
}

void SdlAudioOutput::Advance() {
  for (Waiting& w : waiting_) {
    if (!w.tried && w.clip->ready()) {
      // A start is tried once only; if it fails, started stays without a voice and the entry no
      // longer counts as playing.
      w.tried = true;
      w.started = StartNow(w.clip, w.volume, true);
    }
  }
}

int SdlAudioOutput::ChannelOf(VoiceId voice) const {
  if (voice >= kFirstWaitingId) {
    for (const Waiting& w : waiting_) {
      // This recurses one level at most, because started holds a channel voice or none.
      if (w.id == voice)
        return ChannelOf(w.started);
    }
    return -1;
  }
  if (voice <= 0)
    return -1;
  const int channel = voice % kChannels;
  return serials_[static_cast<std::size_t>(channel)] == voice / kChannels ? channel : -1;
}

void SdlAudioOutput::Stop(VoiceId voice) {
  // The channel is looked up before the entry is erased, since a waiting voice's id is resolved
  // through that entry.
  if (const int channel = ChannelOf(voice); channel >= 0)
    Mix_HaltChannel(channel);
  std::erase_if(waiting_, [voice](const Waiting& w) { return w.id == voice; });
}

void SdlAudioOutput::SetVolume(VoiceId voice, float volume) {
  for (Waiting& w : waiting_) {
    // The stored volume is the one Advance starts the clip with, so a change made during the wait
    // is kept.
    if (w.id == voice)
      w.volume = volume;
  }
  if (const int channel = ChannelOf(voice); channel >= 0)
    Mix_Volume(channel, MixerVolume(volume));
}

bool SdlAudioOutput::IsPlaying(VoiceId voice) const {
  for (const Waiting& w : waiting_) {
    if (w.id == voice && !w.tried)
      return true;
  }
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
