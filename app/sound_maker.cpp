// Scores parsed up front, clips made by workers taking the jobs asked for first, then the next
// unasked one in order.
#include "app/sound_maker.h"

#include <algorithm>
#include <optional>
#include <variant>

#include "platform/engine/core/log.h"
#include "platform/engine/core/thread_priority.h"
#include "platform/engine/core/threads.h"
#include "platform/engine/core/usable_cores.h"
#include "platform/engine/io/atomic_file.h"
#include "platform/synth/limits.h"
#include "platform/synth/parser.h"
#include "platform/synth/render.h"

namespace app {

namespace {
// Announces every usable clip at once, with its length but no samples, and fills in the samples on
// worker threads. The constructor parses and measures the scores, orders the jobs and starts the
// workers, which loop over Take and Make until all is made or the maker stops. The mutex in queue_
// guards the counters, the request list and the held and stop flags, while jobs_ and ahead_ are
// settled before the workers start and are then read without it.
constexpr int kSampleRate = 44100;
}  // namespace

// A clip's state as the clip sees it: made yet, and how to ask for it.
class SoundMaker::Making : public engine::ClipMaking {
 public:
  Making(std::shared_ptr<Queue> queue, std::size_t job) : queue_(std::move(queue)), job_(job) {}
  // The acquire load pairs with the release store in MarkMade: a thread that sees true also sees
  // the samples written before it.
  bool made() const override { return made_.load(std::memory_order_acquire); }
  void Request() const override {
    // Only the first request gets past the exchange, so a job enters the asked list at most once,
    // however often its clip is requested.
    if (made() || asked_.exchange(true))
      return;
    {
      std::lock_guard lock(queue_->mutex);
      queue_->asked.push_back(job_);
    }
    queue_->wake.notify_one();
  }
  void SetJob(std::size_t job) { job_ = job; }
  void MarkMade() { made_.store(true, std::memory_order_release); }
  // Whether this job is (or was) taken: the worker that takes it first makes it.
  bool Take() { return !taken_.exchange(true); }

 private:
  std::shared_ptr<Queue> queue_;
  std::size_t job_;
  std::atomic<bool> made_{false};
  mutable std::atomic<bool> asked_{false};
  std::atomic<bool> taken_{false};
};

// The text is kept beside the parsed score because the cache looks clips up by name and text.
struct SoundMaker::Job {
  std::string text;
  synth::Score score;
  bool onRequest = false;  // music not named first: made once asked for
  std::shared_ptr<engine::AudioClip> clip;
  std::shared_ptr<Making> making;
};

SoundMaker::SoundMaker(const std::filesystem::path& folder, ClipCache cache, engine::Log& log,
                       const std::vector<std::string>& first, int threads)
    : log_(log), cache_(std::move(cache)) {
  std::vector<std::filesystem::path> scores;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (entry.is_regular_file() && entry.path().extension() == ".score")
      scores.push_back(entry.path());
  }
  if (error)
    log.Warning("sound: cannot read " + folder.string() + ": " + error.message());
  std::sort(scores.begin(), scores.end());

  for (const std::filesystem::path& file : scores) {
    std::string read_error;
    std::optional<std::string> text =
        engine::ReadWholeFile(file, synth::limits::kMaxTextBytes, &read_error);
    if (!text) {
      log.Warning("sound: " + read_error);
      continue;
    }
    auto job = std::make_unique<Job>();
    job->text = std::move(*text);
    std::variant<synth::Score, synth::ScoreError> parsed = synth::ParseScore(job->text);
    // Starts out as an error and then takes either the parse error or the result of measuring, so
    // the single check below covers both kinds of failure.
    std::variant<std::int64_t, synth::ScoreError> frames = synth::ScoreError{};
    if (auto* score = std::get_if<synth::Score>(&parsed)) {
      job->score = std::move(*score);
      frames = synth::RenderedFrames(job->score, kSampleRate);
    } else {
      frames = std::get<synth::ScoreError>(parsed);
    }
    if (const auto* e = std::get_if<synth::ScoreError>(&frames)) {
      log.Warning("sound: " + file.filename().string() + " line " + std::to_string(e->line) + ": " +
                  e->message);
      continue;
    }
    const std::string name = file.stem().string();
    job->onRequest = job->score.loop && std::find(first.begin(), first.end(), name) == first.end();
    // The index 0 only fills the place; the real one is set after sorting.
    job->making = std::make_shared<Making>(queue_, 0);
    job->clip = std::make_shared<engine::AudioClip>();
    job->clip->name = name;
    job->clip->sampleRate = kSampleRate;
    job->clip->channels = job->score.stereo ? 2 : 1;
    job->clip->madeFrames = std::get<std::int64_t>(frames);
    job->clip->making = job->making;
    // clips_ stays in file name order while jobs_ is sorted into making order below; both share
    // the same clip.
    clips_.push_back(job->clip);
    jobs_.push_back(std::move(job));
  }

