// The test harness.
#include "platform/testing/harness.h"

#include <unistd.h>
#include <atomic>
#include <cmath>

#include "platform/engine/ui/canvas.h"

namespace engine::testing {

namespace {
// Runs an Engine for tests and records what it does. The constructor picks a data folder, builds
// the engine, turns on log capture, adds a tween system and listens for events, which it stores as
// text for tests to query. Time moves only when the Step methods run frames of the fixed length.
// Temporary folders are named from the process id and a counter, so harnesses alive at once, in
// one process or several, do not share one.
std::filesystem::path NewTemporaryFolder() {
  static std::atomic<int> counter{0};
  auto path = std::filesystem::temp_directory_path() /
              ("quibzy-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(path);
  std::filesystem::create_directories(path);
  return path;
}
}  // namespace

Harness::Harness(const HarnessOptions& options) : step_(options.fixedStep) {
  if (options.dataFolder.empty()) {
    data_folder_ = NewTemporaryFolder();
    // Only a folder made here is deleted by the destructor; one given by the caller is left in
    // place.
    owns_folder_ = true;
  } else {
    data_folder_ = options.dataFolder;
  }
  EngineOptions engine_options;
  engine_options.fixedStep = options.fixedStep;
  engine_options.seed = options.seed;
  engine_options.screenWidth = options.screenWidth;
  engine_options.screenHeight = options.screenHeight;
  engine_options.dataFolder = data_folder_;
  engine_options.cacheFolder = data_folder_ / "cache";
  engine_options.echoLog = false;
  engine_ = std::make_unique<Engine>(engine_options);
  engine_->log().SetCapture(true);
  auto tweens = std::make_unique<tween::TweenSystem>();
  // The pointer is taken before ownership moves to the engine, so tweens_ is valid only while
  // engine_ lives.
  tweens_ = tweens.get();
  engine_->AddSystem(std::move(tweens));
  engine_->events().AddListener(
      [this](std::string_view name, const std::vector<EventField>& fields) {
        Event event{std::string(name), engine_->time().time(), {}};
        for (const EventField& f : fields) {
          std::string text = std::visit(
              [](const auto& v) -> std::string {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, std::string>) {
                  // bool is handled before the numeric case, since std::to_string would turn true
                  // into "1".
                  return v;
                } else if constexpr (std::is_same_v<V, bool>) {
                  return v ? "true" : "false";
                } else {
                  return std::to_string(v);
                }
              },
              f.value);
          event.fields.emplace_back(f.key, std::move(text));
        }
        events_.push_back(std::move(event));
      });
}

// Returns the first match, or an empty string when the key is absent, which looks the same as an
// empty value.
std::string Harness::Event::Field(std::string_view key) const {
  for (const auto& [k, v] : fields) {
    if (k == key)
      return v;
  }
  return {};
}

std::vector<Harness::Event> Harness::EventsNamed(std::string_view name) const {
  std::vector<Event> out;
  for (const Event& e : events_) {
    if (e.name == name)
      out.push_back(e);
  }
  return out;
}

Harness::~Harness() {
  // The engine goes first, while events_ still exists for its listener and before the folder it
  // was given is removed.
  engine_.reset();
  if (owns_folder_) {
    // The error_code overload reports failure without a filesystem exception, which must not
    // escape a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(data_folder_, ignored);
  }
}

GameObject& Harness::CreateObject(std::string name, GameObject* parent) {
  return scene().CreateObject(std::move(name), parent);
}

GameObject& Harness::CreateCanvas(std::string name) {
  GameObject& canvas = CreateObject(std::move(name));
  canvas.AddComponent<Canvas>().Fit(engine_->screen());
  return canvas;
}

void Harness::Step(int frames) {
  for (int i = 0; i < frames; ++i)
    engine_->Frame(step_);
}

void Harness::StepSeconds(double seconds) {
  // Rounds up to whole frames: at 1/60, 0.11 seconds is 6.6 and runs 7. The small subtraction
  // keeps a quotient a hair above 6 from becoming 7.
  Step(static_cast<int>(std::ceil(seconds / step_ - 1e-9)));
}

void Harness::Tap(Vec2 position, int pointer) {
  Press(position, pointer);
  // Puts the press and the release in separate frames.
  Step();
  Release(position, pointer);
  Step();
}

std::vector<std::string> Harness::LinesAtLeast(LogLevel level) const {
  std::vector<std::string> out;
  for (const LogLine& line : engine_->log().CapturedLines()) {
    if (line.level >= level)
      out.push_back(line.text);
  }
  return out;
}

}  // namespace engine::testing
