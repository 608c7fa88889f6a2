// Writes a clip as an in-memory WAV file, the form the audio backend hands to the mixer.
#include "platform/synth/wav.h"

#include <string_view>

namespace synth {
namespace {

class ByteWriter {
 public:
  explicit ByteWriter(std::vector<std::uint8_t>& out) : out_(out) {}

  void Tag(std::string_view tag) { out_.insert(out_.end(), tag.begin(), tag.end()); }
  void U16(std::uint32_t value) {
    out_.push_back(static_cast<std::uint8_t>(value));
    out_.push_back(static_cast<std::uint8_t>(value >> 8));
  }
  void U32(std::uint32_t value) {
    U16(value & 0xffff);
    U16(value >> 16);
  }

 private:
  std::vector<std::uint8_t>& out_;
};

}  // namespace

std::vector<std::uint8_t> EncodeWav(const engine::AudioClip& clip) {
  const auto channels = static_cast<std::uint32_t>(clip.channels);
  const auto rate = static_cast<std::uint32_t>(clip.sampleRate);
  const auto data_bytes = static_cast<std::uint32_t>(clip.samples.size() * 2);

  std::vector<std::uint8_t> out;
  out.reserve(44 + data_bytes);
  ByteWriter write(out);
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
