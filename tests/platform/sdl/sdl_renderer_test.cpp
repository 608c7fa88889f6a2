// The software renderer's pictures, read back from memory: colours, fade groups, fills,
// rotation, text and the letterbox. Colours are compared within a tolerance of 3 per channel
// (blending rounds), positions at pixel centres away from edges.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "platform/engine/media/raw_image.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/fade_group.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text_label.h"
#include "platform/sdl/sdl_context.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/testing/harness.h"

namespace {

using engine::testing::Harness;

// Half-transparent white over black works out at 127.5, so a drawn 127 and a drawn 128 must both
// pass.
constexpr int kTolerance = 3;

// Each channel is scaled from 0..1 to a byte by truncating, so 0.5 becomes 127. Alpha is stored
// beside unchanged colour, not multiplied into it. The step of 4 matches the four bytes of a
// kRgba32 pixel.
std::shared_ptr<engine::Texture> Solid(int w, int h, engine::Color c) {
  auto t = std::make_shared<engine::Texture>(w, h, engine::PixelFormat::kRgba32);
  for (std::size_t i = 0; i < t->pixels().size(); i += 4) {
    t->pixels()[i] = static_cast<std::uint8_t>(c.r * 255);
    t->pixels()[i + 1] = static_cast<std::uint8_t>(c.g * 255);
    t->pixels()[i + 2] = static_cast<std::uint8_t>(c.b * 255);
    t->pixels()[i + 3] = static_cast<std::uint8_t>(c.a * 255);
  }
  return t;
}

// One canvas unit per screen pixel.
void FitCanvas(engine::GameObject& canvas, Harness& h) {
  auto& c = *canvas.GetComponent<engine::Canvas>();
  // With the reference equal to the screen, positions and sizes given to objects can be compared
  // directly with pixel coordinates. It is set before Fit, which works the canvas out for this
  // screen.
  c.referenceResolution = {static_cast<float>(h.engine().screen().width()),
                           static_cast<float>(h.engine().screen().height())};
  c.Fit(h.engine().screen());
}

// A 200 x 200 logical screen drawn at full scale, with a canvas.
class SdlRendererTest : public ::testing::Test {
 protected:
  SdlRendererTest() : h({.screenWidth = 200, .screenHeight = 200}) {
    // SDL picks its video driver from this variable when video starts, so it has to be set before
    // the context. The final 1 replaces a value already in the environment.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    context = sdl::SdlContext::Start(false, nullptr);
    canvas = &h.CreateCanvas();
    FitCanvas(*canvas, h);
    auto renderer = sdl::SdlRenderer::CreateHeadless(h.engine().screen(), 1.0f, h.log());
    // The raw pointer is taken before the move, because the local owner is empty afterwards. It
    // stays usable only as long as the engine holds this renderer.
    sdl = renderer.get();
    h.engine().SetRenderer(std::move(renderer));
    h.Start();
  }
  // Both anchors sit on the parent's bottom left corner, so `at` is the rect's centre measured
  // from there and the size delta is its full size: {100, 100} with {80, 80} covers 60..140 both
  // ways. A null parent means the canvas. The returned reference lets a test change the image
  // between frames.
  engine::Image& Square(const std::string& name, engine::Vec2 at, engine::Vec2 size,
                        engine::Color color, engine::GameObject* parent = nullptr) {
    engine::GameObject& o = (parent ? *parent : *canvas).AddChild(name);
    o.transform().SetSizeDelta(size);
    o.transform().SetAnchors({0, 0}, {0, 0});
    o.transform().SetAnchoredPosition(at);
    auto& image = o.AddComponent<engine::Image>();
    image.color = color;
    return image;
  }
  // The drawn colour at a logical pixel (origin bottom left).
  std::array<int, 3> At(int x, int y) {
    // A frame is stepped before the read, so changes made since the last read show. This also
    // means every call moves the engine on by a frame, which matters to tests that count frames.
    h.Step();
    engine::TextureRef t = sdl->ReadPixels(x, y, 1, 1);
    return {t->pixels()[0], t->pixels()[1], t->pixels()[2]};
  }
  static void ExpectColor(std::array<int, 3> actual, std::array<int, 3> expected) {
    for (int i = 0; i < 3; ++i)
      EXPECT_NEAR(actual[i], expected[i], kTolerance) << "channel " << i;
  }

