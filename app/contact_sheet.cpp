// The contact sheet: a throwaway headless engine with one scene of labelled cells.
#include "app/contact_sheet.h"

#include <algorithm>

#include "platform/engine/core/engine.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text_label.h"
#include "platform/sdl/png_encoder.h"
#include "platform/sdl/sdl_renderer.h"

namespace app {

namespace {
// Lays the sprites out in a grid, renders a single frame in memory and saves its pixels as a PNG.
// The atlas sprites come first, then the loose ones, and their number sets the height of the
// screen. The order matters: the engine needs its renderer before the scene is built, and the
// pixels can be read only after Frame has drawn them.
constexpr int kColumns = 8;
constexpr float kCellWidth = 240.0f;
constexpr float kCellHeight = 280.0f;
constexpr float kPicture = 200.0f;

struct Entry {
  engine::SpriteRef sprite;
  bool ant;
};
}  // namespace

std::optional<std::string> WriteContactSheet(const SceneAssets& assets,
                                             const std::filesystem::path& file) {
  std::vector<Entry> entries;
  for (const std::string& name : assets.antAtlas->Names()) {
    entries.push_back({assets.antAtlas->Get(name), true});
  }
  for (const engine::SpriteRef& sprite : assets.looseSprites)
    entries.push_back({sprite, false});
  // Rounds up: 17 entries make (17 + 7) / 8 = 3 rows. With no entries, one empty row keeps the
  // height above zero.
  const int rows = std::max(1, static_cast<int>((entries.size() + kColumns - 1) / kColumns));
  const int width = static_cast<int>(kColumns * kCellWidth);
  const int height = static_cast<int>(rows * kCellHeight);

  engine::EngineOptions options;
  options.fixedStep = 1.0 / 60.0;
  options.screenWidth = width;
  options.screenHeight = height;
  options.echoLog = true;
  engine::Engine engine(options);
  auto renderer = sdl::SdlRenderer::CreateHeadless(engine.screen(), 1.0f, engine.log());
  if (!renderer)
    return std::string("no in-memory renderer");
  // Taken before the move, because ownership passes to the engine and the pointer is empty
  // afterwards; ReadPixels below still needs the renderer.
  sdl::SdlRenderer& sdl = *renderer;
  engine.SetRenderer(std::move(renderer));

  engine::GameObject& canvas = engine.scene().CreateObject("Canvas");
  auto& c = canvas.AddComponent<engine::Canvas>();
  // The same size as the screen, so the cell measures count as pixels.
  c.referenceResolution = {static_cast<float>(width), static_cast<float>(height)};
  c.Fit(engine.screen());
  engine::GameObject& backdrop = canvas.AddChild("Backdrop");
  backdrop.transform().SetAnchors({0, 0}, {1, 1});
  backdrop.transform().SetSizeDelta({0, 0});
  backdrop.AddComponent<engine::Image>().color = engine::Color::FromBytes(236, 232, 222);

  for (std::size_t i = 0; i < entries.size(); ++i) {
    const float left = static_cast<float>(i % kColumns) * kCellWidth;
    const float top = static_cast<float>(i / kColumns) * kCellHeight;
    engine::GameObject& cell = canvas.AddChild(entries[i].sprite->name);
    cell.transform().SetAnchors({0, 1}, {0, 1});
    cell.transform().SetPivot({0, 1});
    cell.transform().SetSizeDelta({kCellWidth, kCellHeight});
    // Positions run upwards from the top left corner, hence the minus: entry 9 is in column 1, row
    // 1, at (240, -280).
    cell.transform().SetAnchoredPosition({left, -top});

    engine::GameObject& picture = cell.AddChild("Picture");
    const engine::Vec2 native = entries[i].sprite->nativeSize;
    // Shrinks but never enlarges: 400x100 gets 0.5 and becomes 200x50, while 80x80 stays as it is.
    // The 1.0f in the max avoids dividing by zero for a sprite without a size.
    const float fit = std::min(1.0f, kPicture / std::max({native.x, native.y, 1.0f}));
    picture.transform().SetAnchors({0.5f, 1}, {0.5f, 1});
    picture.transform().SetPivot({0.5f, 0.5f});
    // The centre lies 110 below the cell's top, so the tallest picture spans 10 to 210 and clears
    // the caption, which starts at 214 (280 - 6 - 60).
    picture.transform().SetAnchoredPosition({0, -kPicture / 2 - 10});
    picture.transform().SetSizeDelta(native * fit);
    picture.AddComponent<engine::Image>().sprite = entries[i].sprite;

    engine::GameObject& caption = cell.AddChild("Name");
    caption.transform().SetAnchors({0, 0}, {1, 0});
    caption.transform().SetPivot({0.5f, 0});
    caption.transform().SetSizeDelta({0, 60});
    caption.transform().SetAnchoredPosition({0, 6});
    auto& label = caption.AddComponent<engine::TextLabel>();
    label.text = entries[i].sprite->name + (entries[i].ant ? "" : "  (loose)");
    label.fontSize = 22;
    label.color = entries[i].ant ? engine::Color::FromBytes(40, 40, 40)
                                 : engine::Color::FromBytes(30, 80, 160);
  }
  engine.Start();
  engine.Frame();
  engine::TextureRef picture = sdl.ReadPixels(0, 0, width, height);
  // Hands on the writer's own result: a reason on failure, none on success.
  return engine::WritePngFile(sdl::PngEncoder(), *picture, file);
}

}  // namespace app
