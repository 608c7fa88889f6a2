// What the frame loop asks of a renderer, and the headless one that draws nothing.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/media/texture.h"

namespace engine {

class Scene;

class Renderer {
 public:
  virtual ~Renderer() = default;
  // Frame step 8: draws the active scene.
  virtual void Render(const Scene& scene) = 0;
  // Frame step 10: shows the drawn frame.
  virtual void Present() = 0;
  // Reads a rectangle of the drawn frame (screen pixels, origin bottom left) as 24-bit RGB.
  virtual TextureRef ReadPixels(int x, int y, int width, int height) = 0;
  // Which implementation this is, for the start-up report.
  virtual std::string description() const = 0;
};

// Draws nothing; a read gives a black picture of the asked size.
class NullRenderer : public Renderer {
 public:
  void Render(const Scene&) override {}
  void Present() override {}
  TextureRef ReadPixels(int, int, int width, int height) override {
    return std::make_shared<Texture>(width > 0 ? width : 0, height > 0 ? height : 0,
                                     PixelFormat::kRgb24);
  }
  std::string description() const override { return "none (draws nothing)"; }
};

}  // namespace engine