  // Members are destroyed in reverse order, so the harness, with the engine and its renderer, goes
  // before the SDL context. Declaring the context after the harness would shut SDL down under a
  // live renderer.
  std::optional<sdl::SdlContext> context;
  Harness h;
  engine::GameObject* canvas;
  sdl::SdlRenderer* sdl;
};

TEST_F(SdlRendererTest, SpriteAndPlainColourRects) {
  engine::Image& image = Square("sprite", {100, 100}, {80, 80}, {1, 1, 1, 1});
  // The 8 x 8 texture is stretched over the 80 x 80 rect, and the image's white colour leaves its
  // red unchanged.
  image.sprite =
      std::make_shared<engine::Sprite>(engine::Sprite{"red", {80, 80}, Solid(8, 8, {1, 0, 0, 1})});
  Square("plain", {20, 20}, {20, 20}, {0, 0, 1, 1});
  ExpectColor(At(100, 100), {255, 0, 0});
  ExpectColor(At(20, 20), {0, 0, 255});
  // This point is below the sprite, which starts at y 60, and right of the plain square, which
  // ends at x 30, so only the cleared background can show.
  ExpectColor(At(100, 20), {0, 0, 0});
  ExpectColor(At(145, 100), {0, 0, 0});  // outside the 80-wide rect
}

TEST_F(SdlRendererTest, FadeGroupAlphaMultipliesDownTheTree) {
  engine::GameObject& group = canvas->AddChild("group");
  // Full-stretch anchors with a zero size delta make the group as large as the canvas, so the
  // children's positions still count from the screen's bottom left corner.
  group.transform().SetAnchors({0, 0}, {1, 1});
  group.transform().SetSizeDelta({0, 0});
  group.AddComponent<engine::FadeGroup>().alpha = 0.5f;
  Square("white", {100, 100}, {60, 60}, {1, 1, 1, 1}, &group);
  Square("half", {30, 30}, {20, 20}, {1, 1, 1, 0.5f}, &group);
  ExpectColor(At(100, 100), {128, 128, 128});
  // The group's 0.5 times the image's own 0.5 is 0.25, and 0.25 of 255 is about 64. The square
  // above has only the group's factor and comes out at 128.
  ExpectColor(At(30, 30), {64, 64, 64});
}

TEST_F(SdlRendererTest, VerticalFillDrawsTheBottomPart) {
  engine::Image& bar = Square("bar", {100, 100}, {40, 100}, {0, 1, 0, 1});
  bar.sprite = std::make_shared<engine::Sprite>(
      engine::Sprite{"green", {40, 100}, Solid(4, 10, {0, 1, 0, 1})});
  bar.type = engine::ImageType::kFilled;
  // The bar covers y 50..150, so half of it ends at y 100. The read at 60 falls in the drawn half
  // and the one at 140 in the part left out.
  bar.fillAmount = 0.5f;
  ExpectColor(At(100, 60), {0, 255, 0});
  ExpectColor(At(100, 140), {0, 0, 0});
}

TEST_F(SdlRendererTest, RotatedRectTurnsAboutItsPivot) {
  engine::Image& bar = Square("bar", {100, 100}, {120, 20}, {1, 1, 0, 1});
  // Lying flat the bar covers x 40..160 and y 90..110. A quarter turn about its centre swaps
  // these, so (100, 150) becomes covered and (150, 100) becomes bare.
  bar.transform().SetLocalEulerAngles({0, 0, 90});
  ExpectColor(At(100, 150), {255, 255, 0});
  ExpectColor(At(150, 100), {0, 0, 0});
}

TEST_F(SdlRendererTest, TurnAboutTheVerticalAxisNarrowsTheRect) {
  engine::Image& card = Square("card", {100, 100}, {100, 100}, {1, 1, 1, 1});
  // The card covers x 50..150 when flat and 75..125 when turned, so x 130 tells the two apart.
  card.transform().SetLocalEulerAngles({0, 60, 0});
  ExpectColor(At(100, 100), {255, 255, 255});
  ExpectColor(At(130, 100), {0, 0, 0});  // cos 60 halves the width to 50
}

TEST_F(SdlRendererTest, RawImageWithoutTextureDrawsNothing) {
  engine::GameObject& o = canvas->AddChild("raw");
  o.transform().SetSizeDelta({200, 200});
  o.AddComponent<engine::RawImage>();
  ExpectColor(At(100, 100), {0, 0, 0});
  // The texture arrives after a frame has been drawn without one, so this also checks that the
  // component picks it up later.
  o.GetComponent<engine::RawImage>()->texture = Solid(2, 2, {0, 1, 1, 1});
  ExpectColor(At(100, 100), {0, 255, 255});
}

TEST_F(SdlRendererTest, LabelPutsPixelsInsideItsRect) {
  engine::GameObject& o = canvas->AddChild("label");
  o.transform().SetSizeDelta({200, 100});
  auto& label = o.AddComponent<engine::TextLabel>();
  label.text = "HHHH";
  label.fontSize = 60;
  h.Step();
  engine::TextureRef band = sdl->ReadPixels(0, 50, 200, 100);
  int lit = 0;
  // The step of 3 visits just the red byte of each pixel, so a pixel counts once. The threshold
  // leaves out dim edge pixels.
  for (std::size_t i = 0; i < band->pixels().size(); i += 3)
    lit += band->pixels()[i] > 128;
  EXPECT_GT(lit, 500);
  // The label's rect ends at y 150, so rows 160 and up must stay black in every channel.
  engine::TextureRef above = sdl->ReadPixels(0, 160, 200, 40);
  for (std::uint8_t v : above->pixels())
    ASSERT_EQ(v, 0);
}

// A line too wide for its 120 x 60 rect (at x 40..160) runs over only when told to; shrunk
// it keeps to the rect at a smaller size, cut with an ellipsis it keeps its size.
TEST_F(SdlRendererTest, ALabelTooWideShrinksOrEndsInAnEllipsisInsideItsRect) {
  engine::GameObject& o = canvas->AddChild("label");
  o.transform().SetAnchors({0, 0}, {0, 0});
  o.transform().SetSizeDelta({120, 60});
  o.transform().SetAnchoredPosition({100, 100});
  auto& label = o.AddComponent<engine::TextLabel>();
  label.text = "WWWWWWWWWWWW";
  label.fontSize = 40;
  // The starting values are an empty box, with left beyond right, so the first lit pixel sets all
  // four sides. If nothing is lit, the width and height are -201, and the size checks below fail
  // instead of passing on a blank picture.
  struct Ink {
    int left = 200, right = -1, bottom = 200, top = -1;
  };
  // Steps a frame, then finds the smallest box around the bright pixels. Rows are counted in the
  // order of the picture's bytes, which does not matter here because only the height of the box is
  // used.
  const auto ink = [&] {
    h.Step();
    engine::TextureRef picture = sdl->ReadPixels(0, 0, 200, 200);
    Ink found;
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 200; ++x) {
        if (picture->pixels()[(static_cast<std::size_t>(y) * 200 + x) * 3] > 128) {
          found = {std::min(found.left, x), std::max(found.right, x), std::min(found.bottom, y),
                   std::max(found.top, y)};
        }
      }
    }
    return found;
  };
  const Ink over = ink();
  EXPECT_LT(over.left, 40);
  EXPECT_GT(over.right, 160);
  label.overflow = engine::TextOverflow::kShrink;
  label.minFontSize = 1;  // this rect needs smaller letters than a child could read
  const Ink shrunk = ink();
  EXPECT_GE(shrunk.left, 40);
  EXPECT_LE(shrunk.right, 160);
  // Staying inside the rect alone would also be true of tiny letters, so the shrunk line must fill
  // more than 100 of the 120 units.
  EXPECT_GT(shrunk.right - shrunk.left, 100) << "as wide as the rect allows";
  label.overflow = engine::TextOverflow::kEllipsis;
  const Ink cut = ink();
  EXPECT_GE(cut.left, 40);
  EXPECT_LE(cut.right, 160);
  EXPECT_GT(cut.top - cut.bottom, shrunk.top - shrunk.bottom) << "the letters keep their size";
}

