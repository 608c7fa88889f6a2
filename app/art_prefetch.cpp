// Low-priority workers that read every waiting texture's pixels once, which rasterises it.
#include "app/art_prefetch.h"

#include <algorithm>
#include <chrono>

#include "platform/engine/core/thread_priority.h"
#include "platform/engine/core/usable_cores.h"

namespace app {

namespace {
std::size_t Bytes(const engine::Texture& texture) {
  return static_cast<std::size_t>(texture.width()) * texture.height() *
         engine::Texture::bytesPerPixel(texture.format());
}
}  // namespace

ArtPrefetch::ArtPrefetch(const SceneAssets& assets, int threads, std::size_t budget_bytes)
    : budget_bytes_(budget_bytes) {
  // Backgrounds and menu pictures (the loose list) come before the ants.
  for (const engine::SpriteRef& sprite : assets.looseSprites) {
    if (sprite && sprite->texture && !sprite->texture->filled())
      textures_.push_back(sprite->texture);
  }
  for (const std::string& name : assets.antAtlas->Names()) {
    const engine::SpriteRef sprite = assets.antAtlas->Get(name);
    if (sprite && sprite->texture && !sprite->texture->filled())
      textures_.push_back(sprite->texture);
  }
  StartWorkers(threads);
}

ArtPrefetch::ArtPrefetch(std::vector<std::shared_ptr<const engine::Texture>> textures, int threads,
                         std::size_t budget_bytes)
    : textures_(std::move(textures)), budget_bytes_(budget_bytes) {
  StartWorkers(threads);
}

void ArtPrefetch::StartWorkers(int threads) {
  if (textures_.empty())
    return;
  std::stable_sort(textures_.begin(), textures_.end(),
                   [](const auto& a, const auto& b) { return Bytes(*a) < Bytes(*b); });
  const int cores = engine::UsableCores();
  const int count = threads > 0 ? threads : std::max(1, cores - 1);
  busy_ = count;
  for (int i = 0; i < count; ++i)
    workers_.emplace_back([this] { Work(); });
}

ArtPrefetch::~ArtPrefetch() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  Wait();
}

void ArtPrefetch::Hold(bool held) {
  {
    std::lock_guard lock(mutex_);
    held_ = held;
  }
  wake_.notify_all();
}

std::size_t ArtPrefetch::HeldBytes() const {
  std::size_t held = 0;
  for (const auto& texture : textures_)
    held += texture->filled() ? Bytes(*texture) : 0;
  return held;
}

void ArtPrefetch::Wait() {
  Hold(false);
  for (std::thread& worker : workers_) {
    if (worker.joinable())
      worker.join();
  }
}

void ArtPrefetch::Work() {
  // The lowest priority: the game's own thread goes first, also on a one-core machine.
  engine::LowerThisThreadsPriority();
  for (std::size_t n = next_++; n < textures_.size() && !stop_; n = next_++) {
    std::unique_lock lock(mutex_);
    for (;;) {
      if (held_ && !stop_) {
        wake_.wait(lock);
        continue;
      }
      if (stop_ || HeldBytes() == 0 || HeldBytes() + Bytes(*textures_[n]) <= budget_bytes_)
        break;
      // Room is looked for again now and then: the renderer frees pictures as it draws them.
      --busy_;
      wake_.wait_for(lock, std::chrono::milliseconds(50));
      ++busy_;
    }
    if (stop_)
      break;
    ++making_;
    lock.unlock();
    textures_[n]->pixels();
    --making_;
  }
  --busy_;
}

}  // namespace app
