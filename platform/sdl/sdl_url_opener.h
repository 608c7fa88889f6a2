// Hands an address to the desktop's browser or mail program through SDL (no shell involved).
#pragma once

#include "platform/engine/core/application.h"

namespace sdl {

class SdlUrlOpener : public engine::UrlOpener {
 public:
  std::optional<std::string> Open(const std::string& address) override;
};

}  // namespace sdl
