// The frame loop.
#include "platform/engine/core/engine.h"

#include <cassert>

#include "platform/engine/ui/canvas.h"

namespace engine {

namespace {
// Keeps the decoration generator's stream apart from play's for the same seed.
constexpr std::uint64_t kDecorationSeedMix = 0x9e3779b97f4a7c15ull;

// The engine whose scene is running; set for an engine's lifetime.
Engine* current_engine = nullptr;

Log& Configured(Log& log, bool echo) {
  log.SetEcho(echo);
  return log;
}
}  // namespace

Engine::Engine(const EngineOptions& options, std::unique_ptr<Renderer> renderer,
               std::unique_ptr<UrlOpener> url_opener)
    : time_(options.fixedStep),
      random_(options.seed),
      decoration_random_(options.seed ^ kDecorationSeedMix),
      screen_(options.screenWidth, options.screenHeight),
      application_(options.identifier, options.cacheFolder, std::move(url_opener)),
      store_(options.dataFolder.empty() ? std::filesystem::path()
                                        : options.dataFolder / kStoreFileName,
             Configured(log_, options.echoLog)),
      renderer_(renderer ? std::move(renderer) : std::make_unique<NullRenderer>()),
      audio_(std::make_unique<NullAudioOutput>(time_)),
      previous_(current_engine) {
  current_engine = this;
  store_.LockFolder();
  scene_ = std::make_unique<Scene>(log_);
  fitted_screen_version_ = screen_.version();
}

Engine::~Engine() {
  // The scene goes first, while everything its components may touch still exists.
  scene_.reset();
  systems_.clear();
  current_engine = previous_;
}

Engine& Engine::Current() {
  assert(current_engine != nullptr && "no engine is running");
  return *current_engine;
}

bool Engine::HasCurrent() {
  return current_engine != nullptr;
}

void Engine::AddSystem(std::unique_ptr<FrameSystem> system) {
  systems_.push_back(std::move(system));
}

void Engine::Start() {
  scene_->routines().SetNow(time_.time());
  scene_->Start();
}

void Engine::FitCanvases() {
  std::vector<Canvas*> canvases;
  scene_->Walk([&](GameObject& object) {
    if (Canvas* canvas = object.GetComponent<Canvas>())
      canvases.push_back(canvas);
    return true;
  });
  for (Canvas* canvas : canvases)
    canvas->Fit(screen_);
  fitted_screen_version_ = screen_.version();
}

void Engine::Frame(double measured_seconds) {
  // 1. Measure dt; completions posted from other threads run now.
  time_.Advance(measured_seconds);
  scene_->routines().SetNow(time_.time());
  if (screen_.version() != fitted_screen_version_)
    FitCanvases();
  main_thread_.Drain();
  audio_->Advance();
  // 2. First frames.
  scene_->RunPendingFirstFrames();
  // 3. Input: pointers routed, keys latched for this frame, focus keys handled.
  for (const InputEvent& e : input_.BeginFrame()) {
    if (e.type == InputEvent::Type::kPointerDown)
      router_.Press(*scene_, e.pointerId, e.position);
    if (e.type == InputEvent::Type::kPointerUp)
      router_.Release(*scene_, e.pointerId, e.position);
    focus_.Handle(*scene_, e);
  }
  // 4. Frame hooks.
  scene_->RunOnFrame();
  // 5. Tweens and other frame systems.
  for (const auto& system : systems_)
    system->Advance(time_.deltaTime());
  // 6. Routines whose waits have elapsed.
  scene_->routines().ResumeElapsedWaits();
  // 7. Destroys.
  scene_->ApplyDestroys();
  // 8. Render, with the focus ring where the focus is now.
  focus_.Refresh(*scene_);
  renderer_->Render(*scene_);
  // 9. Routines waiting for the end of the frame.
  scene_->routines().ResumeEndOfFrame();
  // 10. Present.
  renderer_->Present();
}

void Engine::Quit() {
  if (quit_done_)
    return;
  quit_done_ = true;
  scene_->RunOnQuit();
  store_.Save();
}

}  // namespace engine