// Words that do not fit one line break at spaces and keep their size while the lines fit the
// rect; shrinking never goes under the readable floor, even when that overflows.
TEST_F(SdlRendererTest, WrappedWordsBreakAtSpacesAndShrinkingStopsAtTheFloor) {
  engine::GameObject& o = canvas->AddChild("label");
  o.transform().SetSizeDelta({180, 150});
  auto& label = o.AddComponent<engine::TextLabel>();
  label.text = "HOP HOP HOP";
  label.fontSize = 40;
  label.minFontSize = 20;
  // Steps a frame and returns what the renderer recorded for the single label. The lambda returns
  // by value, so `wrapped` and `floored` stay valid when later frames record new texts.
  const auto last = [&] {
    h.Step();
    EXPECT_EQ(sdl->drawnTexts().size(), 1u);
    return sdl->drawnTexts().back();
  };
  label.overflow = engine::TextOverflow::kWrap;
  const auto wrapped = last();
  EXPECT_NE(wrapped.text.find('\n'), std::string::npos) << wrapped.text;
  EXPECT_FLOAT_EQ(wrapped.fontSize, 40.0f);
  // The half unit of slack on each side allows for rounding in the measured text.
  EXPECT_GE(wrapped.left, wrapped.rectLeft - 0.5f);
  EXPECT_LE(wrapped.right, wrapped.rectRight + 0.5f);
  EXPECT_GE(wrapped.bottom, wrapped.rectBottom - 0.5f);
  EXPECT_LE(wrapped.top, wrapped.rectTop + 0.5f);

  // A single word has no space to break at, so only a smaller size could make it fit, and the
  // floor of 20 stops that too early.
  label.text = "HIPPOPOTAMUSES";
  label.overflow = engine::TextOverflow::kShrink;
  const auto floored = last();
  EXPECT_FLOAT_EQ(floored.fontSize, 20.0f) << "no smaller than the floor";
  EXPECT_GT(floored.right - floored.left, 180.0f) << "so this one runs over";
  // Same word and same rect with the floor lowered: it now fits, which shows that the floor alone
  // caused the overflow.
  label.minFontSize = 1;
  const auto shrunk = last();
  EXPECT_LT(shrunk.fontSize, 20.0f);
  EXPECT_LE(shrunk.right - shrunk.left, 180.5f);
}

