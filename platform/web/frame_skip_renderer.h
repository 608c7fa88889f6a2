// Draws only the frames it is told to: a scripted run that plays many frames per browser frame
// shows the last of each batch only, so the others need not be drawn. A read of the screen
// draws the scene as it stands first, so a script's screenshots are the same either way.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/media/renderer.h"

namespace web {

class FrameSkipRenderer : public engine::Renderer {
 public:
  explicit FrameSkipRenderer(std::unique_ptr<engine::Renderer> inner) : inner_(std::move(inner)) {}

  void SetDrawing(bool drawing) { drawing_ = drawing; }

  void Render(const engine::Scene& scene) override {
    scene_ = &scene;
    if (drawing_)
      inner_->Render(scene);
  }
  void Present() override {
    if (drawing_)
      inner_->Present();
  }
  engine::TextureRef ReadPixels(int x, int y, int width, int height) override {
    if (!drawing_ && scene_ != nullptr)
      inner_->Render(*scene_);
    return inner_->ReadPixels(x, y, width, height);
  }
  std::string description() const override { return inner_->description(); }

 private:
  std::unique_ptr<engine::Renderer> inner_;
  const engine::Scene* scene_ = nullptr;
  bool drawing_ = true;
};

}  // namespace web
