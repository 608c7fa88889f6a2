// Window events become the engine's input: letterbox mapping, touches, keys, text, closing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "platform/engine/ui/screen.h"
#include "platform/sdl/sdl_context.h"
#include "platform/sdl/sdl_window.h"

namespace {

// `x` and `y` are window coordinates from the top left with y down; `expected` is on the 1080 x
// 1920 screen from the bottom left with y up. It is not looked at when `inside` is false.
struct MapCase {
  const char* name;
  float x, y;
  int window_w, window_h;
  bool inside;
  engine::Vec2 expected;
};

class WindowToScreenTest : public ::testing::TestWithParam<MapCase> {};

// In the 1000 x 960 window the screen is drawn at half size, 540 x 960, leaving bars of (1000 -
// 540) / 2 = 230 at the sides, so x 230 maps to 0 and x 50 hits a bar. In the 540 x 1200 window
// the bars are 120 high, so y 120 is the screen's top, 1920.
TEST_P(WindowToScreenTest, MapsIntoTheLetterboxedScreen) {
  const MapCase& c = GetParam();
  engine::Vec2 out;
  ASSERT_EQ(sdl::WindowToScreen(c.x, c.y, c.window_w, c.window_h, 1080, 1920, &out), c.inside);
  if (!c.inside)
    return;
  EXPECT_NEAR(out.x, c.expected.x, 0.01);
  EXPECT_NEAR(out.y, c.expected.y, 0.01);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowToScreenTest,
    ::testing::Values(MapCase{"TopLeftOfExactFit", 0, 0, 540, 960, true, {0, 1920}},
                      MapCase{"CentreOfExactFit", 270, 480, 540, 960, true, {540, 960}},
                      MapCase{"WideWindowHasSideBars", 230, 480, 1000, 960, true, {0, 960}},
                      MapCase{"OnTheSideBar", 50, 480, 1000, 960, false, {}},
                      MapCase{"TallWindowHasTopAndBottomBars", 270, 20, 540, 1200, false, {}},
                      MapCase{"BelowTheTopBar", 270, 120, 540, 1200, true, {540, 1920}}),
    [](const auto& info) { return info.param.name; });

class SdlWindowTest : public ::testing::Test {
 protected:
  // The driver is chosen before SDL starts, and the window is made after it. The tests assert on
  // the window themselves, since a fatal gtest assertion cannot be used in a constructor.
  SdlWindowTest() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    context = sdl::SdlContext::Start(true, nullptr);
    window = sdl::SdlWindow::Create("test", {20, 30, 540, 960}, false, nullptr);
  }
  // SDL copies the event into its queue, so the local one may go out of scope.
  void Push(SDL_Event e) { SDL_PushEvent(&e); }
  void PushButton(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    Push(e);
  }

  // Declared before the window so that it is destroyed after it; the window needs SDL running when
  // it closes.
  std::optional<sdl::SdlContext> context;
  std::unique_ptr<sdl::SdlWindow> window;
  engine::Input input;
  engine::Screen screen{1080, 1920};
};

TEST_F(SdlWindowTest, MouseAndTouchBecomePointersAndCopiesOfTouchesAreDropped) {
  ASSERT_TRUE(window);
  // Making a window can queue events of its own. They are gathered and thrown away so that the
  // exact count below covers only the events pushed here.
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  PushButton(SDL_MOUSEBUTTONDOWN, 270, 480);
  // SDL also reports a touch as a mouse press under this id. The finger event brings the same
  // touch, so letting this one through would press twice.
  PushButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID);
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.fingerId = 4;
  // Finger positions are fractions of the window, not pixels: 0.25 from the top is 480 of 1920
  // down, which is 1440 counted from the bottom.
  finger.tfinger.x = 0.5f;
  finger.tfinger.y = 0.25f;
  Push(finger);
  PushButton(SDL_MOUSEBUTTONUP, 270, 480);
  ASSERT_TRUE(window->PumpEvents(input, screen));
  const std::vector<engine::InputEvent> events = input.BeginFrame();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].type, engine::InputEvent::Type::kPointerDown);
  EXPECT_EQ(events[0].pointerId, 0);
  EXPECT_NEAR(events[0].position.x, 540, 1);
  EXPECT_NEAR(events[0].position.y, 960, 1);
  EXPECT_NE(events[1].pointerId, 0) << "a finger is a pointer of its own";
  EXPECT_NEAR(events[1].position.y, 1440, 1);
  EXPECT_EQ(events[2].type, engine::InputEvent::Type::kPointerUp);
}

TEST_F(SdlWindowTest, EscapeIsTheBackKeyAndClosingEndsTheLoop) {
  ASSERT_TRUE(window);
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_ESCAPE;
  Push(key);
  ASSERT_TRUE(window->PumpEvents(input, screen));
  // The key state is asked for only after BeginFrame, which takes over the events that PumpEvents
  // queued.
  input.BeginFrame();
  EXPECT_TRUE(input.backKeyDown());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  EXPECT_FALSE(window->PumpEvents(input, screen));
}

