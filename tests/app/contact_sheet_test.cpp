// The contact sheet: one labelled cell per sprite of both stores, written as a PNG.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstdlib>

#include "app/contact_sheet.h"
#include "platform/sdl/sdl_context.h"

namespace {

// Writes a contact sheet from a small made-up SceneAssets and reads the PNG back with SDL_image to
// check its size. Sprite supplies the pictures: an opaque red 4 by 4 texture under a given name,
// paired with a size of 90 by 130.
engine::SpriteRef Sprite(const std::string& name, std::uint8_t red) {
  auto texture = std::make_shared<engine::Texture>(4, 4, engine::PixelFormat::kRgba32);
  for (std::size_t i = 0; i < texture->pixels().size(); i += 4) {
    texture->pixels()[i] = red;
    texture->pixels()[i + 3] = 255;
  }
  return std::make_shared<engine::Sprite>(engine::Sprite{name, {90, 130}, texture});
}

TEST(ContactSheetTest, DrawsEverySpriteIntoAPng) {
  // Set before SDL starts, since SDL picks its video driver then; the dummy driver needs no
  // display.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  auto context = sdl::SdlContext::Start(false, nullptr);
  ASSERT_TRUE(context);
  SceneAssets assets;
  auto atlas = std::make_shared<engine::SpriteAtlas>();
  for (int i = 0; i < 9; ++i)
    atlas->Add(Sprite("ant_" + std::to_string(i), 200));
  assets.antAtlas = atlas;
  assets.looseSprites = {Sprite("background", 90)};
  const auto file = std::filesystem::temp_directory_path() / "quibzy-contact-sheet-test.png";
  ASSERT_EQ(app::WriteContactSheet(assets, file), std::nullopt);
  SDL_Surface* picture = IMG_Load(file.c_str());
  ASSERT_NE(picture, nullptr);
  // The width is that of a full row, 1920, although the second row holds only 10 - 8 = 2 sprites.
  EXPECT_EQ(picture->w, 8 * 240) << "eight cells a row";
  EXPECT_EQ(picture->h, 2 * 280) << "ten sprites need two rows";
  SDL_FreeSurface(picture);
  std::filesystem::remove(file);
}

}  // namespace
