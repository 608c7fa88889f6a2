// Font lookup through fontconfig, with the Debian packages' paths as the fallback.
#include "platform/sdl/sdl_text.h"

#include <fontconfig/fontconfig.h>

#include <memory>
#include <system_error>

namespace sdl {

namespace {

struct FcPatternDeleter {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using Pattern = std::unique_ptr<FcPattern, FcPatternDeleter>;

// fontconfig always answers with some font, so the family of the match is checked.
std::optional<std::filesystem::path> Match(const char* family) {
  Pattern pattern(FcPatternCreate());
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcPatternAddInteger(pattern.get(), FC_WEIGHT, FC_WEIGHT_BOLD);
  FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ROMAN);
  FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  Pattern match(FcFontMatch(nullptr, pattern.get(), &result));
  if (!match || result != FcResultMatch)
    return std::nullopt;
  FcChar8* found_family = nullptr;
  FcChar8* file = nullptr;
  int weight = 0;
  int slant = FC_SLANT_ROMAN;
  if (FcPatternGetString(match.get(), FC_FAMILY, 0, &found_family) != FcResultMatch ||
      FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch) {
    return std::nullopt;
  }
  FcPatternGetInteger(match.get(), FC_WEIGHT, 0, &weight);
  FcPatternGetInteger(match.get(), FC_SLANT, 0, &slant);
  if (std::string(reinterpret_cast<const char*>(found_family)) != family)
    return std::nullopt;
  if (weight < FC_WEIGHT_BOLD || slant != FC_SLANT_ROMAN)
    return std::nullopt;
  return std::filesystem::path(reinterpret_cast<const char*>(file));
}

// Where the two fonts' Debian packages put them, for when fontconfig is broken or set up to
// know no fonts: text in some font beats a game with no score and no clock.
constexpr const char* kKnownFontFiles[] = {"/usr/share/fonts/truetype/andika/Andika-Bold.ttf",
                                           "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};

}  // namespace

std::optional<std::filesystem::path> KnownFontFile() {
  for (const char* file : kKnownFontFiles) {
    std::error_code ignored;
    if (std::filesystem::is_regular_file(file, ignored))
      return std::filesystem::path(file);
  }
  return std::nullopt;
}

std::optional<std::filesystem::path> FindGameFont(std::string* error) {
  if (!FcInit()) {
    if (error != nullptr)
      *error = "fontconfig could not start";
    return std::nullopt;
  }
  // fontconfig stays initialised: the SVG renderer uses it too, for text in drawings, and
  // finalising it under that renderer aborts.
  std::optional<std::filesystem::path> path = Match("Andika");
  if (!path)
    path = Match("DejaVu Sans");
  if (!path && error != nullptr) {
    *error = "neither Andika Bold nor DejaVu Sans Bold is installed (Debian: fonts-sil-andika)";
  }
  return path;
}

}  // namespace sdl