TEST_F(SdlWindowTest, FocusKeysReachTheGameAndShiftTurnsTabBack) {
  ASSERT_TRUE(window);
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  struct Case {
    SDL_Keycode sym;
    Uint16 mod;
    engine::Key key;
  };
  const Case cases[] = {
      {SDLK_TAB, KMOD_NONE, engine::Key::kTab},
      {SDLK_TAB, KMOD_LSHIFT, engine::Key::kBackTab},
      {SDLK_UP, KMOD_NONE, engine::Key::kUp},
      {SDLK_DOWN, KMOD_NONE, engine::Key::kDown},
      {SDLK_LEFT, KMOD_NONE, engine::Key::kLeft},
      {SDLK_RIGHT, KMOD_NONE, engine::Key::kRight},
      {SDLK_RETURN, KMOD_NONE, engine::Key::kEnter},
      {SDLK_KP_ENTER, KMOD_NONE, engine::Key::kEnter},
      {SDLK_SPACE, KMOD_NONE, engine::Key::kSpace},
  };
  // All keys are queued before a single pump, and their order is kept, so event i can be compared
  // with case i.
  for (const Case& c : cases) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = c.sym;
    key.key.keysym.mod = c.mod;
    Push(key);
  }
  ASSERT_TRUE(window->PumpEvents(input, screen));
  const std::vector<engine::InputEvent> events = input.BeginFrame();
  ASSERT_EQ(events.size(), std::size(cases));
  for (std::size_t i = 0; i < events.size(); ++i)
    EXPECT_EQ(events[i].key, cases[i].key) << "key " << i;
  EXPECT_FALSE(window->fullscreen());
}

TEST_F(SdlWindowTest, AltEnterTogglesFullScreenLikeF11AndPlainEnterDoesNot) {
  ASSERT_TRUE(window);
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  // Pumps after every press, so that `fullscreen` can be checked between two of them. The lambda
  // returns nothing because ASSERT_TRUE needs a void function; a failure leaves only the lambda.
  const auto press = [&](SDL_Keycode sym, Uint16 mod) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = sym;
    key.key.keysym.mod = mod;
    Push(key);
    ASSERT_TRUE(window->PumpEvents(input, screen));
  };
  press(SDLK_RETURN, KMOD_NONE);
  EXPECT_FALSE(window->fullscreen());
  press(SDLK_RETURN, KMOD_LALT);
  EXPECT_TRUE(window->fullscreen());
  // Plain Enter presses the focused button; Alt+Enter is full screen only.
  const std::vector<engine::InputEvent> events = input.BeginFrame();
  // BeginFrame hands over both presses at once. The second comes as kF11 and not as kEnter, so
  // Alt+Enter cannot also press a button.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].key, engine::Key::kEnter);
  EXPECT_EQ(events[1].key, engine::Key::kF11);
  // Full screen keeps the windowed geometry for the next run and for leaving full screen.
  const SDL_Rect windowed = window->windowedRect();
  EXPECT_EQ(windowed.w, 540);
  EXPECT_EQ(windowed.h, 960);
  press(SDLK_F11, KMOD_NONE);
  EXPECT_FALSE(window->fullscreen());
}

// Typing reaches the engine only while an entry is open; then Backspace and Enter edit it, the
// letter keys are no keys, and Escape is still the back key.
TEST_F(SdlWindowTest, TextComesOnlyWhileAnEntryIsOpen) {
  ASSERT_TRUE(window);
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  const auto type = [&](const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The copy stops one byte short of the buffer, and the event starts zeroed, so the text stays
    // terminated.
    std::strncpy(e.text.text, text, sizeof e.text.text - 1);
    Push(e);
  };
  // A nonzero `repeat` marks a key-down that comes from holding the key.
  const auto key = [&](SDL_Keycode sym, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    Push(e);
  };
  type("no");
  key(SDLK_a);
  ASSERT_TRUE(window->PumpEvents(input, screen));
  EXPECT_FALSE(SDL_IsTextInputActive()) << "no input method while nothing is typed into";
  std::vector<engine::InputEvent> events = input.BeginFrame();
  ASSERT_EQ(events.size(), 1u) << "text without an entry is dropped";
  EXPECT_EQ(events[0].key, engine::Key::kA);

  // Opening the entry takes effect in the next PumpEvents, which turns SDL's text input on, so a
  // pump is needed before anything is typed.
  input.SetTextEntry(true);
  ASSERT_TRUE(window->PumpEvents(input, screen));
  EXPECT_TRUE(SDL_IsTextInputActive());
  key(SDLK_a);
  type("a\xc3\xa9");
  key(SDLK_BACKSPACE);
  key(SDLK_BACKSPACE, 1);
  key(SDLK_RETURN);
  key(SDLK_RETURN, 1);
  key(SDLK_ESCAPE);
  ASSERT_TRUE(window->PumpEvents(input, screen));
  events = input.BeginFrame();
  using Type = engine::InputEvent::Type;
  // Seven events go in and five come out: the letter's key-down is dropped because its text
  // arrives separately, and so is the repeated Enter.
  ASSERT_EQ(events.size(), 5u);
  EXPECT_EQ(events[0].type, Type::kText);
  EXPECT_EQ(events[0].text, "a\xc3\xa9");
  EXPECT_EQ(events[1].type, Type::kTextErase);
  EXPECT_EQ(events[2].type, Type::kTextErase) << "a held Backspace repeats";
  EXPECT_EQ(events[3].type, Type::kTextEnter) << "a held Enter does not";
  EXPECT_EQ(events[4].key, engine::Key::kBack);
  // The text, the two erases and the Enter count as typed; Escape does not.
  EXPECT_EQ(input.typed().size(), 4u);
  EXPECT_FALSE(input.GetKeyDown(engine::Key::kA));

  input.SetTextEntry(false);
  ASSERT_TRUE(window->PumpEvents(input, screen));
  EXPECT_FALSE(SDL_IsTextInputActive());
}

}  // namespace