// An outline is a ring of its own colour around the letters, under them.
TEST_F(SdlRendererTest, ALabelsOutlineRingsItsLetters) {
  engine::GameObject& o = canvas->AddChild("label");
  o.transform().SetSizeDelta({200, 200});
  auto& label = o.AddComponent<engine::TextLabel>();
  label.text = "I";
  label.fontSize = 120;
  label.color = {1, 0, 0, 1};
  label.outlineColor = {0, 0, 1, 1};
  label.outlineWidth = 8;
  h.Step();
  // One row through the middle of the screen crosses the stem of the letter, giving blue, red and
  // blue again from left to right.
  engine::TextureRef row = sdl->ReadPixels(0, 100, 200, 1);
  int red = 0, blue = 0, first_red = -1, first_blue = -1;
  for (int x = 0; x < 200; ++x) {
    const std::uint8_t* p = row->pixels().data() + x * 3;
    // Only nearly pure pixels count. Those blended where ring and letter meet belong to neither
    // colour.
    if (p[0] > 200 && p[2] < 50) {
      ++red;
      first_red = first_red < 0 ? x : first_red;
    }
    if (p[2] > 200 && p[0] < 50) {
      ++blue;
      first_blue = first_blue < 0 ? x : first_blue;
    }
  }
  EXPECT_GT(red, 5);
  EXPECT_GE(blue, 10) << "about 8 on each side";
  // Both positions stay -1 when a colour is missing, and -1 for blue would pass here, so the
  // counts above are needed as well.
  EXPECT_LT(first_blue, first_red) << "the ring lies outside the letter";
}

// A covering image keeps its sprite's shape: a 2 : 1 picture (green, red, red, blue columns)
// in a square rect shows only its red middle; stretched it shows all four.
TEST_F(SdlRendererTest, ACoveringImageCutsTheOverhangInsteadOfStretching) {
  auto texture = std::make_shared<engine::Texture>(4, 1, engine::PixelFormat::kRgba32);
  const std::uint8_t columns[4][4] = {
      {0, 255, 0, 255}, {255, 0, 0, 255}, {255, 0, 0, 255}, {0, 0, 255, 255}};
  for (int x = 0; x < 4; ++x)
    std::copy(columns[x], columns[x] + 4, texture->pixels().data() + x * 4);
  engine::Image& image = Square("cover", {100, 100}, {160, 160}, {1, 1, 1, 1});
  // The shape comes from the sprite's 200 x 100 size, not from the 4 x 1 texture. The rect covers
  // x 20..180. Stretched, each column is 40 wide and green takes 20..60, so x 30 is green.
  // Covering, the height of 160 asks for a width of 320, from -60 to 260 with columns 80 wide;
  // green ends at 20 and blue starts at 180, which leaves only red inside.
  image.sprite = std::make_shared<engine::Sprite>(engine::Sprite{"strip", {200, 100}, texture});
  ExpectColor(At(30, 100), {0, 255, 0});
  image.cover = true;
  ExpectColor(At(30, 100), {255, 0, 0});
  ExpectColor(At(170, 100), {255, 0, 0});
}

