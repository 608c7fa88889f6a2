// The PNG encoder: what it writes decodes to the same pixels, is compressed, and an empty
// picture is refused with a reason.
#include "platform/sdl/png_encoder.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

struct Decoded {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
};

// libpng's own reader, asked for the layout the picture was given in.
Decoded Decode(const std::string& bytes, engine::PixelFormat format) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) {
    ADD_FAILURE() << image.message;
    return {};
  }
  image.format = format == engine::PixelFormat::kRgb24 ? PNG_FORMAT_RGB : PNG_FORMAT_RGBA;
  Decoded out{static_cast<int>(image.width), static_cast<int>(image.height), {}};
  out.pixels.resize(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr) == 0)
    ADD_FAILURE() << image.message;
  return out;
}

// A picture like a game screen: flat colour fields, a gradient, some sharp shapes.
engine::Texture Screen(int width, int height, engine::PixelFormat format) {
  engine::Texture texture(width, height, format);
  const int bpp = engine::Texture::bytesPerPixel(format);
  auto& px = texture.pixels();
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = &px[(static_cast<std::size_t>(y) * width + x) * bpp];
      const bool ant = ((x / 40) + (y / 40)) % 7 == 0;
      p[0] = ant ? 30 : static_cast<std::uint8_t>(120 + y * 80 / height);
      p[1] = ant ? 20 : 180;
      p[2] = static_cast<std::uint8_t>(x * 255 / width);
      if (bpp == 4)
        p[3] = static_cast<std::uint8_t>(y % 2 == 0 ? 255 : x % 256);
    }
  }
  return texture;
}

TEST(PngEncoderTest, RoundTripsRgbAndRgbaPictures) {
  for (const engine::PixelFormat format :
       {engine::PixelFormat::kRgb24, engine::PixelFormat::kRgba32}) {
    const engine::Texture texture = Screen(37, 23, format);
    std::string error;
    const auto bytes = sdl::PngEncoder().EncodePng(texture, &error);
    ASSERT_TRUE(bytes) << error;
    EXPECT_EQ(bytes->substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    const Decoded decoded = Decode(*bytes, format);
    EXPECT_EQ(decoded.width, 37);
    EXPECT_EQ(decoded.height, 23);
    EXPECT_EQ(decoded.pixels, texture.pixels());
  }
}

TEST(PngEncoderTest, AScreenSizedPictureIsCompressed) {
  const engine::Texture texture = Screen(1080, 1920, engine::PixelFormat::kRgb24);
  std::string error;
  const auto bytes = sdl::PngEncoder().EncodePng(texture, &error);
  ASSERT_TRUE(bytes) << error;
  // Stored rows would take more than the 6.2 MB of raw pixels.
  EXPECT_LT(bytes->size(), texture.pixels().size() / 10);
  EXPECT_EQ(Decode(*bytes, texture.format()).pixels, texture.pixels());
}

TEST(PngEncoderTest, AnEmptyPictureIsRefusedWithAReason) {
  std::string error;
  EXPECT_FALSE(
      sdl::PngEncoder().EncodePng(engine::Texture(0, 5, engine::PixelFormat::kRgb24), &error));
  EXPECT_NE(error.find("empty"), std::string::npos) << error;
}

}  // namespace
