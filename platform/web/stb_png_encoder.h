// PNG encoding through stb_image_write, for builds without libpng.
#pragma once

#include "platform/engine/media/image_encoder.h"

namespace web {

class StbPngEncoder : public engine::ImageEncoder {
 public:
  std::optional<std::string> EncodePng(const engine::Texture& texture,
                                       std::string* error) const override;
  std::string description() const override { return "stb_image_write PNG"; }
};

}  // namespace web