TEST(SdlRendererScaleTest, HalfScalePictureIsReadBackAtTheLogicalSize) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  auto context = sdl::SdlContext::Start(false, nullptr);
  Harness h({.screenWidth = 200, .screenHeight = 400});
  engine::GameObject& canvas = h.CreateCanvas();
  FitCanvas(canvas, h);
  auto renderer = sdl::SdlRenderer::CreateHeadless(h.engine().screen(), 0.5f, h.log());
  sdl::SdlRenderer* sdl = renderer.get();
  h.engine().SetRenderer(std::move(renderer));
  engine::GameObject& top = canvas.AddChild("top");
  // The anchors span the upper half, y 200..400, and the zero size delta adds nothing to it.
  top.transform().SetAnchors({0, 0.5f}, {1, 1});
  top.transform().SetSizeDelta({0, 0});
  top.AddComponent<engine::Image>().color = {1, 0, 0, 1};
  h.Start();
  h.Step();
  EXPECT_EQ(sdl->outputSize().x, 100);
  EXPECT_FLOAT_EQ(sdl->pixelScale(), 0.5f);
  engine::TextureRef picture = sdl->ReadPixels(0, 0, 200, 400);
  ASSERT_EQ(picture->width(), 200);
  ASSERT_EQ(picture->height(), 400);
  // Three bytes per pixel and 200 pixels per row; the 300 added is pixel 100, the middle column,
  // at its red byte.
  const auto red_at_row = [&](int row) { return picture->pixels()[row * 200 * 3 + 300]; };
  EXPECT_EQ(red_at_row(10), 255) << "rows run from the top: the red half is first";
  EXPECT_EQ(red_at_row(390), 0);
}

}  // namespace

