// The art manifest: for every sprite name the game asks for, its SVG file, native size, store
// and template values.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/engine/core/math.h"

namespace art {

// kAnts: the ant atlas (ants, clock frames, death pictures). kLoose: everything else.
enum class ArtStore { kAnts, kLoose };

// Native sides larger than this are refused as manifest mistakes.
inline constexpr float kMaxNativeSide = 8192.0f;

struct ArtEntry {
  std::string name;
  std::filesystem::path file;  // relative to the manifest's folder, never outside it
  engine::Vec2 nativeSize;     // canvas units
  ArtStore store = ArtStore::kLoose;
  std::map<std::string, std::string> params;  // fills the file's {{key}} placeholders
};

struct ArtManifest {
  std::vector<ArtEntry> entries;  // the good entries, in manifest order
  // Further manifests to load, relative to this one's folder and inside it.
  std::vector<std::filesystem::path> includes;
  std::vector<std::string> errors;  // one line for each bad entry or a bad manifest as a whole
};

// The manifest is a JSON object {"sprites": [entry, ...], "include": ["part/manifest.json"]}
// ("include" is optional, so each part of the art set keeps its own list); each entry has "name",
// "file", "size" [w, h], "store" ("ants" or "loose") and optional "params" {key: "text"}. A bad
// entry is left out with one error naming its index and name; the others still come through.
ArtManifest ParseArtManifest(std::string_view json_text);

// True for a relative path that stays inside the folder it is resolved against.
bool IsPathInsideFolder(const std::filesystem::path& path);

struct ArtTemplateError {
  std::string message;
};

// Replaces every {{key}} in an SVG template with params[key], escaped for XML so a value can
// sit in an attribute or in text. A placeholder without a value, or one that is never
// closed, is an error.
std::variant<std::string, ArtTemplateError> FillArtTemplate(
    std::string_view svg_template, const std::map<std::string, std::string>& params);

}  // namespace art
