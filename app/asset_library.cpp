// Asset loading: art through the SVG pipeline, sounds through the synthesiser, both in parallel.
#include "app/asset_library.h"

#include "app/clip_cache.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <future>
#include <thread>
#include <variant>

#include "platform/engine/atomic_file.h"
#include "platform/engine/log.h"
#include "platform/sdl/art_loader.h"
#include "platform/synth/limits.h"
#include "platform/synth/render.h"

namespace app {

namespace {

// Finds the asset and locale folders and loads the art and sounds a scene is built with. Loading
// runs on two tracks: a separate task takes the scores through the clip cache or the synthesiser
// on several workers, while the calling thread loads the art. The tracks meet when the sound
// task's result is collected, and each is timed on its own, so the two times overlap and do not
// add up to the whole wait.
double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Returns the clips in the order of their sorted paths. A score that cannot be read or rendered
// costs only its own clip and one warning.
std::vector<engine::AudioClipRef> LoadSounds(const std::filesystem::path& folder,
                                             const ClipCache& cache, engine::Log& log) {
  std::vector<std::filesystem::path> scores;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (entry.is_regular_file() && entry.path().extension() == ".score") {
      scores.push_back(entry.path());
    }
  }
  if (error)
    log.Warning("sound: cannot read " + folder.string() + ": " + error.message());
  // Directory order is unspecified; sorting fixes the order of both the clips and the warnings.
  std::sort(scores.begin(), scores.end());

  std::vector<engine::AudioClipRef> clips(scores.size());
  // Failures are logged after the workers finish, in file order, so every run logs alike.
  std::vector<std::string> failures(scores.size());
  // hardware_concurrency may return 0 when the count is unknown, hence the lower bound of one
  // worker.
  const unsigned workers = std::max(1u, std::min<unsigned>(std::thread::hardware_concurrency(), 8));
  std::vector<std::thread> threads;
  for (unsigned w = 0; w < workers; ++w) {
    threads.emplace_back([&, w] {
      // Each worker strides through its own indices: with 4 workers and 10 scores, worker 1 takes
      // 1, 5 and 9. No two touch the same slot, and the vectors keep their size until the joins,
      // so the slots need no lock.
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
        // The score's text is part of the lookup along with its name. A hit skips the rendering.
        if (std::optional<engine::AudioClip> cached = cache.Find(name, score)) {
          clips[i] = std::make_shared<engine::AudioClip>(std::move(*cached));
          continue;
        }
        auto rendered = synth::RenderScore(score, name);
        if (auto* clip = std::get_if<engine::AudioClip>(&rendered)) {
          // Stored before the next line moves the clip's contents away.
          cache.Store(name, score, *clip);
          clips[i] = std::make_shared<engine::AudioClip>(std::move(*clip));
        } else {
          const auto& e = std::get<synth::ScoreError>(rendered);
          failures[i] = "sound: " + scores[i].filename().string() + " line " +
                        std::to_string(e.line) + ": " + e.message;
        }
      }
    });
  }
  for (std::thread& t : threads)
    t.join();
  for (const std::string& failure : failures) {
    if (!failure.empty())
      log.Warning(failure);
  }
  // Closes the gaps left by failed scores, so from here a clip's index no longer matches its
  // score's.
  std::erase(clips, nullptr);
  return clips;
}

}  // namespace

std::filesystem::path FindAssetsFolder(const std::filesystem::path& program) {
  if (const char* env = std::getenv("QUIBZY_ASSETS"); env != nullptr && *env != '\0')
    return env;
  // Installed: next to the program, or under its prefix; in the build tree: the sources'.
  std::error_code ignored;
  const std::filesystem::path folder =
      std::filesystem::weakly_canonical(program, ignored).parent_path();
  // The first folder with a manifest wins; one merely named assets is passed over. If neither has
  // it, the fallback below is returned untested.
  for (const std::filesystem::path& candidate :
       {folder / "assets", folder / ".." / "share" / "quibzy" / "assets"}) {
    if (std::filesystem::exists(candidate / "art" / "manifest.json"))
      return candidate;
  }
#ifdef QUIBZY_SOURCE_ASSETS
  return QUIBZY_SOURCE_ASSETS;
#else
  return folder / ".." / "share" / "quibzy" / "assets";
#endif
}

std::filesystem::path FindLocaleFolder(const std::filesystem::path& program) {
  if (const char* env = std::getenv("QUIBZY_LOCALE"); env != nullptr && *env != '\0')
    return env;
  std::error_code ignored;
  const std::filesystem::path folder =
      std::filesystem::weakly_canonical(program, ignored).parent_path();
  // One language with this game's catalogue is enough. A shared locale folder that holds only
  // other programs' catalogues does not count.
  const auto has_catalogues = [](const std::filesystem::path& candidate) {
    std::error_code ec;
    // A missing catalogue may set ec, but a successful increment clears it before the loop tests
    // it again, so the search goes on to the next language. A folder that cannot be opened ends
    // the loop at once.
    for (std::filesystem::directory_iterator it(candidate, ec), end; !ec && it != end;
         it.increment(ec)) {
      if (std::filesystem::is_regular_file(it->path() / "LC_MESSAGES" / "quibzy.mo", ec))
        return true;
    }
    return false;
  };
  for (const std::filesystem::path& candidate :
       {folder / "locale", folder / ".." / "share" / "locale"}) {
    if (has_catalogues(candidate))
      return candidate;
  }
#ifdef QUIBZY_BUILD_LOCALE
  return QUIBZY_BUILD_LOCALE;
#else
  return folder / ".." / "share" / "locale";
#endif
}

LoadedAssets LoadAssets(const std::filesystem::path& folder, float pixels_per_unit,
                        engine::Log& log, const std::filesystem::path& sound_cache,
                        const std::filesystem::path& checked_art) {
  LoadedAssets out;
  // The sounds render while the art rasterises: the two share nothing.
  auto sounds = std::async(std::launch::async, [&folder, &log, &sound_cache] {
    // Timed inside the task, so the figure leaves out any wait for the art.
    const auto start = std::chrono::steady_clock::now();
    std::vector<engine::AudioClipRef> clips =
        LoadSounds(folder / "sound", ClipCache(sound_cache), log);
    return std::make_pair(std::move(clips), SecondsSince(start));
  });
  const auto start = std::chrono::steady_clock::now();
  sdl::LoadedArt art =
      sdl::LoadArt(folder / "art" / "manifest.json", pixels_per_unit, log, 0, checked_art);
  // Taken before the sounds are waited for, so slow sounds do not count as art time.
  out.artSeconds = SecondsSince(start);
  out.scene.antAtlas = std::make_shared<engine::SpriteAtlas>(std::move(art.ants));
  out.scene.looseSprites = std::move(art.loose);
  out.drawings = std::move(art.drawings);
  // Blocks until the sound task ends and rethrows anything it threw. The task holds references to
  // this function's parameters, so it must finish before the return; if the art load throws, the
  // future's destructor does the waiting.
  auto [clips, seconds] = sounds.get();
  out.scene.clips = std::move(clips);
  out.soundSeconds = seconds;
  return out;
}

}  // namespace app