namespace {

// Art made on demand: drawn from the renderer's own copy after its pixels are let go, and an
// opaque picture drawn see-through still blends with what is under it.
TEST_F(SdlRendererTest, DeferredArtIsDrawnFromTheRenderersCopyAndOpaqueArtStillFades) {
  const auto deferred_sprite = [](engine::Color c) {
    auto sprite = std::make_shared<engine::Sprite>();
    const std::shared_ptr<const engine::Texture> solid = Solid(4, 4, c);
    // The callback holds the solid texture by shared pointer, so the pixels can be produced
    // whenever they are asked for, after this function has returned.
    sprite->texture =
        engine::Texture::Deferred(4, 4, engine::PixelFormat::kRgba32,
                                  [solid](std::vector<std::uint8_t>& px) { px = solid->pixels(); });
    return sprite;
  };
  // It is added first so that the later squares are drawn over it. The faded one then mixes half
  // red with half blue, giving 128, 0, 128.
  Square("under", {100, 100}, {200, 200}, {0, 0, 1, 1});
  engine::Image& faded = Square("faded", {50, 50}, {60, 60}, {1, 1, 1, 0.5f});
  engine::Image& solid = Square("solid", {150, 150}, {60, 60}, {1, 1, 1, 1});
  auto red = deferred_sprite({1, 0, 0, 1});
  auto green = deferred_sprite({0, 1, 0, 1});
  faded.sprite = red;
  solid.sprite = green;
  for (int frame = 0; frame < 2; ++frame) {
    SCOPED_TRACE(frame);
    ExpectColor(At(50, 50), {128, 0, 128});
    ExpectColor(At(150, 150), {0, 255, 0});
    EXPECT_FALSE(red->texture->filled()) << "the renderer keeps its own copy";
  }
}

TEST_F(SdlRendererTest, ATextureReplacedForANewSizeIsDrawnInItsPlace) {
  engine::Image& image = Square("art", {100, 100}, {80, 80}, {1, 1, 1, 1});
  const std::shared_ptr<const engine::Texture> loaded = Solid(4, 4, {1, 0, 0, 1});
  image.sprite =
      std::make_shared<engine::Sprite>(engine::Sprite{"art", {80, 80}, loaded, 0, 0, 4, 4});
  ExpectColor(At(100, 100), {255, 0, 0});
  // The sprite is not touched: it still points at the same texture object, and the replacement has
  // to show through that.
  loaded->ReplaceWith(Solid(16, 16, {0, 1, 0, 1}));
  ExpectColor(At(100, 100), {0, 255, 0});
  ExpectColor(At(139, 139), {0, 255, 0});  // the whole replacement fills the sprite's rect
  // A null replacement takes the earlier one away, and the 4 x 4 red pixels show again.
  loaded->ReplaceWith(nullptr);
  ExpectColor(At(100, 100), {255, 0, 0});
}

// A frame equal to the last one drawn is skipped; any change that shows is drawn (where it
// changed when that is a small part, else whole), and a read of the screen after skipped frames
// still gives the picture.
TEST_F(SdlRendererTest, OnlyFramesThatChangeAreDrawn) {
  engine::Image& square = Square("square", {100, 100}, {60, 60}, {1, 1, 1, 1});
  engine::Image& dot = Square("dot", {20, 180}, {10, 10}, {0, 1, 0, 1});
  auto texture = Solid(4, 4, {1, 0, 0, 1});
  square.sprite = std::make_shared<engine::Sprite>(engine::Sprite{"red", {4, 4}, texture});
  // Each step starts from the scene the previous one left, so the order of the rows matters.
  // `drawn` says whether the step's frame must be drawn, and `centre` is the colour expected at
  // (101, 100) afterwards. Invalidating is the one row that must draw although nothing in the
  // scene changed.
  const struct {
    const char* change;
    std::function<void()> apply;
    bool drawn;
    std::array<int, 3> centre;
  } steps[] = {
      {"first frame after the start", [] {}, true, {255, 0, 0}},
      {"nothing", [] {}, false, {255, 0, 0}},
      {"moved",
       [&] {
         square.transform().SetAnchoredPosition({101, 100});
       },
       true,
       {255, 0, 0}},
      {"tinted",
       [&] {
         // The red texture times a cyan tint leaves nothing in any channel, hence the expected
         // black.
         square.color = {0, 1, 1, 1};
       },
       true,
       {0, 0, 0}},
      {"texture changed in place",
       [&] {
         square.color = {1, 1, 1, 1};
         const auto blue = Solid(4, 4, {0, 0, 1, 1});
         // The texture object stays the same and only its bytes change, so Apply is what marks the
         // new content to be drawn.
         texture->pixels() = blue->pixels();
         texture->Apply();
       },
       true,
       {0, 0, 255}},
      {"nothing again", [] {}, false, {0, 0, 255}},
      {"invalidated", [&] { sdl->Invalidate(); }, true, {0, 0, 255}},
      {"moved away: only its old and new places are drawn again, the old one cleared",
       [&] {
         square.transform().SetAnchoredPosition({30, 30});
       },
       true,
       {0, 0, 0}},
      {"grown over most of the picture: drawn whole on the target",
       [&] {
         // The square now covers 5..195 both ways, which still leaves the corner read at (199,
         // 199) uncovered.
         square.transform().SetSizeDelta({190, 190});
         square.transform().SetAnchoredPosition({100, 100});
       },
       true,
       {0, 0, 255}},
      {"a small change next: the kept picture, behind, is drawn whole again",
       [&] {
         dot.transform().SetAnchoredPosition({22, 180});
       },
       true,
       {0, 0, 255}},
      {"and the one after only where it changed",
       [&] {
         dot.transform().SetAnchoredPosition({24, 180});
       },
       true,
       {0, 0, 255}},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.change);
    step.apply();
    // The counter is read just before the step, so the difference belongs to this one frame and
    // not to the extra step that At makes at the end of the loop.
    const long long drawn = sdl->framesDrawn();
    h.Step();
    EXPECT_EQ(sdl->framesDrawn() - drawn, step.drawn ? 1 : 0);
    // Reads directly instead of through At, which would step another frame before the picture is
    // checked.
    engine::TextureRef t = sdl->ReadPixels(101, 100, 1, 1);
    ExpectColor({t->pixels()[0], t->pixels()[1], t->pixels()[2]}, step.centre);
    ExpectColor(At(199, 199), {0, 0, 0});
  }
}

}  // namespace