  // Names in `first` rank by their position there and all others get first.size(). With first =
  // {"b"}, b gets (0, false), another plain sound (1, false) and looping music (1, true). Equal
  // ranks go shortest first. Named clips are never onRequest, so all jobs made ahead come before
  // those made on request, which Take relies on.
  const auto rank = [&first](const Job& job) {
    const auto at = std::find(first.begin(), first.end(), job.clip->name);
    return std::make_pair(at - first.begin(), job.onRequest);
  };
  std::stable_sort(jobs_.begin(), jobs_.end(), [&rank](const auto& a, const auto& b) {
    const auto ra = rank(*a);
    const auto rb = rank(*b);
    return ra != rb ? ra < rb : a->clip->madeFrames < b->clip->madeFrames;
  });
  // Requests refer to jobs by index, so this must follow the sort and come before any worker runs.
  for (std::size_t i = 0; i < jobs_.size(); ++i)
    jobs_[i]->making->SetJob(i);
  if (jobs_.empty())
    return;
  if (!engine::kHasThreads) {
    // Without threads every clip is made here, music too, before the game starts.
    for (const auto& job : jobs_)
      job->onRequest = false;
  }
  // Counted after onRequest is settled and before any clip is made, since Make compares madeAhead
  // with it.
  ahead_ = static_cast<std::size_t>(
      std::count_if(jobs_.begin(), jobs_.end(), [](const auto& job) { return !job->onRequest; }));
  if (!engine::kHasThreads) {
    while (const std::optional<std::size_t> taken = Take())
      Make(*jobs_[*taken]);
    return;
  }
  const int count = threads > 0 ? threads : std::min(engine::UsableCores(), 8);
  for (int i = 0; i < std::min<int>(count, static_cast<int>(jobs_.size())); ++i)
    workers_.emplace_back([this] { Work(); });
}

SoundMaker::~SoundMaker() {
  // stop_ cuts short a rendering in progress, while the queue's own flag ends Take and Wait. That
  // one is set under the mutex so a worker about to wait cannot miss it. The joins must finish
  // before the members go, because the workers use them.
  stop_ = true;
  {
    std::lock_guard lock(queue_->mutex);
    queue_->stop = true;
  }
  queue_->wake.notify_all();
  for (std::thread& worker : workers_) {
    if (worker.joinable())
      worker.join();
  }
}

// Holds back only the jobs made ahead: requested clips are still taken, and one already in
// progress is finished.
void SoundMaker::Hold(bool held) {
  {
    std::lock_guard lock(queue_->mutex);
    queue_->held = held;
  }
  queue_->wake.notify_all();
}

// Needs every job made ahead to be done, unlike resting(), which can be true while held jobs are
// still waiting.
bool SoundMaker::idle() const {
  std::lock_guard lock(queue_->mutex);
  return queue_->madeAhead == ahead_ && queue_->making == 0 && queue_->asked.empty();
}

bool SoundMaker::resting() const {
  std::lock_guard lock(queue_->mutex);
  return queue_->making == 0 && queue_->asked.empty();
}

std::size_t SoundMaker::made() const {
  std::lock_guard lock(queue_->mutex);
  return queue_->made;
}

