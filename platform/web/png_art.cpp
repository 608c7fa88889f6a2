// The index is read at once; each PNG's size comes from its header, its pixels when first drawn.
#include "platform/web/png_art.h"

#include <nlohmann/json.hpp>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb/stb_image.h>

#include <cstring>
#include <memory>

#include "platform/engine/core/log.h"
#include "platform/engine/io/atomic_file.h"

namespace web {

namespace {

// Turns a folder holding sprites.json and its PNG files into sprites, split between an atlas and a
// loose list. An unreadable index gives an empty result, while a bad entry is logged and skipped
// so the rest still load. Each texture keeps its compressed bytes and decodes them on demand
// through a fill callback. The limits bound what a file can cost: a side of 8192 at 4 bytes a
// pixel is already 256 MiB decoded.
constexpr std::size_t kMaxIndexBytes = 4u << 20;
constexpr std::size_t kMaxPictureBytes = 16u << 20;
constexpr int kMaxSide = 8192;

}  // namespace

PngArt LoadPngArt(const std::filesystem::path& folder, engine::Log& log) {
  PngArt out;
  std::string error;
  const std::optional<std::string> text =
      engine::ReadWholeFile(folder / "sprites.json", kMaxIndexBytes, &error);
  if (!text) {
    log.Warning("art: " + error);
    return out;
  }
  // With exceptions turned off, malformed JSON yields a discarded value, which is not an array, so
  // it ends in the same warning as a wrong top-level type.
  const nlohmann::json index = nlohmann::json::parse(*text, nullptr, false);
  if (!index.is_array()) {
    log.Warning("art: " + (folder / "sprites.json").string() + " is not a list of sprites");
    return out;
  }
  for (const nlohmann::json& entry : index) {
    if (!entry.is_object() || !entry.value("name", nlohmann::json()).is_string() ||
        !entry.value("file", nlohmann::json()).is_string() ||
        !entry.value("width", nlohmann::json()).is_number() ||
        !entry.value("height", nlohmann::json()).is_number()) {
      log.Warning("art: an entry of sprites.json lacks its name, file or size");
      continue;
    }
    const std::string name = entry["name"];
    const std::string file = entry["file"];
    // The file must sit directly in the folder: "a/b.png" and "../b.png" fail on the slash,
    // ".b.png" on its leading dot.
    if (file.find('/') != std::string::npos || file.empty() || file[0] == '.') {
      log.Warning("art: " + name + ": refused file name " + file);
      continue;
    }
    // Shared, because the fill callback below outlives this loop pass and still needs the
    // compressed bytes.
    auto bytes = std::make_shared<std::string>();
    if (auto read = engine::ReadWholeFile(folder / file, kMaxPictureBytes, &error)) {
      *bytes = std::move(*read);
    } else {
      log.Warning("art: " + name + ": " + error);
      continue;
    }
    int w = 0, h = 0, channels = 0;
    if (stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(bytes->data()),
                              static_cast<int>(bytes->size()), &w, &h, &channels) == 0 ||
        w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
      log.Warning("art: " + name + ": " + file + " is not a PNG of a usable size");
      continue;
    }
    auto texture = engine::Texture::Deferred(
        w, h, engine::PixelFormat::kRgba32,
        [bytes, w, h, &log, name](std::vector<std::uint8_t>& pixels) {
          int got_w = 0, got_h = 0, got_channels = 0;
          std::unique_ptr<stbi_uc, void (*)(void*)> decoded(
              stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes->data()),
                                    static_cast<int>(bytes->size()), &got_w, &got_h, &got_channels,
                                    4),
              stbi_image_free);
          // The copy below takes its length from the destination, so the decoded size must equal
          // the one the texture was created with. On a mismatch the pixels are left as they were
          // handed in.
          if (!decoded || got_w != w || got_h != h) {
            log.Warning("art: " + name + ": the picture does not decode");
            return;
          }
          std::memcpy(pixels.data(), decoded.get(), pixels.size());
        });
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = name;
    // The size comes from the index, not the PNG header, so a picture may hold more pixels than
    // its native size.
    sprite->nativeSize = {entry["width"].get<float>(), entry["height"].get<float>()};
    sprite->texture = std::move(texture);
    if (entry.value("store", "") == "ants") {
      out.ants.Add(std::move(sprite));
    } else {
      out.loose.push_back(std::move(sprite));
    }
  }
  return out;
}

}  // namespace web
