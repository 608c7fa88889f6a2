// Writes a clip as an in-memory WAV file, the form the audio backend hands to the mixer.
#include "platform/synth/wav.h"

#include <cstring>
#include <string_view>

namespace synth {
namespace {

// Writes little-endian fields into a buffer sized beforehand. Appending to a growing vector
// instead makes g++ 12 at -O3 warn (-Wstringop-overflow) about the reallocation path it inlines
// for each 4-byte tag, a path the reserved buffer never takes.
class ByteWriter {
 public:
  explicit ByteWriter(std::uint8_t* at) : at_(at) {}

  void Tag(std::string_view tag) {
    std::memcpy(at_, tag.data(), tag.size());
    at_ += tag.size();
  }
  void U16(std::uint32_t value) {
    *at_++ = static_cast<std::uint8_t>(value);
    *at_++ = static_cast<std::uint8_t>(value >> 8);
  }
  void U32(std::uint32_t value) {
    U16(value & 0xffff);
    U16(value >> 16);
  }

 private:
  std::uint8_t* at_;
};

}  // namespace

std::vector<std::uint8_t> EncodeWav(const engine::AudioClip& clip) {
  const auto channels = static_cast<std::uint32_t>(clip.channels);
  const auto rate = static_cast<std::uint32_t>(clip.sampleRate);
  const auto data_bytes = static_cast<std::uint32_t>(clip.samples.size() * 2);

  std::vector<std::uint8_t> out(44 + std::size_t{data_bytes});
  ByteWriter write(out.data());
  write.Tag("RIFF");
  write.U32(36 + data_bytes);
  write.Tag("WAVE");
  write.Tag("fmt ");
  write.U32(16);  // size of the format chunk
  write.U16(1);   // integer PCM
  write.U16(channels);
  write.U32(rate);
  write.U32(rate * channels * 2);  // bytes per second
  write.U16(channels * 2);         // bytes per frame
  write.U16(16);                   // bits per sample
  write.Tag("data");
  write.U32(data_bytes);
  for (std::int16_t sample : clip.samples)
    write.U16(static_cast<std::uint16_t>(sample));
  return out;
}

}  // namespace synth
