// The one PNG encoder of the program: libpng at zlib's default compression.
#pragma once

#include "platform/engine/media/image_encoder.h"

namespace sdl {

class PngEncoder : public engine::ImageEncoder {
 public:
  std::optional<std::string> EncodePng(const engine::Texture& texture,
                                       std::string* error) const override;
  std::string description() const override;
};

}  // namespace sdl
