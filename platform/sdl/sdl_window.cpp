// Window creation and event translation.
#include "platform/sdl/sdl_window.h"

#include <algorithm>
#include <optional>

#include "platform/engine/ui/screen.h"

namespace sdl {

namespace {

// While a text entry is open the keyboard types: Backspace and Enter (held Backspace repeats)
// edit the entry, and no other key but the back key and full screen acts as a key. Returns
// whether the key was the entry's.
bool TextEntryKey(const SDL_KeyboardEvent& key, engine::Input& input) {
  // A false result lets PumpEvents go on to KeyOf. Letters return true without queuing anything,
  // because their characters arrive separately as SDL_TEXTINPUT events.
  switch (key.keysym.sym) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
    case SDLK_F11:
      return false;
    case SDLK_BACKSPACE:
      input.QueueTextErase();
      return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      // Alt+Enter is left to KeyOf, which makes it the full-screen key, so it works inside an
      // entry too.
      if ((key.keysym.mod & KMOD_ALT) != 0)
        return false;
      // A held Enter counts once, but its repeats still belong to the entry and must not reach the
      // game.
      if (key.repeat == 0)
        input.QueueTextEnter();
      return true;
    default:
      return true;
  }
}

// The game's key for a key pressed outside a text entry: Escape and the back key are back,
// Alt+Enter is full screen as F11 is, Shift+Tab goes back; other keys are not the game's.
std::optional<engine::Key> KeyOf(const SDL_Keysym& key) {
  switch (key.sym) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return engine::Key::kBack;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return (key.mod & KMOD_ALT) != 0 ? engine::Key::kF11 : engine::Key::kEnter;
    case SDLK_F11:
      return engine::Key::kF11;
    case SDLK_TAB:
      return (key.mod & KMOD_SHIFT) != 0 ? engine::Key::kBackTab : engine::Key::kTab;
    case SDLK_UP:
      return engine::Key::kUp;
    case SDLK_DOWN:
      return engine::Key::kDown;
    case SDLK_LEFT:
      return engine::Key::kLeft;
    case SDLK_RIGHT:
      return engine::Key::kRight;
    case SDLK_SPACE:
      return engine::Key::kSpace;
    case SDLK_a:
      return engine::Key::kA;
    case SDLK_s:
      return engine::Key::kS;
    case SDLK_d:
      return engine::Key::kD;
    default:
      return std::nullopt;
  }
}

}  // namespace

bool WindowToScreen(float x, float y, int window_w, int window_h, int screen_w, int screen_h,
                    engine::Vec2* out) {
  if (window_w <= 0 || window_h <= 0 || screen_w <= 0 || screen_h <= 0)
    return false;
  // The smaller ratio makes the whole screen fit, and the rest becomes bars. A 1080 x 1920 screen
  // in a 1080 x 960 window gets scale 0.5, `left` 270 and `top` 0, so window point (540, 240)
  // becomes (540, 480) from the top and (540, 1440) with y up.
  const float scale =
      std::min(static_cast<float>(window_w) / screen_w, static_cast<float>(window_h) / screen_h);
  const float left = (window_w - screen_w * scale) / 2.0f;
  const float top = (window_h - screen_h * scale) / 2.0f;
  const float lx = (x - left) / scale;
  const float ly = (y - top) / scale;
  // The screen's edges count as inside. On a bar `out` is left as it was.
  if (lx < 0 || ly < 0 || lx > screen_w || ly > screen_h)
    return false;
  *out = {lx, screen_h - ly};
  return true;
}

