// Writes a texture as a PNG file (atomically: a temporary file renamed into place).
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/engine/texture.h"

namespace sdl {

// Returns the reason on failure.
std::optional<std::string> WritePng(const engine::Texture& texture,
                                    const std::filesystem::path& path);

}  // namespace sdl
