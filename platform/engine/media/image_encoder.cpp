// Pictures written as PNG files.
#include "platform/engine/media/image_encoder.h"

#include "platform/engine/io/atomic_file.h"

namespace engine {

// Encodes the whole picture in memory before any file is touched, so a failed encoding leaves
// whatever stands at the path alone and returns the encoder's reason.
std::optional<std::string> WritePngFile(const ImageEncoder& encoder, const Texture& texture,
                                        const std::filesystem::path& path) {
  std::string error;
  const std::optional<std::string> bytes = encoder.EncodePng(texture, &error);
  if (!bytes)
    return "cannot write '" + path.string() + "': " + error;
  return WriteFileAtomically(path, *bytes);
}

}  // namespace engine
