// Turns SVG text into an RGBA texture of a chosen size with librsvg and cairo.
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "platform/engine/media/texture.h"

namespace sdl {

// Larger sides are refused: no sprite needs them and they would cost hundreds of megabytes.
inline constexpr int kMaxRasterSide = 8192;

// Fits the whole drawing into width_px × height_px pixels (the SVG's own aspect ratio rules
// apply when they differ) and returns it with straight alpha, or a readable reason it could
// not. Safe to call from several threads at once.
std::variant<engine::Texture, std::string> RasterizeSvg(std::string_view svg_text, int width_px,
                                                        int height_px);

}  // namespace sdl
