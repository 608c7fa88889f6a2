// Sound loading: every score rendered by the synthesiser, on one worker per core.
#include "app/sound_library.h"

#include <algorithm>
#include <thread>
#include <variant>

#include "app/clip_cache.h"
#include "platform/engine/atomic_file.h"
#include "platform/engine/log.h"
#include "platform/engine/threads.h"
#include "platform/synth/limits.h"
#include "platform/synth/render.h"

namespace app {

// Lists and sorts the score files, lets workers fill one result slot per file, then logs the
// failures and drops the empty slots. A worker reads the score's text, tries the cache with its
// name and text, and renders and stores the clip only when that finds nothing. The call returns
// after all workers have been joined.
std::vector<engine::AudioClipRef> LoadSounds(const std::filesystem::path& folder,
                                             const std::filesystem::path& cache_folder,
                                             engine::Log& log) {
  const ClipCache cache(cache_folder);
  std::vector<std::filesystem::path> scores;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (entry.is_regular_file() && entry.path().extension() == ".score") {
      scores.push_back(entry.path());
    }
  }
  if (error)
    log.Warning("sound: cannot read " + folder.string() + ": " + error.message());
  // Directory order is unspecified; sorting fixes the order of the clips and of the warnings.
  std::sort(scores.begin(), scores.end());

  // Each worker writes only to its own indexes, and the vectors are not resized meanwhile, so no
  // lock is needed. A slot left null marks a failed score.
  std::vector<engine::AudioClipRef> clips(scores.size());
  // Failures are logged after the workers finish, in file order, so every run logs alike.
  std::vector<std::string> failures(scores.size());
  // hardware_concurrency may return 0 when the count is unknown; max turns that into one worker.
  // Eight is the upper limit.
  const unsigned workers =
      engine::kHasThreads ? std::max(1u, std::min<unsigned>(std::thread::hardware_concurrency(), 8))
                          : 1;
  const auto work = [&](unsigned w) {
    // The scores are dealt out by stride: with 3 workers, worker 1 takes 1, 4, 7 and so on.
    for (std::size_t i = w; i < scores.size(); i += workers) {
      std::string read_error;
      const std::optional<std::string> text =
          engine::ReadWholeFile(scores[i], synth::limits::kMaxTextBytes, &read_error);
      if (!text) {
        failures[i] = "sound: " + read_error;
        continue;
      }
      const std::string name = scores[i].stem().string();
      const std::string& score = *text;
      if (std::optional<engine::AudioClip> cached = cache.Find(name, score)) {
        clips[i] = std::make_shared<engine::AudioClip>(std::move(*cached));
        continue;
      }
      auto rendered = synth::RenderScore(score, name);
      if (auto* clip = std::get_if<engine::AudioClip>(&rendered)) {
        cache.Store(name, score, *clip);
        clips[i] = std::make_shared<engine::AudioClip>(std::move(*clip));
      } else {
        const auto& e = std::get<synth::ScoreError>(rendered);
        failures[i] = "sound: " + scores[i].filename().string() + " line " +
                      std::to_string(e.line) + ": " + e.message;
      }
    }
  };
  if constexpr (engine::kHasThreads) {
    std::vector<std::thread> threads;
    for (unsigned w = 0; w < workers; ++w)
      threads.emplace_back(work, w);
    for (std::thread& t : threads)
      t.join();
  } else {
    work(0);
  }
  for (const std::string& failure : failures) {
    if (!failure.empty())
      log.Warning(failure);
  }
  // Removing the nulls shifts the indexes, so it has to wait until the workers are joined.
  std::erase(clips, nullptr);
  return clips;
}

}  // namespace app
