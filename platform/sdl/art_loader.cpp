// Loads the art manifest's sprites: reads each SVG file once, fills its templates, rasterises
// on a few threads and hands the results out in manifest order.
#include "platform/sdl/art_loader.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <numeric>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <variant>

#include "platform/art/art_manifest.h"
#include "platform/art/checked_drawings.h"
#include "platform/engine/core/usable_cores.h"
#include "platform/sdl/svg_rasterizer.h"

namespace sdl {
namespace fs = std::filesystem;
namespace {

// Our drawings are a few kilobytes; anything this big is a mistake, not art.
constexpr std::uintmax_t kMaxFileBytes = 4u << 20;

struct FileText {
  std::string text;
  std::string error;  // empty when the text was read
};

FileText ReadWholeFile(const fs::path& path) {
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (!fs::exists(status))
    return {{}, "no such file"};
  if (ec)
    return {{}, ec.message()};
  if (!fs::is_regular_file(status))
    return {{}, "not a regular file"};
  const std::uintmax_t size = fs::file_size(path, ec);
  if (ec)
    return {{}, ec.message()};
  if (size > kMaxFileBytes)
    return {{}, "larger than 4 MiB"};
  std::ifstream in(path, std::ios::binary);
  if (!in)
    return {{}, "cannot be opened"};
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad())
    return {{}, "cannot be read"};
  return {std::move(text), {}};
}

int PixelSide(float units, float pixels_per_unit) {
  const double px = std::round(static_cast<double>(units) * pixels_per_unit);
  return static_cast<int>(std::clamp(px, 1.0, 1e9));
}

struct Job {
  const art::ArtEntry* entry;
  std::string svg;
  int width;
  int height;
};

using Result = std::variant<engine::Texture, std::string>;

// Workers take the next job until none are left, biggest pictures first so one large
// background does not start last; each writes only its own result slot, so results stay in
// manifest order.
std::vector<Result> RasterizeAll(const std::vector<Job>& jobs, int threads) {
  std::vector<std::size_t> order(jobs.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return static_cast<long long>(jobs[a].width) * jobs[a].height >
           static_cast<long long>(jobs[b].width) * jobs[b].height;
  });
  std::vector<Result> results;
  results.reserve(jobs.size());
  for (std::size_t i = 0; i < jobs.size(); ++i)
    results.emplace_back(std::string());
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t n = next++; n < order.size(); n = next++) {
      const Job& job = jobs[order[n]];
      results[order[n]] = RasterizeSvg(job.svg, job.width, job.height);
    }
  };
  {
    std::vector<std::jthread> helpers;
    for (int i = 1; i < threads; ++i)
      helpers.emplace_back(work);
    work();
  }
  return results;
}

int ThreadCount(int requested, std::size_t jobs) {
  int count = requested > 0 ? requested : engine::UsableCores();
  count = std::max(count, 1);
  return static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(count), jobs));
}

// A picture with no visible pixel is a drawing mistake (a wrong frame value, a shape outside
// the viewBox), not something the game should show as an invisible ant.
bool DrawsNothing(const engine::Texture& texture) {
  return engine::EveryAlphaIs(texture, 0);
}

// The same drawing scaled down to at most kCheckSide pixels a side, for checking it.
constexpr int kCheckSide = 64;
Job CheckJob(const Job& job) {
  const double scale = std::min(1.0, double(kCheckSide) / std::max(job.width, job.height));
  return {job.entry, job.svg, std::max(1, static_cast<int>(std::lround(job.width * scale))),
          std::max(1, static_cast<int>(std::lround(job.height * scale)))};
}

// One warning for each fault of a file; the other sprites that the same fault leaves out
// (a broken template used by sixty ant frames, say) are counted in one line at the end.
class SpriteFaults {
 public:
  explicit SpriteFaults(engine::Log& log) : log_(log) {}
  void Add(const art::ArtEntry& entry, std::string reason) {
    while (!reason.empty() && std::isspace(static_cast<unsigned char>(reason.back())))
      reason.pop_back();
    const std::string what = entry.file.string() + ": " + reason;
    for (auto& [fault, more] : faults_) {
      if (fault == what) {
        ++more;
        return;
      }
    }
    faults_.emplace_back(what, 0);
    log_.Warning("art: " + entry.name + ": " + what);
  }
  void Summarise() const {
    for (const auto& [fault, more] : faults_) {
      if (more > 0)
        log_.Warning("art: " + fault + " (" + std::to_string(more) + " more sprites left out)");
    }
  }

