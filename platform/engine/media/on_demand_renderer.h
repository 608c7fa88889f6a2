// Draws only when a picture is asked for: headless runs skip drawing every frame, and a read of
// the screen draws the scene as it stands at that moment first.
#pragma once

#include <memory>

#include "platform/engine/media/renderer.h"

namespace engine {

class OnDemandRenderer : public Renderer {
 public:
  explicit OnDemandRenderer(std::unique_ptr<Renderer> inner) : inner_(std::move(inner)) {}

  void Render(const Scene& scene) override { scene_ = &scene; }
  void Present() override {}
  TextureRef ReadPixels(int x, int y, int width, int height) override {
    if (scene_ != nullptr)
      inner_->Render(*scene_);
    ++pictures_;
    return inner_->ReadPixels(x, y, width, height);
  }
  std::string description() const override {
    return "on demand (draws only the pictures asked for) through " + inner_->description();
  }
  int picturesDrawn() const { return pictures_; }

 private:
  std::unique_ptr<Renderer> inner_;
  const Scene* scene_ = nullptr;
  int pictures_ = 0;
};

}  // namespace engine
