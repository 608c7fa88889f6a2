// The tween pool and the per-frame advance.
#include "platform/tween/tween_system.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <utility>

#include "platform/engine/core/engine.h"
#include "platform/engine/core/game_object.h"

namespace tween {

using detail::Channels;
using detail::Property;
using detail::TweenRare;
using detail::TweenSlot;

namespace {

// Sums of float frame steps land a hair short of round durations; this much short still counts.
constexpr double kTimeTolerance = 1e-6;

Channels One(float value) {
  return {value, 0.0f, 0.0f, 0.0f};
}
Channels Three(engine::Vec3 v) {
  return {v.x, v.y, v.z, 0.0f};
}

}  // namespace

TweenSystem::TweenSystem() {
  SetCapacity(kDefaultCapacity, 0);
}

TweenSystem::~TweenSystem() = default;

TweenSystem& TweenSystem::Current() {
  // The assert disappears when NDEBUG is defined; the abort still stops the program before a null
  // system is dereferenced.
  TweenSystem* system = engine::Engine::Current().FindSystem<TweenSystem>();
  assert(system != nullptr && "no TweenSystem is registered with the engine");
  if (system == nullptr)
    std::abort();
  return *system;
}

void TweenSystem::SetCapacity(int tweens, int /*sequences*/) {
  if (tweens <= 0)
    return;
  // For 200 tweens this reserves 200 slots, 25 rare records and 400 order entries. Reserving never
  // shrinks, so a smaller count later changes nothing.
  const auto count = static_cast<std::size_t>(tweens);
  slots_.reserve(count);
  // Some tweens have callbacks or shake: room for their rare parts too.
  rare_.reserve(count / 8);
  // The run order also holds the entries of tweens that ended during an Advance until it
  // finishes, such as a chain where each completing tween starts the next.
  order_.reserve(2 * count);
}

// The returned pointer holds only until the pool next grows, so look the tween up again after
// anything that may add tweens.
const TweenSlot* TweenSystem::Find(std::uint32_t slot, std::uint32_t generation) const {
  if (slot >= slots_.size())
    return nullptr;
  const TweenSlot& s = slots_[slot];
  return s.alive && s.generation == generation ? &s : nullptr;
}

TweenSlot* TweenSystem::Find(std::uint32_t slot, std::uint32_t generation) {
  return const_cast<TweenSlot*>(std::as_const(*this).Find(slot, generation));
}

// Ended slots form a list through `next_free`, and the latest one freed is reused first. With none
// free the pool grows, which can move its slots and leave earlier TweenSlot pointers dangling.
std::uint32_t TweenSystem::AcquireSlot() {
  if (free_head_ != TweenSlot::kNoSlot) {
    const std::uint32_t slot = free_head_;
    free_head_ = slots_[slot].next_free;
    return slot;
  }
  slots_.emplace_back();
  return static_cast<std::uint32_t>(slots_.size() - 1);
}

// Gives the slot its rare record, taking one from the free list or growing the pool on first use.
// The index must belong to a live tween, as End is what returns the record. The reference holds
// only until the rare pool grows.
TweenRare& TweenSystem::Rare(std::uint32_t index) {
  if (slots_[index].rare == TweenRare::kNone) {
    std::uint32_t rare = free_rare_;
    if (rare != TweenRare::kNone) {
      free_rare_ = rare_[rare].next_free;
      rare_[rare].next_free = TweenRare::kNone;
    } else {
      rare_.emplace_back();
      rare = static_cast<std::uint32_t>(rare_.size() - 1);
    }
    slots_[index].rare = rare;
  }
  return rare_[slots_[index].rare];
}

Tween TweenSystem::Add(Property property, void* target, engine::GameObject& owner, Channels to,
                       float duration) {
  // Outside an Advance the stale entries can go now, before they would make the order grow.
  if (!advancing_ && order_.size() == order_.capacity())
    DropStaleEntries();
  // A reused slot still carries its last tween's values, so the fields are set afresh below. The
  // two left alone are `generation`, which must carry on so old handles stay dead, and `rare`,
  // which End has already reset to none.
  const std::uint32_t index = AcquireSlot();
  TweenSlot& slot = slots_[index];
  slot.alive = true;
  slot.next_free = TweenSlot::kNoSlot;
  slot.paused = false;
  slot.started = false;
  slot.property = property;
  slot.ease = default_ease_;
  slot.rotate_mode = RotateMode::kShortest;
  slot.duration = std::max(duration, 0.0f);
  // A duration of 0.5 finishes from 0.499999 on. A duration of 0 puts the finish just below zero,
  // so the first step past any delay completes the tween and the zero `per_second` is never used.
  slot.finish = double(slot.duration) - kTimeTolerance;
  slot.per_second = slot.duration > 0.0f ? 1.0 / double(slot.duration) : 0.0;
  slot.delay_left = 0.0;
  slot.elapsed = 0.0;
  slot.target = target;
  slot.owner_life = owner.life();
  slot.from = {};
  slot.delta = {};
  slot.to = to;
  // The entry records the generation, so it goes stale when this tween ends even if the slot is
  // reused at once.
  order_.push_back({index, slot.generation});
  ++live_count_;
  return Tween(this, index, slot.generation);
}

Tween TweenSystem::AddNode(Property property, engine::Transform& target, Channels to,
                           float duration) {
  return Add(property, &target, target.gameObject(), to, duration);
}

Tween TweenSystem::Move(engine::Transform& target, engine::Vec3 to, float duration) {
  return AddNode(Property::kPosition, target, Three(to), duration);
}

Tween TweenSystem::MoveX(engine::Transform& target, float to, float duration) {
  return AddNode(Property::kPositionX, target, One(to), duration);
}

Tween TweenSystem::MoveY(engine::Transform& target, float to, float duration) {
  return AddNode(Property::kPositionY, target, One(to), duration);
}

Tween TweenSystem::MoveZ(engine::Transform& target, float to, float duration) {
  return AddNode(Property::kPositionZ, target, One(to), duration);
}

Tween TweenSystem::LocalMove(engine::Transform& target, engine::Vec3 to, float duration) {
  return AddNode(Property::kLocalPosition, target, Three(to), duration);
}

Tween TweenSystem::Rotate(engine::Transform& target, engine::Vec3 euler_to, float duration,
                          RotateMode mode) {
  Tween tween = AddNode(Property::kRotation, target, Three(euler_to), duration);
  // Setting this after Add is in time, because the mode is read only when the tween starts.
  slots_[tween.slot_].rotate_mode = mode;
  return tween;
}

Tween TweenSystem::Scale(engine::Transform& target, engine::Vec3 to, float duration) {
  return AddNode(Property::kScale, target, Three(to), duration);
}

Tween TweenSystem::Fade(engine::FadeGroup& target, float to, float duration) {
  return Add(Property::kAlpha, &target, target.gameObject(), One(to), duration);
}

Tween TweenSystem::ColorTo(engine::Graphic& target, engine::Color to, float duration) {
  return Add(Property::kColor, &target, target.gameObject(), {to.r, to.g, to.b, to.a}, duration);
}

Tween TweenSystem::ShakePosition(engine::Transform& target, float duration, engine::Vec3 strength,
                                 int vibrato, float randomness, bool snapping, bool fade_out) {
  Tween tween = AddNode(Property::kShake, target, Three(strength), duration);
  ++shakes_made_;
  // Taken now because ReadStart and Apply both use a shake's record without checking that it has
  // one.
  TweenRare& rare = Rare(tween.slot_);
  rare.vibrato = vibrato;
  rare.randomness = randomness;
  rare.snapping = snapping;
  rare.fade_out = fade_out;
  return tween;
}

// The caller must know the slot is alive: ending it twice would put it on the free list twice and
// miscount the live tweens. The run order keeps its entry until DropStaleEntries, so loops over
// the order can call this.
void TweenSystem::End(std::uint32_t index) {
  TweenSlot& slot = slots_[index];
  slot.alive = false;
  // This turns each handle and order entry for the tween dead at once.
  ++slot.generation;
  --live_count_;
  slot.owner_life.reset();
  slot.target = nullptr;
  // Taken out first: destroying what a callback captured may run code that starts tweens.
  Callback on_start;
  Callback on_complete;
  if (slot.rare != TweenRare::kNone) {
    TweenRare& rare = rare_[slot.rare];
    on_start = std::move(rare.on_start);
    on_complete = std::move(rare.on_complete);
    // Wipes the shake's settings and path, so the next tween to take the record starts from the
    // defaults.
    rare = TweenRare{};
    rare.next_free = free_rare_;
    free_rare_ = slot.rare;
    slot.rare = TweenRare::kNone;
  }
  // The slot joins the free list before the two local callbacks are destroyed on return, so code
  // run by their captures finds the pool in order.
  slot.next_free = free_head_;
  free_head_ = index;
}

// Tells whether the tween may go on after a callback. It may have been killed, or its target's
// object destroyed, in which case it is ended here.
bool TweenSystem::SurvivedCallback(Entry entry) {
  TweenSlot* slot = Find(entry.slot, entry.generation);
  if (slot == nullptr)
    return false;
  if (!slot->TargetAlive()) {
    End(entry.slot);
    return false;
  }
  return true;
}

// Handles what Advance's quick path leaves over: the delay, the start and the end. An entry whose
// tween has ended is ignored, and a tween whose target is gone ends without its on-complete.
void TweenSystem::Step(Entry entry, double delta_seconds) {
  TweenSlot* slot = Find(entry.slot, entry.generation);
  if (slot == nullptr)
    return;
  if (!slot->TargetAlive()) {
    End(entry.slot);
    return;
  }
  if (slot->paused)
    return;

  double time = delta_seconds;
  if (slot->delay_left > 0.0) {
    slot->delay_left -= time;
    if (slot->delay_left > kTimeTolerance)
      return;
    // Time beyond the delay counts towards the tween: a delay of 0.1 and a step of 0.25 leave 0.15
    // to run. A remainder within the tolerance gives 0 instead of negative time.
    time = std::max(0.0, -slot->delay_left);
    slot->delay_left = 0.0;
  }

  if (!slot->started) {
    // Set before the callback runs, so a SetDelay made inside it does nothing.
    slot->started = true;
    TweenRare* rare = RareOf(*slot);
    slot->ReadStart(rare);
    if (rare != nullptr && rare->on_start) {
      // Run from a local: the callback may kill this tween or start others, which can reuse
      // this slot or move the pools.
      Callback on_start = std::move(rare->on_start);
      on_start();
      if (!SurvivedCallback(entry))
        return;
      // The callback may have started tweens and moved the pool, so the old pointer cannot be
      // used.
      slot = &slots_[entry.slot];
      // If the callback paused its own tween, this step's time is dropped and the tween resumes
      // from zero elapsed.
      if (slot->paused)
        return;
    }
  }

  slot->elapsed += time;
  if (slot->elapsed < slot->finish) {
    const auto progress = static_cast<float>(slot->elapsed * slot->per_second);
    slot->Apply(Evaluate(slot->ease, progress), rare_.data());
    return;
  }
  Complete(entry.slot);
}

// The order matters. The end value is written while the target is still set, the callback is taken
// before End clears the record, and it runs last, when the handle reads dead and the slot can be
// reused.
void TweenSystem::Complete(std::uint32_t index) {
  slots_[index].ApplyEnd();
  Callback on_complete;
  if (TweenRare* rare = RareOf(slots_[index]))
    on_complete = std::move(rare->on_complete);
  End(index);
  on_complete();
}

void TweenSystem::Advance(float delta_seconds) {
  assert(!advancing_ && "TweenSystem::Advance is not re-entrant");
  // Cleared even if a callback throws, so the system stays usable.
  struct Guard {
    TweenSystem& system;
    ~Guard() {
      system.advancing_ = false;
      // The loop walks the order by position, so entries can be erased only once it is over.
      system.DropStaleEntries();
    }
  } guard{*this};
  advancing_ = true;
  // A negative or NaN step counts as zero, so tweens never run backwards.
  const double delta = std::max(0.0, double(delta_seconds));
  // Tweens made by callbacks are appended past `count` and first run next time.
  const std::size_t count = order_.size();
  for (std::size_t i = 0; i < count; ++i) {
    // Copied because a callback may add tweens and move the order's storage.
    const Entry entry = order_[i];
    TweenSlot& slot = slots_[entry.slot];
    if (!slot.alive || slot.generation != entry.generation)
      continue;
    // The common case, kept in this loop: a running tween on its way. Everything else (a
    // delay, the start, the end, a paused tween, a target gone) goes through Step.
    if (slot.started && !slot.paused && slot.delay_left <= 0.0 && slot.TargetAlive()) {
      // Kept in a local and stored only if the tween is still on its way. Otherwise Step adds the
      // same delta itself, and storing it here would count it twice.
      const double elapsed = slot.elapsed + delta;
      if (elapsed < slot.finish) {
        slot.elapsed = elapsed;
        slot.Apply(Evaluate(slot.ease, static_cast<float>(elapsed * slot.per_second)),
                   rare_.data());
        continue;
      }
    }
    Step(entry, delta);
  }
}

void TweenSystem::DropStaleEntries() {
  // Every live tween has one entry, so equal counts mean there is nothing to drop.
  if (order_.size() == live_count_)
    return;
  // The remaining entries keep their order, so tweens go on running in the order they were made.
  std::erase_if(order_, [this](Entry e) { return Find(e.slot, e.generation) == nullptr; });
}

// Applies the action to each live tween that matches and returns how many it changed. In the
// switch, `continue` moves on to the next entry, so tweens already paused or already playing are
// not counted.
template <class Matches>
int TweenSystem::ForEach(TargetAction action, Matches matches) {
  int touched = 0;
  // By index, over the entries there were: a killed tween's captures may start new tweens.
  const std::size_t count = order_.size();
  for (std::size_t i = 0; i < count; ++i) {
    const Entry entry = order_[i];
    TweenSlot* slot = Find(entry.slot, entry.generation);
    if (slot == nullptr || !matches(*slot))
      continue;
    switch (action) {
      case TargetAction::kKill:
        // The order itself is not erased from here, so the indexes stay valid while tweens end,
        // even inside an Advance.
        End(entry.slot);
        break;
      case TargetAction::kPause:
        if (slot->paused)
          continue;
        slot->paused = true;
        break;
      case TargetAction::kPlay:
        if (!slot->paused)
          continue;
        slot->paused = false;
        break;
    }
    ++touched;
  }
  return touched;
}

int TweenSystem::Kill(const engine::Transform& target) {
  // transform() is null for fade and colour tweens, so this ends the target's moves, turns, scales
  // and shakes but not a fade or colour tween on the same object.
  return ForEach(TargetAction::kKill, [&](const TweenSlot& s) { return s.transform() == &target; });
}
int TweenSystem::Kill(const engine::FadeGroup& target) {
  return ForEach(TargetAction::kKill,
                 [&](const TweenSlot& s) { return s.fade_group() == &target; });
}
int TweenSystem::Kill(const engine::Graphic& target) {
  return ForEach(TargetAction::kKill, [&](const TweenSlot& s) { return s.graphic() == &target; });
}
int TweenSystem::Pause(const engine::Transform& target) {
  return ForEach(TargetAction::kPause,
                 [&](const TweenSlot& s) { return s.transform() == &target; });
}
int TweenSystem::Pause(const engine::FadeGroup& target) {
  return ForEach(TargetAction::kPause,
                 [&](const TweenSlot& s) { return s.fade_group() == &target; });
}
int TweenSystem::Pause(const engine::Graphic& target) {
  return ForEach(TargetAction::kPause, [&](const TweenSlot& s) { return s.graphic() == &target; });
}
int TweenSystem::Play(const engine::Transform& target) {
  return ForEach(TargetAction::kPlay, [&](const TweenSlot& s) { return s.transform() == &target; });
}
int TweenSystem::Play(const engine::FadeGroup& target) {
  return ForEach(TargetAction::kPlay,
                 [&](const TweenSlot& s) { return s.fade_group() == &target; });
}
int TweenSystem::Play(const engine::Graphic& target) {
  return ForEach(TargetAction::kPlay, [&](const TweenSlot& s) { return s.graphic() == &target; });
}
int TweenSystem::KillAll() {
  // Ends paused and delayed tweens too, and runs no on-complete. Tweens started by a destroyed
  // capture along the way are added past the entries being walked, so they survive.
  return ForEach(TargetAction::kKill, [](const TweenSlot&) { return true; });
}

}  // namespace tween