std::unique_ptr<SdlWindow> SdlWindow::Create(const std::string& title, SDL_Rect rect,
                                             bool fullscreen, std::string* error) {
  // Raised before the window is made, so the rect handed to the constructor is already the one
  // asked of SDL.
  rect.w = std::max(rect.w, kMinWidth);
  rect.h = std::max(rect.h, kMinHeight);
  const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN |
                       (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  WindowHandle window(SDL_CreateWindow(title.c_str(), rect.x, rect.y, rect.w, rect.h, flags));
  if (!window) {
    if (error != nullptr)
      *error = SDL_GetError();
    return nullptr;
  }
  SDL_SetWindowMinimumSize(window.get(), kMinWidth, kMinHeight);
  // The constructor is private, which std::make_unique could not call.
  auto out = std::unique_ptr<SdlWindow>(new SdlWindow(std::move(window), rect));
  // Where it really opened (a centred window learns its place here).
  out->TrackWindowedRect();
  return out;
}

std::vector<SDL_Rect> SdlWindow::UsableDisplayAreas() {
  std::vector<SDL_Rect> areas;
  const int displays = SDL_GetNumVideoDisplays();
  for (int i = 0; i < displays; ++i) {
    SDL_Rect area;
    if (SDL_GetDisplayUsableBounds(i, &area) == 0 && area.w > 0 && area.h > 0)
      areas.push_back(area);
  }
  return areas;
}

bool SdlWindow::fullscreen() const {
  // SDL_WINDOW_FULLSCREEN_DESKTOP includes the bit of SDL_WINDOW_FULLSCREEN, so this is true for
  // either kind of full screen.
  return (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SdlWindow::TrackWindowedRect() {
  const Uint32 flags = SDL_GetWindowFlags(window_.get());
  // A full-screen, minimised or maximised window's geometry is the desktop's, not the player's.
  if ((flags & (SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)) != 0)
    return;
  int top = 0, left = 0;
  int bottom = 0, right = 0;
  SDL_GetWindowBordersSize(window_.get(), &top, &left, &bottom, &right);
  SDL_GetWindowPosition(window_.get(), &windowed_.x, &windowed_.y);
  SDL_GetWindowSize(window_.get(), &windowed_.w, &windowed_.h);
  // SDL gives the corner of the window's own area, while Create takes the frame's. With a left
  // border of 5 and a top border of 30, an area at (105, 130) is stored as (100, 100).
  windowed_.x -= left;
  windowed_.y -= top;
}

RendererHandle SdlWindow::CreateRenderer(std::string* error) {
  // Presenting waits for the display where it can; the program's frame cap covers the rest.
  RendererHandle renderer(
      SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
  // Without the accelerated flag SDL may also choose its software renderer.
  if (!renderer)
    renderer.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_PRESENTVSYNC));
  if (!renderer && error != nullptr)
    *error = SDL_GetError();
  // Only borrowed, for ToScreen to ask the output size: the caller's handle must outlive the event
  // handling that uses it.
  renderer_ = renderer.get();
  return renderer;
}

void SdlWindow::Show() {
  SDL_ShowWindow(window_.get());
  // Set here without waiting for the SHOWN event, so away() and TakeExposed() answer correctly
  // before the next PumpEvents.
  hidden_ = false;
  exposed_ = true;
}

void SdlWindow::WaitForEvent(int timeout_ms) {
  // With a null event SDL leaves what arrived in the queue, where PumpEvents finds it.
  SDL_WaitEventTimeout(nullptr, timeout_ms);
}

void SdlWindow::SetIcon(const engine::Texture& icon) {
  if (icon.format() != engine::PixelFormat::kRgba32)
    return;
  // The surface borrows the texture's pixels instead of copying them, so it must not outlive
  // `icon`. SDL makes its own copy for the window. On a little-endian machine ABGR8888 means the
  // bytes lie in the order R, G, B, A.
  SurfaceHandle surface(SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<std::uint8_t*>(icon.pixels().data()), icon.width(), icon.height(), 32,
      icon.width() * 4, SDL_PIXELFORMAT_ABGR8888));
  if (surface)
    SDL_SetWindowIcon(window_.get(), surface.get());
}

void SdlWindow::ToggleFullscreen() {
  // Notes the place before going full screen, since afterwards the geometry is the desktop's. On
  // the way back the stored rect is left alone.
  if (!fullscreen())
    TrackWindowedRect();
  SDL_SetWindowFullscreen(window_.get(), fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool SdlWindow::ToScreen(float window_x, float window_y, const engine::Screen& screen,
                         engine::Vec2* out) const {
  int w = 0, h = 0;
  // The letterbox is worked out in output pixels once there is a renderer, and in window units
  // before that.
  if (renderer_ != nullptr) {
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_.get(), &ww, &wh);
    // On high-density screens the output has more pixels than the window has points.
    if (ww > 0 && wh > 0) {
      // In a window 500 points wide with an output of 1000 pixels, x 250 becomes 500.
      window_x *= static_cast<float>(w) / ww;
      window_y *= static_cast<float>(h) / wh;
    }
  } else {
    SDL_GetWindowSize(window_.get(), &w, &h);
  }
  return WindowToScreen(window_x, window_y, w, h, screen.width(), screen.height(), out);
}

bool SdlWindow::PumpEvents(engine::Input& input, const engine::Screen& screen) {
  // Closing only clears this flag; the loop still empties the queue, so events behind the close
  // reach `input` as well.
  bool open = true;
  SDL_Event e;
  int ww = 0, wh = 0;
  // Finger positions come as fractions of the window, so its size is needed to turn them into
  // window coordinates.
  SDL_GetWindowSize(window_.get(), &ww, &wh);
  engine::Vec2 p;
  // Text input (and with it the desktop's input method) is on only while an entry is open.
  if (input.textEntry() != (SDL_IsTextInputActive() == SDL_TRUE)) {
    if (input.textEntry())
      SDL_StartTextInput();
    else
      SDL_StopTextInput();
  }
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        open = false;
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_CLOSE:
            open = false;
            // Only the window's own close event sets this. A quit event alone leaves it false,
            // which is how closedByPlayer() tells the two apart.
            closed_by_player_ = true;
            break;
          case SDL_WINDOWEVENT_MOVED:
            TrackWindowedRect();
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            focused_ = true;
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            focused_ = false;
            break;
          case SDL_WINDOWEVENT_MINIMIZED:
            minimised_ = true;
            break;
          case SDL_WINDOWEVENT_HIDDEN:
            hidden_ = true;
            break;
          case SDL_WINDOWEVENT_SHOWN:
            hidden_ = false;
            exposed_ = true;
            break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_MAXIMIZED:
            // Maximising a minimised window brings it back into view, so it clears the flag just
            // as restoring does.
            minimised_ = false;
            exposed_ = true;
            break;
          case SDL_WINDOWEVENT_RESIZED:
            TrackWindowedRect();
            exposed_ = true;
            break;
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            exposed_ = true;
            break;
          default:
            break;
        }
        break;
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET:
        // The renderer's textures may have lost their contents, so the picture counts as lost
        // although the window did not change.
        exposed_ = true;
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        // Touches arrive as finger events; the mouse copies SDL makes of them are dropped.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
          break;
        // Presses and releases on the bars have no place on the logical screen and are not queued.
        if (!ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y), screen, &p)) {
          break;
        }
        if (e.type == SDL_MOUSEBUTTONDOWN) {
          input.QueuePointerDown(0, p);
        } else {
          input.QueuePointerUp(0, p);
        }
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERUP: {
        if (!ToScreen(e.tfinger.x * ww, e.tfinger.y * wh, screen, &p))
          break;
        // Finger ids can be large; pointer 0 stays the mouse's.
        const int id = 1 + static_cast<int>(e.tfinger.fingerId % 1000);
        if (e.type == SDL_FINGERDOWN) {
          input.QueuePointerDown(id, p);
        } else {
          input.QueuePointerUp(id, p);
        }
        break;
      }
      case SDL_TEXTINPUT:
        input.QueueText(e.text.text);
        break;
      case SDL_KEYDOWN:
        // The entry is asked before repeats are dropped, or a held Backspace would erase only one
        // character.
        if (input.textEntry() && TextEntryKey(e.key, input))
          break;
        if (e.key.repeat != 0)
          break;
        if (const std::optional<engine::Key> key = KeyOf(e.key.keysym)) {
          // Full screen is switched here, and the key is still queued for the game like the
          // others.
          if (*key == engine::Key::kF11)
            ToggleFullscreen();
          input.QueueKeyDown(*key);
        }
        break;
      default:
        break;
    }
  }
  return open;
}

}  // namespace sdl
