// How the engine turns a picture into file bytes: the backends provide the encoder, so game
// code writes pictures without knowing the library behind it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/engine/media/texture.h"

namespace engine {

class ImageEncoder {
 public:
  virtual ~ImageEncoder() = default;
  // The picture as the bytes of a compressed PNG file; none on failure, with the reason in
  // *error.
  virtual std::optional<std::string> EncodePng(const Texture& texture,
                                               std::string* error) const = 0;
  // Which implementation this is, for the start-up report.
  virtual std::string description() const = 0;
};

// What an engine without a backend has: every encoding fails and says why.
class NullImageEncoder : public ImageEncoder {
 public:
  std::optional<std::string> EncodePng(const Texture&, std::string* error) const override {
    if (error != nullptr)
      *error = "this run has no picture encoder";
    return std::nullopt;
  }
  std::string description() const override { return "none (every picture fails)"; }
};

// Encodes `texture` as PNG and writes it as `path` through the safe whole-file write; returns
// the reason on failure.
std::optional<std::string> WritePngFile(const ImageEncoder& encoder, const Texture& texture,
                                        const std::filesystem::path& path);

}  // namespace engine
