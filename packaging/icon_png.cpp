// Build-time tool: renders the game's SVG icon as a square PNG, with the game's own rasteriser,
// for the icon theme's fixed sizes.  Usage: quibzy_icon_png ICON.svg SIZE OUT.png
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <variant>

#include "platform/engine/media/image_encoder.h"
#include "platform/sdl/png_encoder.h"
#include "platform/sdl/svg_rasterizer.h"

// Checks the arguments, reads the SVG whole, rasterises it at SIZE by SIZE and writes the PNG,
// stopping at the first failure with a message on stderr. It returns 2 for bad arguments, 1 for a
// failed step and 0 on success.
int main(int argc, char** argv) {
  if (argc != 4) {
    std::fputs("usage: quibzy_icon_png ICON.svg SIZE OUT.png\n", stderr);
    return 2;
  }
  const std::string_view size_text = argv[2];
  int size = 0;
  const auto [end, ec] =
      std::from_chars(size_text.data(), size_text.data() + size_text.size(), size);
  // The end must be reached too, as from_chars stops quietly at the first character that is no
  // digit: "64px" would otherwise pass as 64.
  if (ec != std::errc() || end != size_text.data() + size_text.size() || size < 16 || size > 1024) {
    std::fprintf(stderr, "quibzy_icon_png: bad size '%s'\n", argv[2]);
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::string svg{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // A file that does not open leaves the stream failed; an empty one is refused here as well.
  if (!in || svg.empty()) {
    std::fprintf(stderr, "quibzy_icon_png: cannot read %s\n", argv[1]);
    return 1;
  }
  auto icon = sdl::RasterizeSvg(svg, size, size);
  if (const auto* error = std::get_if<std::string>(&icon)) {
    std::fprintf(stderr, "quibzy_icon_png: %s: %s\n", argv[1], error->c_str());
    return 1;
  }
  if (auto error =
          engine::WritePngFile(sdl::PngEncoder(), std::get<engine::Texture>(icon), argv[3])) {
    std::fprintf(stderr, "quibzy_icon_png: %s\n", error->c_str());
    return 1;
  }
  return 0;
}
