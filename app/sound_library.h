// Renders every sound score of a folder into clips.
#pragma once

#include <filesystem>
#include <vector>

#include "platform/engine/audio_clip.h"

namespace engine {
class Log;
}

namespace app {

// One clip per NAME.score under `folder`, in name order, rendered by the synthesiser (on one
// worker per core where the build has threads) or read back from the clip cache in
// `cache_folder` (when given), where rendered clips are kept for the next start. A score that
// fails is left out with a warning line.
std::vector<engine::AudioClipRef> LoadSounds(const std::filesystem::path& folder,
                                             const std::filesystem::path& cache_folder,
                                             engine::Log& log);

}  // namespace app
