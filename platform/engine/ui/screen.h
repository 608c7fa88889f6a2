// The logical screen the game sees: its size in pixels, its density and its safe area.
#pragma once

namespace engine {

struct ScreenRect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
  friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

class Screen {
 public:
  Screen(int width, int height) { SetSize(width, height); }

  int width() const { return width_; }
  int height() const { return height_; }
  float dpi() const { return dpi_; }
  // In pixels, origin bottom left; the whole screen unless a backend says otherwise.
  ScreenRect safeArea() const { return safe_area_; }

  // Resets the safe area to the whole screen.
  void SetSize(int width, int height) {
    width_ = width;
    height_ = height;
    safe_area_ = {0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)};
    ++version_;
  }
  void SetDpi(float dpi) { dpi_ = dpi; }
  void SetSafeArea(ScreenRect area) {
    safe_area_ = area;
    ++version_;
  }
  // Changes whenever the size or safe area changes, so layouts know when to refit.
  unsigned version() const { return version_; }

 private:
  int width_ = 0;
  int height_ = 0;
  float dpi_ = 96.0f;
  ScreenRect safe_area_;
  unsigned version_ = 0;
};

}  // namespace engine
