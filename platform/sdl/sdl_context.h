// Starts and stops SDL and its image and font libraries for the life of the program.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace sdl {

// Names the program to the desktop before SDL starts: `id` becomes the window's class on X11 and
// its app id on Wayland (unless the environment names others), which the desktop matches to the
// desktop entry of that name for the window's icon and title; `name` is what SDL tells the
// sound server and the screen saver.
void SetApplicationIdentity(const char* id, const char* name);

class SdlContext {
 public:
  // With `video`, the video subsystem is started too (for a window or the offscreen driver).
  static std::optional<SdlContext> Start(bool video, std::string* error);
  SdlContext(SdlContext&& other) noexcept : active_(std::exchange(other.active_, false)) {}
  SdlContext& operator=(SdlContext&& other) noexcept {
    std::swap(active_, other.active_);
    return *this;
  }
  SdlContext(const SdlContext&) = delete;
  ~SdlContext();

 private:
  SdlContext() = default;
  bool active_ = true;
};

}  // namespace sdl
