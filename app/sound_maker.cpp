// Scores parsed up front, clips made by workers taking the next job in order.
#include "app/sound_maker.h"

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <variant>

#include "platform/engine/log.h"
#include "platform/engine/usable_cores.h"
#include "platform/synth/parser.h"
#include "platform/synth/render.h"

namespace app {

namespace {
constexpr int kSampleRate = 44100;
}  // namespace

struct SoundMaker::Job {
  std::string text;
  synth::Score score;
  std::shared_ptr<engine::AudioClip> clip;
  std::shared_ptr<std::atomic<bool>> made = std::make_shared<std::atomic<bool>>(false);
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
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    auto job = std::make_unique<Job>();
    job->text = text.str();
    std::variant<synth::Score, synth::ScoreError> parsed = synth::ParseScore(job->text);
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
    job->clip = std::make_shared<engine::AudioClip>();
    job->clip->name = file.stem().string();
    job->clip->sampleRate = kSampleRate;
    job->clip->channels = job->score.stereo ? 2 : 1;
    job->clip->madeFrames = std::get<std::int64_t>(frames);
    job->clip->madeFlag = job->made;
    clips_.push_back(job->clip);
    jobs_.push_back(std::move(job));
  }

  const auto rank = [&first](const Job& job) {
    const auto at = std::find(first.begin(), first.end(), job.clip->name);
    return at - first.begin();
  };
  std::stable_sort(jobs_.begin(), jobs_.end(), [&rank](const auto& a, const auto& b) {
    const auto ra = rank(*a);
    const auto rb = rank(*b);
    return ra != rb ? ra < rb : a->clip->madeFrames < b->clip->madeFrames;
  });
  if (jobs_.empty())
    return;
  const int count = threads > 0 ? threads : std::min(engine::UsableCores(), 8);
  for (int i = 0; i < std::min<int>(count, static_cast<int>(jobs_.size())); ++i)
    workers_.emplace_back([this] { Work(); });
}

SoundMaker::~SoundMaker() {
  stop_ = true;
  Wait();
}

void SoundMaker::Wait() {
  for (std::thread& worker : workers_) {
    if (worker.joinable())
      worker.join();
  }
}

void SoundMaker::Work() {
  // Idle priority: the game's own thread always goes first, also on a one-core machine.
  sched_param param{};
  pthread_setschedparam(pthread_self(), SCHED_IDLE, &param);
  for (std::size_t n = next_++; n < jobs_.size() && !stop_; n = next_++) {
    Job& job = *jobs_[n];
    engine::AudioClip& clip = *job.clip;
    if (std::optional<engine::AudioClip> cached = cache_.Find(clip.name, job.text);
        cached && cached->sampleRate == clip.sampleRate && cached->channels == clip.channels &&
        static_cast<std::int64_t>(cached->samples.size()) == clip.madeFrames * clip.channels) {
      clip.samples = std::move(cached->samples);
    } else {
      auto rendered = synth::RenderParsedScore(job.score, clip.name, clip.sampleRate, &stop_);
      if (auto* made = std::get_if<engine::AudioClip>(&rendered)) {
        cache_.Store(clip.name, job.text, *made);
        clip.samples = std::move(made->samples);
      } else if (!stop_) {
        log_.Warning("sound: " + clip.name + ": " + std::get<synth::ScoreError>(rendered).message);
      }
    }
    if (stop_)
      return;
    // The text and the parsed score are of no more use once the samples exist.
    job.text = {};
    job.score = {};
    job.made->store(true, std::memory_order_release);
    if (++made_ == jobs_.size()) {
      const double seconds =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
      log_.Info("sound: " + std::to_string(jobs_.size()) + " clips made, the last " +
                std::to_string(static_cast<int>(seconds * 1000)) + " ms after the start");
    }
  }
}

}  // namespace app
