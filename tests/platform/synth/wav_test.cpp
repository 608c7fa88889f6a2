// Tests the WAV encoder's header and sample layout, byte by byte.
#include "platform/synth/wav.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace synth {
namespace {

// Encodes small clips with EncodeWav and compares the output with the expected 44-byte header
// followed by 16-bit samples. The helpers rebuild little-endian integers and four-character tags
// from the bytes with shifts, so the checks read the same on a host of either byte order. They
// index without bounds checks, so a caller must know the buffer is long enough.
std::uint32_t U32At(const std::vector<std::uint8_t>& b, std::size_t at) {
  // The top byte is made unsigned before its shift: as a promoted int, 0x80 or more moved up by 24
  // would reach the sign bit.
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
std::uint16_t U16At(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}
std::string TagAt(const std::vector<std::uint8_t>& b, std::size_t at) {
  return std::string(b.begin() + static_cast<std::ptrdiff_t>(at),
                     b.begin() + static_cast<std::ptrdiff_t>(at + 4));
}

TEST(WavTest, HeaderDescribesTheClip) {
  const struct {
    int channels;
    int rate;
    std::vector<std::int16_t> samples;
  } kCases[] = {{1, 44100, {0, 1, -1, 32767, -32767, -32768}},
                {2, 22050, {100, -100, 258, -2}},
                {1, 48000, {}}};
  for (const auto& c : kCases) {
    const engine::AudioClip clip{
        .name = "x", .sampleRate = c.rate, .channels = c.channels, .samples = c.samples};
    const std::vector<std::uint8_t> wav = EncodeWav(clip);
    const auto data = static_cast<std::uint32_t>(2 * c.samples.size());
    // Has to be an assert, since the reads below index up to this size. Six mono samples give 12
    // data bytes, 56 in all and a RIFF size of 48; the empty clip is a bare header.
    ASSERT_EQ(wav.size(), 44 + data);
    EXPECT_EQ(TagAt(wav, 0), "RIFF");
    EXPECT_EQ(U32At(wav, 4), 36 + data);
    EXPECT_EQ(TagAt(wav, 8), "WAVE");
    EXPECT_EQ(TagAt(wav, 12), "fmt ");
    EXPECT_EQ(U32At(wav, 16), 16u);
    EXPECT_EQ(U16At(wav, 20), 1);  // PCM
    EXPECT_EQ(U16At(wav, 22), c.channels);
    EXPECT_EQ(U32At(wav, 24), static_cast<std::uint32_t>(c.rate));
    EXPECT_EQ(U32At(wav, 28), static_cast<std::uint32_t>(c.rate * c.channels * 2));
    EXPECT_EQ(U16At(wav, 32), 2 * c.channels);
    EXPECT_EQ(U16At(wav, 34), 16);
    EXPECT_EQ(TagAt(wav, 36), "data");
    EXPECT_EQ(U32At(wav, 40), data);
    for (std::size_t i = 0; i < c.samples.size(); ++i)
      EXPECT_EQ(static_cast<std::int16_t>(U16At(wav, 44 + 2 * i)), c.samples[i]) << i;
  }
}

TEST(WavTest, SamplesAreLittleEndian) {
  // 0x0102 has two different bytes, so swapped order would show; -2 is 0xfffe and is stored as fe
  // ff.
  const engine::AudioClip clip{.samples = {0x0102, -2}};
  const std::vector<std::uint8_t> wav = EncodeWav(clip);
  EXPECT_EQ(std::vector<std::uint8_t>(wav.begin() + 44, wav.end()),
            (std::vector<std::uint8_t>{0x02, 0x01, 0xfe, 0xff}));
}

}  // namespace
}  // namespace synth
