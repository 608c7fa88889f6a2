// Fuzzes the art manifest and its SVG templates. The input is a manifest, then optionally a NUL
// byte and a template that is filled with each accepted entry's params. The manifest must
// never crash the parser, every entry it accepts must be complete and stay inside the art
// folder, and filling must either succeed or say why.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "platform/art/art_manifest.h"
#include "tests/fuzz/check.h"

namespace {

void CheckFill(std::string_view svg_template, const std::map<std::string, std::string>& params) {
  const auto filled = art::FillArtTemplate(svg_template, params);
  if (const auto* error = std::get_if<art::ArtTemplateError>(&filled)) {
    FUZZ_CHECK(!error->message.empty());
    FUZZ_CHECK(svg_template.find("{{") != std::string_view::npos);
  } else if (svg_template.find("{{") == std::string_view::npos) {
    FUZZ_CHECK(std::get<std::string>(filled) == svg_template);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.find('\0');
  const std::string_view manifest_text = input.substr(0, split);
  const std::string_view svg_template =
      split == std::string_view::npos ? std::string_view() : input.substr(split + 1);

  const art::ArtManifest manifest = art::ParseArtManifest(manifest_text);
  for (const std::filesystem::path& include : manifest.includes)
    FUZZ_CHECK(art::IsPathInsideFolder(include));
  std::set<std::pair<art::ArtStore, std::string>> names;
  for (const art::ArtEntry& entry : manifest.entries) {
    FUZZ_CHECK(!entry.name.empty());
    FUZZ_CHECK(art::IsPathInsideFolder(entry.file));
    for (const float side : {entry.nativeSize.x, entry.nativeSize.y})
      FUZZ_CHECK(std::isfinite(side) && side > 0.0f && side <= art::kMaxNativeSide);
    FUZZ_CHECK(names.emplace(entry.store, entry.name).second);
    CheckFill(svg_template, entry.params);
  }
  CheckFill(svg_template, {});
  return 0;
}