 private:
  engine::Log& log_;
  std::vector<std::pair<std::string, int>> faults_;  // in the order first met
};

// A drawing known to be good, rasterised the first time its pixels are read. Should that
// still fail, the picture stays transparent and the log says why.
std::shared_ptr<const engine::Texture> DeferredRaster(std::shared_ptr<const std::string> svg,
                                                      int width, int height, std::string what,
                                                      engine::Log& log) {
  return engine::Texture::Deferred(
      width, height, engine::PixelFormat::kRgba32,
      [svg = std::move(svg), width, height, what = std::move(what),
       &log](std::vector<std::uint8_t>& pixels) {
        auto result = RasterizeSvg(*svg, width, height);
        if (auto* texture = std::get_if<engine::Texture>(&result)) {
          pixels = std::move(texture->pixels());
        } else {
          log.Warning("art: " + what + ": " + std::get<std::string>(result));
        }
      });
}

std::string Formatted(double value) {
  std::ostringstream out;
  out.precision(3);
  out << value;
  return out.str();
}

}  // namespace

LoadedArt LoadArt(const fs::path& manifest_file, float pixels_per_unit, engine::Log& log,
                  int threads, const fs::path& checked_list, const fs::path& shipped_list) {
  LoadedArt art;
  if (!std::isfinite(pixels_per_unit) || pixels_per_unit <= 0) {
    log.Warning("art: pixels per unit must be above 0, not " + Formatted(pixels_per_unit) +
                "; no art loaded");
    return art;
  }
  SpriteFaults faults(log);
  // Every entry's file is made relative to the top folder, whichever manifest listed it.
  const fs::path folder = manifest_file.parent_path();
  std::vector<art::ArtEntry> entries;
  std::vector<fs::path> pending{fs::path(manifest_file.filename())};
  std::vector<fs::path> seen;
  while (!pending.empty()) {
    const fs::path relative = pending.front();
    pending.erase(pending.begin());
    const fs::path normal = relative.lexically_normal();
    if (std::find(seen.begin(), seen.end(), normal) != seen.end())
      continue;
    seen.push_back(normal);
    const FileText manifest_text = ReadWholeFile(folder / normal);
    if (!manifest_text.error.empty()) {
      log.Warning("art: manifest " + (folder / normal).string() + ": " + manifest_text.error);
      continue;
    }
    art::ArtManifest manifest = art::ParseArtManifest(manifest_text.text);
    for (const auto& error : manifest.errors)
      log.Warning("art: manifest " + normal.string() + " " + error);
    for (art::ArtEntry& entry : manifest.entries) {
      entry.file = (normal.parent_path() / entry.file).lexically_normal();
      entries.push_back(std::move(entry));
    }
    for (const fs::path& include : manifest.includes)
      pending.push_back(normal.parent_path() / include);
  }

  std::map<fs::path, FileText> files;  // several entries share one template
  std::vector<Job> jobs;
  for (const art::ArtEntry& entry : entries) {
    const fs::path path = (folder / entry.file).lexically_normal();
    auto it = files.find(path);
    if (it == files.end())
      it = files.emplace(path, ReadWholeFile(path)).first;
    const FileText& file = it->second;
    if (!file.error.empty()) {
      faults.Add(entry, file.error);
      continue;
    }
    auto filled = art::FillArtTemplate(file.text, entry.params);
    if (auto* error = std::get_if<art::ArtTemplateError>(&filled)) {
      faults.Add(entry, error->message);
      continue;
    }
    jobs.push_back({&entry, std::move(std::get<std::string>(filled)),
                    PixelSide(entry.nativeSize.x, pixels_per_unit),
                    PixelSide(entry.nativeSize.y, pixels_per_unit)});
  }

  // With a list of checked drawings every sprite waits until it is first drawn; drawings the
  // list does not know are checked now by rasterising them small (reading the drawing is most
  // of the cost, so this finds the same faults for a fraction of the time and memory).
  // Without a list everything is rasterised now at full size.
  const bool defer = !checked_list.empty();
  art::CheckedDrawings checked(checked_list, shipped_list);
  std::vector<std::uint64_t> keys(jobs.size());
  // For each job rasterised now, where its result lands; the others wait to be drawn.
  std::vector<std::optional<std::size_t>> checked_at(jobs.size());
  std::vector<Job> to_check;
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    keys[i] = art::CheckedDrawings::KeyOf(jobs[i].svg);
    const bool fits = jobs[i].width <= kMaxRasterSide && jobs[i].height <= kMaxRasterSide;
    if (defer && fits && checked.Contains(keys[i]))
      continue;
    checked_at[i] = to_check.size();
    to_check.push_back(defer && fits ? CheckJob(jobs[i]) : jobs[i]);
  }
  const int thread_count = ThreadCount(threads, to_check.size());
  const auto start = std::chrono::steady_clock::now();
  std::vector<Result> results = RasterizeAll(to_check, thread_count);
  art.rasterSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  for (std::size_t i = 0; i < jobs.size(); ++i) {
    const art::ArtEntry& entry = *jobs[i].entry;
    std::shared_ptr<const engine::Texture> texture;
    if (checked_at[i]) {
      Result& result = results[*checked_at[i]];
      if (auto* error = std::get_if<std::string>(&result)) {
        faults.Add(entry, *error);
        continue;
      }
      if (DrawsNothing(std::get<engine::Texture>(result))) {
        faults.Add(entry, "draws nothing (every pixel is transparent)");
        continue;
      }
      checked.Add(keys[i]);
      if (!defer) {
        texture =
            std::make_shared<const engine::Texture>(std::move(std::get<engine::Texture>(result)));
      }
    }
    auto svg = std::make_shared<const std::string>(std::move(jobs[i].svg));
    std::string what = entry.name + ": " + entry.file.string();
    if (!texture) {
      texture = DeferredRaster(svg, jobs[i].width, jobs[i].height, what, log);
      ++art.deferredCount;
    }
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = entry.name;
    sprite->nativeSize = entry.nativeSize;
    sprite->width = texture->width();
    sprite->height = texture->height();
    sprite->texture = std::move(texture);
    art.drawings.push_back({sprite, std::move(svg), std::move(what)});
    if (entry.store == art::ArtStore::kAnts) {
      art.ants.Add(std::move(sprite));
    } else {
      art.loose.push_back(std::move(sprite));
    }
    ++art.spriteCount;
  }
  faults.Summarise();
  checked.Save(log);
  log.Info("art: " + std::to_string(art.spriteCount) + " sprites at " + Formatted(pixels_per_unit) +
           " px/unit, " + std::to_string(to_check.size()) + (defer ? " checked" : " rasterised") +
           " in " + Formatted(art.rasterSeconds) + " s on " + std::to_string(thread_count) +
           " threads, " + std::to_string(art.deferredCount) + " rasterised when first drawn");
  return art;
}

std::shared_ptr<const engine::Texture> RedrawSprite(const SpriteDrawing& drawing,
                                                    float pixels_per_unit, engine::Log& log) {
  const engine::Sprite& sprite = *drawing.sprite;
  if (!drawing.svg || !std::isfinite(pixels_per_unit) || pixels_per_unit <= 0)
    return nullptr;
  const int width = PixelSide(sprite.nativeSize.x, pixels_per_unit);
  const int height = PixelSide(sprite.nativeSize.y, pixels_per_unit);
  if (width > kMaxRasterSide || height > kMaxRasterSide)
    return nullptr;
  return DeferredRaster(drawing.svg, width, height, drawing.what, log);
}

engine::SpriteRef FindLoose(const LoadedArt& art, std::string_view name) {
  for (const auto& sprite : art.loose) {
    if (sprite->name == name)
      return sprite;
  }
  return nullptr;
}

}  // namespace sdl
