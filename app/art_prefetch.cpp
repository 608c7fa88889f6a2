// Idle-priority workers that read every waiting texture's pixels once, which rasterises it.
#include "app/art_prefetch.h"

#include <pthread.h>
#include <sched.h>

#include <algorithm>

#include "platform/engine/usable_cores.h"

namespace app {

ArtPrefetch::ArtPrefetch(const SceneAssets& assets, int threads) {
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
  if (textures_.empty())
    return;
  const int cores = engine::UsableCores();
  const int count = threads > 0 ? threads : std::max(1, cores - 1);
  for (int i = 0; i < count; ++i)
    workers_.emplace_back([this] { Work(); });
}

ArtPrefetch::~ArtPrefetch() {
  stop_ = true;
  Wait();
}

void ArtPrefetch::Wait() {
  for (std::thread& worker : workers_) {
    if (worker.joinable())
      worker.join();
  }
}

void ArtPrefetch::Work() {
  // Idle priority: runs only on time the game leaves unused, also on a one-core machine.
  sched_param param{};
  pthread_setschedparam(pthread_self(), SCHED_IDLE, &param);
  for (std::size_t n = next_++; n < textures_.size() && !stop_; n = next_++)
    textures_[n]->pixels();
}

}  // namespace app
