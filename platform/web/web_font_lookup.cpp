// The browser build's font: the file packed with the page's assets.
#include <system_error>

#include "platform/sdl/sdl_text.h"

namespace sdl {

namespace {

// Finds the font by trying fixed paths in order, so the first wins when both files exist.
constexpr const char* kPackedFonts[] = {"/assets/fonts/Andika-Bold.ttf",
                                        "/assets/fonts/DejaVuSans-Bold.ttf"};

}  // namespace

std::optional<std::filesystem::path> FindGameFont(std::string* error) {
  for (const char* file : kPackedFonts) {
    // The overload taking an error code reports failure as false instead of throwing, so the
    // search moves on to the next path.
    std::error_code ignored;
    if (std::filesystem::is_regular_file(file, ignored))
      return std::filesystem::path(file);
  }
  if (error != nullptr)
    *error = "the page's assets carry no font (assets/fonts/Andika-Bold.ttf)";
  return std::nullopt;
}

std::optional<std::filesystem::path> KnownFontFile() {
  return std::nullopt;
}

}  // namespace sdl
