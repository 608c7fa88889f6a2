// The game window: resizable, with a minimum size, F11 or Alt+Enter for full screen, and the
// events of mouse, touch and keyboard turned into the engine's input in logical screen pixels.
// It opens hidden, so nothing shows before the first frame is drawn, and keeps track of whether
// it has the keyboard focus, whether it can be seen and whether its picture was lost.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/core/math.h"
#include "platform/engine/media/texture.h"
#include "platform/engine/ui/input.h"
#include "platform/sdl/sdl_handles.h"

namespace engine {
class Screen;
}

namespace sdl {

class SdlWindow {
 public:
  static constexpr int kMinWidth = 270;
  static constexpr int kMinHeight = 480;

  // A window whose own area is rect.w x rect.h desktop pixels (at least the minimum size), with
  // the corner of the desktop's frame around it at rect.x, rect.y (desktops place the frame
  // there), full screen on that display from the start when asked.
  static std::unique_ptr<SdlWindow> Create(const std::string& title, SDL_Rect rect, bool fullscreen,
                                           std::string* error);
  // A window of that size centred on the primary display.
  static std::unique_ptr<SdlWindow> Create(const std::string& title, int width, int height,
                                           std::string* error) {
    return Create(title, {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height}, false,
                  error);
  }
  // The usable area of each display (without the desktop's panels), the primary first.
  static std::vector<SDL_Rect> UsableDisplayAreas();
  // The renderer for this window; the caller owns it (it goes to the SdlRenderer).
  RendererHandle CreateRenderer(std::string* error);

  // Moves pending events into `input`. Returns false once the window has been closed or the
  // program was asked to quit (SIGINT or SIGTERM, which SDL turns into a quit event).
  bool PumpEvents(engine::Input& input, const engine::Screen& screen);
  // Shows the window (after its first frame is drawn).
  void Show();
  // Whether the player closed the window (else a quit came from outside).
  bool closedByPlayer() const { return closed_by_player_; }
  // Minimised or hidden: nothing of it can be seen.
  bool away() const { return minimised_ || hidden_; }
  bool focused() const { return focused_; }
  // Whether the shown picture was lost (uncovered, resized or restored) since the last call.
  bool TakeExposed() { return std::exchange(exposed_, false); }
  // Sleeps until an event arrives or `timeout_ms` passes.
  static void WaitForEvent(int timeout_ms);
  void ToggleFullscreen();
  bool fullscreen() const;
  // Where the window is and how big when not full screen (while it is, the last such place):
  // the corner of the desktop's frame around it (what Create places) and its own area's size.
  SDL_Rect windowedRect() const { return windowed_; }
  // The picture the desktop shows for the window (straight RGBA).
  void SetIcon(const engine::Texture& icon);
  SDL_Window* window() const { return window_.get(); }

 private:
  SdlWindow(WindowHandle window, SDL_Rect windowed)
      : window_(std::move(window)), windowed_(windowed) {}
  // Notes the window's place and size after the desktop moved or resized it.
  void TrackWindowedRect();
  // A point in the window's pixels as logical screen pixels (origin bottom left); false when it
  // falls on the bars around the letterboxed screen.
  bool ToScreen(float window_x, float window_y, const engine::Screen& screen,
                engine::Vec2* out) const;

  WindowHandle window_;
  SDL_Renderer* renderer_ = nullptr;  // owned by the SdlRenderer
  SDL_Rect windowed_;
  bool closed_by_player_ = false;
  bool minimised_ = false;
  bool hidden_ = false;
  // Until the desktop says otherwise: without a window manager no focus events ever come.
  bool focused_ = true;
  bool exposed_ = false;
};

// Maps a point inside a window of `window_w` x `window_h` onto a letterboxed logical screen.
bool WindowToScreen(float x, float y, int window_w, int window_h, int screen_w, int screen_h,
                    engine::Vec2* out);

}  // namespace sdl
