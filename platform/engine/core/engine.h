// The engine: owns the clock, random generator, log, store, input, screen, application, the
// scene and the frame systems, and runs one frame in the documented order. One engine is
// current at a time; components reach it through Engine::Current().
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/core/application.h"
#include "platform/engine/core/event_log.h"
#include "platform/engine/core/frame_system.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/main_thread_queue.h"
#include "platform/engine/core/random.h"
#include "platform/engine/core/scene.h"
#include "platform/engine/core/time.h"
#include "platform/engine/io/key_value_store.h"
#include "platform/engine/locale/translator.h"
#include "platform/engine/media/audio_output.h"
#include "platform/engine/media/image_encoder.h"
#include "platform/engine/media/renderer.h"
#include "platform/engine/ui/input.h"
#include "platform/engine/ui/keyboard_focus.h"
#include "platform/engine/ui/pointer_router.h"
#include "platform/engine/ui/screen.h"

namespace engine {

struct EngineOptions {
  double fixedStep = 0.0;  // seconds; 0 follows the measured frame time
  std::uint64_t seed = 0;
  int screenWidth = 1080;
  int screenHeight = 1920;
  std::filesystem::path dataFolder;   // the key-value store lives here; empty: nothing is saved
  std::filesystem::path cacheFolder;  // the application's temporary cache folder
  std::string identifier = "org.quibzy.Quibzy";
  bool echoLog = true;
};

class Engine {
 public:
  static constexpr const char* kStoreFileName = "store.txt";

  explicit Engine(const EngineOptions& options, std::unique_ptr<Renderer> renderer = nullptr,
                  std::unique_ptr<UrlOpener> url_opener = nullptr);
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  ~Engine();

  static Engine& Current();
  static bool HasCurrent();

  Log& log() { return log_; }
  Time& time() { return time_; }
  Random& random() { return random_; }
  // A second generator, seeded from the same seed, for what is only drawn (shakes, confetti):
  // how much decoration draws never changes the numbers play gets.
  Random& decorationRandom() { return decoration_random_; }
  Input& input() { return input_; }
  Screen& screen() { return screen_; }
  Application& application() { return application_; }
  KeyValueStore& store() { return store_; }
  MainThreadQueue& mainThread() { return main_thread_; }
  EventLog& events() { return events_; }
  KeyboardFocus& focus() { return focus_; }
  Translator& translator() { return translator_; }
  Scene& scene() { return *scene_; }
  Renderer& renderer() { return *renderer_; }
  AudioOutput& audio() { return *audio_; }
  // Replaces the headless audio output, before the scene starts.
  void SetAudioOutput(std::unique_ptr<AudioOutput> output) { audio_ = std::move(output); }
  void SetRenderer(std::unique_ptr<Renderer> renderer) { renderer_ = std::move(renderer); }
  // Turns pictures into PNG bytes; until a backend sets one, every encoding fails.
  const ImageEncoder& imageEncoder() const { return *image_encoder_; }
  void SetImageEncoder(std::unique_ptr<ImageEncoder> encoder) {
    image_encoder_ = std::move(encoder);
  }

  void AddSystem(std::unique_ptr<FrameSystem> system);
  template <class T>
  T* FindSystem() const;

  // Starts the scene once it is built: OnCreated everywhere, then OnActivated where active.
  void Start();
  // One frame, steps 1 to 10.
  void Frame(double measured_seconds = 0.0);
  // OnQuit to every active component, then the store is saved. Runs once.
  void Quit();
  bool quitDone() const { return quit_done_; }

 private:
  void FitCanvases();

  Log log_;
  Time time_;
  Random random_;
  Random decoration_random_;
  Input input_;
  Screen screen_;
  Application application_;
  KeyValueStore store_;
  MainThreadQueue main_thread_;
  EventLog events_;
  Translator translator_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<AudioOutput> audio_;
  std::unique_ptr<ImageEncoder> image_encoder_ = std::make_unique<NullImageEncoder>();
  std::vector<std::unique_ptr<FrameSystem>> systems_;
  PointerRouter router_;
  KeyboardFocus focus_{events_};
  std::unique_ptr<Scene> scene_;
  unsigned fitted_screen_version_ = 0;
  bool quit_done_ = false;
  Engine* previous_ = nullptr;
};

template <class T>
T* Engine::FindSystem() const {
  for (const auto& system : systems_) {
    if (auto* t = dynamic_cast<T*>(system.get()))
      return t;
  }
  return nullptr;
}

}  // namespace engine
