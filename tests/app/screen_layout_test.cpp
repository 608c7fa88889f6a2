// The screens as a player sees them, drawn with the shipped art by the software renderer:
// every button on screen at every logical screen shape, the result screen laid out for its
// art, a countdown that stands out on every game background and the leaderboard's close
// button on screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/asset_library.h"
#include "game/menus/game_over_panel.h"
#include "game/scene/game_scene.h"
#include "game/scene/result_panel.h"
#include "game/shell/panel_controller.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/fade_group.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text_label.h"
#include "platform/sdk/ads/ad_card.h"
#include "platform/sdk/games/leaderboard_overlay.h"
#include "platform/sdl/sdl_context.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/testing/harness.h"
#include "tests/support/source_tree.h"
#include "tests/support/suite_assets.h"

namespace {

const std::filesystem::path kAssets = testsupport::ShippedAssets();

// Pixels per canvas unit of the pictures these checks read.
constexpr float kPixelScale = 0.25f;

struct Rect {
  float x0, y0, x1, y1;
  bool Inside(const Rect& o, float slack = 0.5f) const {
    return x0 >= o.x0 - slack && y0 >= o.y0 - slack && x1 <= o.x1 + slack && y1 <= o.y1 + slack;
  }
  bool Overlaps(const Rect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// An object's rect in screen pixels (y up), ignoring turns.
Rect ScreenRect(const engine::GameObject& o) {
  const engine::Transform& t = o.transform();
  const engine::Vec2 size = t.size();
  const engine::Vec2 pivot = t.pivot();
  const engine::Vec3 a = t.localToWorld().Apply({-pivot.x * size.x, -pivot.y * size.y, 0});
  const engine::Vec3 b =
      t.localToWorld().Apply({(1 - pivot.x) * size.x, (1 - pivot.y) * size.y, 0});
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

double Luminance(const std::uint8_t* p) {
  const auto channel = [](std::uint8_t v) {
    const double c = v / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(p[0]) + 0.7152 * channel(p[1]) + 0.0722 * channel(p[2]);
}

double Contrast(double a, double b) {
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

class ScreenLayoutTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    suite_ = std::make_unique<testsupport::SuiteAssets>(kAssets, kPixelScale);
  }
  static void TearDownTestSuite() { suite_.reset(); }

  // The game on a logical screen of `width` x `height`, drawn by the software renderer unless
  // only the layout is checked.
  void Open(Korvel::PanelId panel, int width = 1080, int height = 1920, bool draw = true) {
    h.reset();
    context.reset();
    context = sdl::SdlContext::Start(false, nullptr);
    h = std::make_unique<engine::testing::Harness>(
        engine::testing::HarnessOptions{.screenWidth = width, .screenHeight = height});
    if (draw) {
      auto renderer = sdl::SdlRenderer::CreateHeadless(h->engine().screen(), kPixelScale, h->log());
      sdl = renderer.get();
      h->engine().SetRenderer(std::move(renderer));
    }
    BuildGameScene(h->scene(), suite_->loaded.scene, {.firstPanel = panel});
    h->Start();
    h->Step();
  }
  engine::GameObject& Find(const std::string& name) {
    engine::GameObject* o = h->scene().Find(name);
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }
  // The drawn frame, 24-bit RGB, top row first.
  engine::TextureRef Draw() {
    h->Step();
    const engine::Screen& screen = h->engine().screen();
    return sdl->ReadPixels(0, 0, screen.width(), screen.height());
  }

  static inline std::unique_ptr<testsupport::SuiteAssets> suite_;
  std::optional<sdl::SdlContext> context;  // outlives the harness and its renderer
  std::unique_ptr<engine::testing::Harness> h;
  sdl::SdlRenderer* sdl = nullptr;
};

struct Shape {
  int width;
  int height;
};
// 9 : 21, 9 : 20, 9 : 16, 3 : 4 and 16 : 9.
const std::vector<Shape> kShapes = {
    {1080, 2520}, {1080, 2400}, {1080, 1920}, {1536, 2048}, {1920, 1080}};

TEST_F(ScreenLayoutTest, EveryButtonOfEveryScreenIsOnScreenAtEveryShape) {
  using Korvel::PanelId;
  for (const Shape& shape : kShapes) {
    for (PanelId panel : {PanelId::HomePanel, PanelId::SettingPanel, PanelId::ModesPanel,
                          PanelId::SelectionPanel, PanelId::TimeModePanel, PanelId::SurvivalMode,
                          PanelId::KidMode, PanelId::GameOverPanel}) {
      Open(panel, shape.width, shape.height, false);
      h->StepSeconds(2.0);  // past every panel's entrance
      const Rect screen{0, 0, static_cast<float>(shape.width), static_cast<float>(shape.height)};
      int buttons = 0;
      h->scene().Walk([&](engine::GameObject& o) {
        if (!o.activeInHierarchy())
          return false;
        if (o.GetComponent<engine::Button>() != nullptr && o.name() != "PausePanel" &&
            o.name() != "Background") {
          ++buttons;
          const Rect r = ScreenRect(o);
          EXPECT_TRUE(r.Inside(screen))
              << o.name() << " on " << static_cast<int>(panel) << " at " << shape.width << "x"
              << shape.height << ": " << r.x0 << "," << r.y0 << " - " << r.x1 << "," << r.y1;
        }
        return true;
      });
      EXPECT_GT(buttons, 0) << static_cast<int>(panel);
    }
  }
}

TEST_F(ScreenLayoutTest, ResultButtonsKeepTheirArtsShapeInsideTheFrame) {
  for (const Shape& shape : kShapes) {
    Open(Korvel::PanelId::GameOverPanel, shape.width, shape.height);
    const Rect frame = ScreenRect(Find("Frame"));
    EXPECT_TRUE(
        frame.Inside({0, 0, static_cast<float>(shape.width), static_cast<float>(shape.height)}));
    for (const char* name :
         {"ButtonPlayAgain", "ButtonMainMenu", "ButtonShare", "ButtonLeaderBoard"}) {
      engine::GameObject& button = Find(name);
      const engine::Image* image = button.GetComponent<engine::Image>();
      ASSERT_TRUE(image != nullptr && image->sprite) << name;
      const engine::Vec2 art = image->sprite->nativeSize;
      const Rect r = ScreenRect(button);
      EXPECT_NEAR(((r.x1 - r.x0) / (r.y1 - r.y0)) / (art.x / art.y), 1.0, 0.02) << name;
      EXPECT_TRUE(r.Inside(frame)) << name << " at " << shape.width << "x" << shape.height;
    }
  }
}

// The score's letters, found as the pixels that change when its text is drawn, stay inside
// the frame's cream card and clear of the stars beside it, however long the score.
TEST_F(ScreenLayoutTest, TheScoreFitsBetweenTheStarsForAnyScore) {
  Open(Korvel::PanelId::GameOverPanel);
  engine::TextLabel& score = *Find("Score").GetComponent<engine::TextLabel>();
  // The frame art's cream card and its stars, in screen pixels (frame centred on 540, 960).
  const Rect card{540 - 440, 960 - 694, 540 + 440, 960 + 708};
  const std::vector<Rect> stars = {{540 - 410, 960 + 405, 540 - 310, 960 + 495},
                                   {540 + 310, 960 + 405, 540 + 410, 960 + 495},
                                   {540 - 330, 960 + 345, 540 - 275, 960 + 395},
                                   {540 + 275, 960 + 345, 540 + 330, 960 + 395}};
  for (int value : {0, 26400, 9999999}) {
    score.text.clear();
    const engine::TextureRef blank = Draw();
    score.text = "SCORE " + GameOverPanel::ScoreText(static_cast<float>(value));
    const engine::TextureRef drawn = Draw();
    const int w = drawn->width(), ht = drawn->height();
    Rect ink{1e9f, 1e9f, -1e9f, -1e9f};
    for (int y = 0; y < ht; ++y) {
      for (int x = 0; x < w; ++x) {
        const std::size_t i = (static_cast<std::size_t>(y) * w + x) * 3;
        int diff = 0;
        for (int c = 0; c < 3; ++c)
          diff = std::max(diff, std::abs(drawn->pixels()[i + c] - blank->pixels()[i + c]));
        if (diff > 40) {
          const float sx = static_cast<float>(x), sy = static_cast<float>(ht - 1 - y);
          ink = {std::min(ink.x0, sx), std::min(ink.y0, sy), std::max(ink.x1, sx + 1),
                 std::max(ink.y1, sy + 1)};
        }
      }
    }
    ASSERT_LT(ink.x0, ink.x1) << value << ": the score was not drawn";
    EXPECT_TRUE(ink.Inside(card)) << value;
    for (const Rect& star : stars)
      EXPECT_FALSE(ink.Overlaps(star)) << value << ": " << ink.x0 << " - " << ink.x1;
    EXPECT_GT(ink.x1 - ink.x0, 200) << value << ": still big enough to read";
  }
}

// The numeral is a red fill in a white ring: the fill differs at least 3 : 1 from the field
// behind it (the mean of the pixels under the label) and from its ring, on every game
// background.
TEST_F(ScreenLayoutTest, TheCountdownStandsOutOnEveryGameBackground) {
  Open(Korvel::PanelId::TimeModePanel);
  h->StepSeconds(1.5);  // past the fade from black
  engine::TextLabel& label = *Find("StartTimeCounter").GetComponent<engine::TextLabel>();
  engine::FadeGroup& fade = *Find("StartTimeCounter").GetComponent<engine::FadeGroup>();
  std::vector<engine::Image*> backgrounds = {Find("Background1").GetComponent<engine::Image>(),
                                             Find("Background2").GetComponent<engine::Image>()};
  for (const char* prefix : {"time-bg-", "survivals-bg-", "kids-bg-"}) {
    for (int n = 1; n <= 3; ++n) {
      const std::string name = prefix + std::to_string(n);
      const engine::SpriteRef art = suite_->loaded.scene.Loose(name);
      ASSERT_TRUE(art) << name;
      for (engine::Image* image : backgrounds)
        image->sprite = art;
      for (const char* text : {"3", "Tap!"}) {
        h->tweens().Kill(fade);
        fade.alpha = 1.0f;
        label.text.clear();
        const engine::TextureRef field = Draw();
        label.text = text;
        const engine::TextureRef drawn = Draw();
        double fill = 0, ring = 0, behind = 0;
        int fills = 0, rings = 0;
        for (std::size_t i = 0; i < drawn->pixels().size(); i += 3) {
          const std::uint8_t* p = drawn->pixels().data() + i;
          const std::uint8_t* q = field->pixels().data() + i;
          if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) < 60)
            continue;
          behind += Luminance(q);
          // The fill is the red the label drew, the ring its white.
          if (p[0] > 150 && p[1] < 80 && p[2] < 90) {
            fill += Luminance(p);
            ++fills;
          } else if (p[0] > 235 && p[1] > 235 && p[2] > 235) {
            ring += Luminance(p);
            ++rings;
          }
        }
        ASSERT_GT(fills, 100) << name << " " << text;
        ASSERT_GT(rings, 100) << name << " " << text;
        fill /= fills;
        ring /= rings;
        behind /= fills + rings;
        EXPECT_GE(Contrast(fill, ring), 3.0) << name << " " << text;
        EXPECT_GE(Contrast(fill, behind), 3.0) << name << " " << text;
      }
    }
  }
}

// A long name is cut short inside the card and the close button stays on screen.
TEST_F(ScreenLayoutTest, TheLeaderboardsCloseButtonAndLongNamesStayOnScreen) {
  for (const Shape& shape : kShapes) {
    Open(Korvel::PanelId::HomePanel, shape.width, shape.height);
    games::OverlayContent content{.board = "b", .title = "Time Mode"};
    content.lines.push_back(
        {.text = "1.  " + std::string(32, 'W'), .value = "9999999", .marked = true});
    games::LeaderboardOverlay::Open(content, {});
    h->Step();
    const Rect screen{0, 0, static_cast<float>(shape.width), static_cast<float>(shape.height)};
    EXPECT_TRUE(ScreenRect(Find("CloseButton")).Inside(screen));
    const Rect card = ScreenRect(Find("Card"));
    EXPECT_TRUE(card.Inside(screen));
    engine::GameObject& line = Find("Line1");
    EXPECT_TRUE(ScreenRect(line).Inside(card));
    EXPECT_TRUE(ScreenRect(*line.FindChild("Text")).Inside(card));
    EXPECT_FALSE(
        ScreenRect(*line.FindChild("Text")).Overlaps(ScreenRect(*line.FindChild("Value"))));
  }
}

// The house card with its shipped art: its words over the art, its big button and close
// button on screen at every shape.
TEST_F(ScreenLayoutTest, TheHouseCardsButtonsAreOnScreenAtEveryShape) {
  for (const Shape& shape : kShapes) {
    Open(Korvel::PanelId::HomePanel, shape.width, shape.height);
    ads::NetworkSettings settings;
    settings.cardSprite = suite_->loaded.scene.Loose("house-ad-card");
    settings.closeSprite = suite_->loaded.scene.Loose("btn-ad-close");
    ASSERT_TRUE(settings.cardSprite && settings.closeSprite);
    ads::BuildFullScreenCard(settings, {});
    h->Step();
    const Rect screen{0, 0, static_cast<float>(shape.width), static_cast<float>(shape.height)};
    const Rect card = ScreenRect(Find("card"));
    EXPECT_TRUE(card.Inside(screen));
    for (const char* name : {ads::kCardButtonName, ads::kCloseButtonName, "heading", "tagline"})
      EXPECT_TRUE(ScreenRect(Find(name)).Inside(card)) << name;
  }
}

}  // namespace
