// The named-routine scheduler.
#include "platform/engine/core/routine.h"

#include <algorithm>

namespace engine {

namespace {
// Clock comparisons allow for the rounding of a sum of fixed steps.
constexpr double kClockTolerance = 1e-7;
}  // namespace

RoutineScheduler::~RoutineScheduler() {
  for (auto& instance : instances_) {
    if (instance->handle)
      instance->handle.destroy();
  }
}

void RoutineScheduler::Start(Component& owner, std::string_view name, Routine routine) {
  Routine::Handle handle = routine.Release();
  if (!handle)
    return;
  instances_.push_back(
      std::make_unique<Instance>(Instance{&owner, std::string(name), handle, false, false}));
  Resume(*instances_.back());
}

void RoutineScheduler::Resume(Instance& instance) {
  Routine::promise_type& promise = instance.handle.promise();
  promise.wait = RoutineWait::kNone;
  promise.now = now_;
  instance.running = true;
  ++resume_depth_;
  instance.handle.resume();
  --resume_depth_;
  instance.running = false;
  if (instance.stopped || instance.handle.done())
    Finish(instance);
}

void RoutineScheduler::Finish(Instance& instance) {
  instance.stopped = true;
  if (instance.handle) {
    instance.handle.destroy();
    instance.handle = {};
  }
}

void RoutineScheduler::Stop(const Component& owner, std::string_view name) {
  for (auto& instance : instances_) {
    if (instance->owner != &owner || instance->stopped || instance->name != name)
      continue;
    instance->stopped = true;
    if (!instance->running)
      Finish(*instance);
  }
  // Outside a resume pass the stopped ones go at once, so start-stop loops stay small.
  Purge();
}

void RoutineScheduler::StopAll(const Component& owner) {
  for (auto& instance : instances_) {
    if (instance->owner != &owner || instance->stopped)
      continue;
    instance->stopped = true;
    if (!instance->running)
      Finish(*instance);
  }
  // Outside a resume pass the stopped ones go at once, so start-stop loops stay small.
  Purge();
}

bool RoutineScheduler::IsRunning(const Component& owner, std::string_view name) const {
  return std::any_of(instances_.begin(), instances_.end(), [&](const auto& instance) {
    return instance->owner == &owner && !instance->stopped && instance->name == name;
  });
}

std::size_t RoutineScheduler::Count() const {
  return static_cast<std::size_t>(std::count_if(instances_.begin(), instances_.end(),
                                                [](const auto& i) { return !i->stopped; }));
}

void RoutineScheduler::ResumeWhere(RoutineWait wait, bool check_clock) {
  // A snapshot: routines that start or suspend during this pass wait for the next one.
  due_.clear();
  for (auto& instance : instances_) {
    if (instance->stopped)
      continue;
    const Routine::promise_type& promise = instance->handle.promise();
    if (promise.wait != wait)
      continue;
    if (check_clock && promise.resume_at > now_ + kClockTolerance)
      continue;
    due_.push_back(instance.get());
  }
  // Nothing is purged while the pass holds pointers into the list.
  ++resume_depth_;
  for (Instance* instance : due_) {
    if (!instance->stopped)
      Resume(*instance);
  }
  --resume_depth_;
  Purge();
}

void RoutineScheduler::ResumeElapsedWaits() {
  ResumeWhere(RoutineWait::kSeconds, true);
}

void RoutineScheduler::ResumeEndOfFrame() {
  ResumeWhere(RoutineWait::kEndOfFrame, false);
}

void RoutineScheduler::Purge() {
  if (resume_depth_ > 0)
    return;
  std::erase_if(instances_, [](const auto& instance) { return instance->stopped; });
}

}  // namespace engine
