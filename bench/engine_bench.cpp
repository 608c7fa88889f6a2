// The engine's hot paths: advancing many live tweens, starting tweens without allocating, and
// resuming many waiting routines.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "bench/reference_tween.h"
#include "bench/rounds.h"
#include "platform/testing/harness.h"
#include "tests/support/allocation_counter.h"

namespace {

using bench::Median;
using bench::Rounds;

// Nodes for tweens, three tweens each (position, rotation, scale), made in the system under
// test or in the reference; both long enough to outlast the measurement.
struct TweenLoad {
  explicit TweenLoad(int count) : count(count) {
    for (int i = 0; i < count / 3; ++i)
      nodes.push_back(&h.CreateObject("node"));
    h.Start();
  }
  void StartOurs() {
    h.tweens().SetCapacity(count, 0);
    for (engine::GameObject* node : nodes) {
      h.tweens().Move(node->transform(), {500, 500, 0}, 1e6f);
      h.tweens().Rotate(node->transform(), {0, 0, 350}, 1e6f);
      h.tweens().Scale(node->transform(), {2, 2, 2}, 1e6f);
    }
    h.tweens().Advance(1.0f / 60);
  }
  void StartReference() {
    for (engine::GameObject* node : nodes) {
      engine::Transform* t = &node->transform();
      reference.Add({0, 0, 0}, {500, 500, 0}, 1e6f).OnStep([t](const auto& v) {
        t->SetPosition({v[0], v[1], v[2]});
      });
      reference.Add({0, 0, 0}, {0, 0, 350}, 1e6f).OnStep([t](const auto& v) {
        t->SetLocalEulerAngles({v[0], v[1], v[2]});
      });
      reference.Add({1, 1, 1}, {2, 2, 2}, 1e6f).OnStep([t](const auto& v) {
        t->SetLocalScale({v[0], v[1], v[2]});
      });
    }
  }
  int count;
  engine::testing::Harness h;
  std::vector<engine::GameObject*> nodes;
  bench::ReferenceTweens reference;
};

// The game's tweens against the reference, advanced in turn in every round (so a drift of the
// machine meets both alike); the figure is ours per tween, the counter the median of the
// rounds' ratios.
void BM_TweenAdvance(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  TweenLoad load(count);
  load.StartOurs();
  load.StartReference();
  const int steps = std::max(1, 2000000 / count);
  using Clock = std::chrono::steady_clock;
  const auto timed = [steps](auto&& advance) {
    const auto start = Clock::now();
    for (int i = 0; i < steps; ++i)
      advance();
    return std::chrono::duration<double>(Clock::now() - start).count();
  };
  std::vector<double> ratios;
  bench::InTurn turns;
  for (auto _ : state) {
    double ours = 0;
    double reference = 0;
    turns.Run([&] { ours = timed([&] { load.h.tweens().Advance(1.0f / 60); }); },
              [&] { reference = timed([&] { load.reference.Advance(1.0f / 60); }); });
    ratios.push_back(ours / reference);
    state.SetIterationTime(ours / steps);
  }
  // items per second: tweens advanced; its inverse is the cost of one tween.
  state.SetItemsProcessed(state.iterations() *
                          static_cast<std::int64_t>(load.h.tweens().ActiveCount()));
  state.counters["over_reference"] = Median(ratios);
}
BENCHMARK(BM_TweenAdvance)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Iterations(Rounds(21))
    ->Unit(benchmark::kMicrosecond);

// Heap bytes each live tween holds, in the system under test and in the reference, counted by
// the allocator from before the tweens were made to after.
void BM_TweenMemory(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  double ours = 0;
  double reference = 0;
  for (auto _ : state) {
    TweenLoad load(count);
    const std::size_t before = mallinfo2().uordblks;
    load.StartOurs();
    const std::size_t middle = mallinfo2().uordblks;
    load.StartReference();
    const std::size_t after = mallinfo2().uordblks;
    ours = static_cast<double>(middle - before) / static_cast<double>(count / 3 * 3);
    reference = static_cast<double>(after - middle) / static_cast<double>(count / 3 * 3);
  }
  state.counters["bytes_per_tween"] = ours;
  state.counters["reference_bytes_per_tween"] = reference;
  state.counters["over_reference"] = ours / reference;
}
BENCHMARK(BM_TweenMemory)->Arg(10000)->Iterations(1);

// Starting tweens (with a completion callback) and letting them finish, once the pool has grown.
void BM_TweenStartAllocations(benchmark::State& state) {
  engine::testing::Harness h;
  engine::GameObject& node = h.CreateObject("node");
  h.Start();
  int completed = 0;
  auto start_batch = [&] {
    for (int i = 0; i < 100; ++i) {
      h.tweens().Move(node.transform(), {1, 2, 0}, 0.0f).OnComplete([&completed] { ++completed; });
    }
    h.tweens().Advance(1.0f / 60);
  };
  start_batch();
  const long before = AllocationCount().load();
  long long starts = 0;
  for (auto _ : state) {
    start_batch();
    starts += 100;
  }
  state.counters["allocations_per_start"] =
      static_cast<double>(AllocationCount().load() - before) / static_cast<double>(starts);
  benchmark::DoNotOptimize(completed);
}
BENCHMARK(BM_TweenStartAllocations);

class Waiter : public engine::Component {
 public:
  engine::Routine Wait() {
    for (;;)
      co_await engine::WaitSeconds{0.0};
  }
};

void BM_RoutineResume(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  engine::testing::Harness h;
  Waiter& waiter = h.CreateObject("waiter").AddComponent<Waiter>();
  h.Start();
  for (int i = 0; i < count; ++i)
    waiter.StartRoutine("Wait", waiter.Wait());
  engine::RoutineScheduler& routines = h.scene().routines();
  double now = 0;
  for (auto _ : state) {
    now += 1.0 / 60;
    routines.SetNow(now);
    routines.ResumeElapsedWaits();
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_RoutineResume)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_RoutineStartAndStopByName(benchmark::State& state) {
  engine::testing::Harness h;
  Waiter& waiter = h.CreateObject("waiter").AddComponent<Waiter>();
  h.Start();
  for (auto _ : state) {
    waiter.StartRoutine("Wait", waiter.Wait());
    waiter.StopRoutine("Wait");
  }
}
BENCHMARK(BM_RoutineStartAndStopByName);

}  // namespace

BENCHMARK_MAIN();