// Asks for every clip, so music made on request is included and a hold does not block it.
void SoundMaker::Wait() {
  for (const auto& job : jobs_)
    job->making->Request();
  std::unique_lock lock(queue_->mutex);
  queue_->wake.wait(lock, [this] { return queue_->made == jobs_.size() || queue_->stop; });
}

// Blocks until there is a job to make; nullopt tells the worker to end, because of a stop or
// because everything is made.
std::optional<std::size_t> SoundMaker::Take() {
  std::unique_lock lock(queue_->mutex);
  for (;;) {
    if (queue_->stop || queue_->made == jobs_.size())
      return std::nullopt;
    while (!queue_->asked.empty()) {
      const std::size_t job = queue_->asked.front();
      queue_->asked.pop_front();
      // A job can be reached both by request and by its turn in the order. Its taken flag lets
      // only the first of the two make it, and the other passes over it.
      if (jobs_[job]->making->Take()) {
        ++queue_->making;
        return job;
      }
    }
    // Stopping at the first onRequest job is enough, since the sort put all of those at the end.
    while (!queue_->held && queue_->next < jobs_.size() && !jobs_[queue_->next]->onRequest) {
      const std::size_t job = queue_->next++;
      if (jobs_[job]->making->Take()) {
        ++queue_->making;
        return job;
      }
    }
    // Waits without a condition; the loop checks everything again after any wake, spurious ones
    // included.
    queue_->wake.wait(lock);
  }
}

void SoundMaker::Work() {
  // The lowest priority: the game's own thread goes first, also on a one-core machine.
  engine::LowerThisThreadsPriority();
  while (const std::optional<std::size_t> taken = Take()) {
    if (!Make(*jobs_[*taken]))
      return;
  }
}

// Returns false only when stopping. A score that fails to render still counts as made, with no
// samples, so the counters reach their totals and Wait can end.
bool SoundMaker::Make(Job& job) {
  engine::AudioClip& clip = *job.clip;
  // A cached clip is used only if it fits what was announced: 44100 stereo frames need 88200
  // samples.
  if (std::optional<engine::AudioClip> cached = cache_.Find(clip.name, job.text);
      cached && cached->sampleRate == clip.sampleRate && cached->channels == clip.channels &&
      static_cast<std::int64_t>(cached->samples.size()) == clip.madeFrames * clip.channels) {
    clip.samples = std::move(cached->samples);
  } else {
    auto rendered = synth::RenderParsedScore(job.score, clip.name, clip.sampleRate, &stop_);
    if (auto* made = std::get_if<engine::AudioClip>(&rendered)) {
      // Stored before the samples are moved out of the rendered clip.
      cache_.Store(clip.name, job.text, *made);
      clip.samples = std::move(made->samples);
    } else if (!stop_) {
      log_.Warning("sound: " + clip.name + ": " + std::get<synth::ScoreError>(rendered).message);
    }
  }
  if (stop_)
    return false;
  // The text and the parsed score are of no more use once the samples exist.
  job.text = {};
  job.score = {};
  // Comes after the samples are in place, and before the counter goes up, so the count never runs
  // ahead of the flags.
  job.making->MarkMade();
  std::size_t made = 0;
  bool ahead_done = false;
  {
    std::lock_guard lock(queue_->mutex);
    // The new count is copied under the lock, so exactly one worker sees the final value and
    // writes the closing log line.
    made = ++queue_->made;
    --queue_->making;
    if (!job.onRequest)
      ahead_done = ++queue_->madeAhead == ahead_;
  }
  const auto since_start = [this] {
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    return std::to_string(static_cast<int>(seconds * 1000)) + " ms after the start";
  };
  if (ahead_done && ahead_ < jobs_.size()) {
    log_.Info("sound: " + std::to_string(ahead_) + " clips made ahead, the last " + since_start() +
              "; " + std::to_string(jobs_.size() - ahead_) + " more when asked for");
  }
  if (made == jobs_.size()) {
    // Wakes both a caller in Wait and the workers asleep in Take, which then find nothing left and
    // end.
    queue_->wake.notify_all();
    log_.Info("sound: " + std::to_string(jobs_.size()) + " clips made, the last " + since_start());
  }
  return true;
}

}  // namespace app
