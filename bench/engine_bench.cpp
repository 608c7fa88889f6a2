// The engine's hot paths: advancing many live tweens, starting tweens without allocating, and
// resuming many waiting routines.
#include <benchmark/benchmark.h>

#include "platform/testing/harness.h"
#include "tests/support/allocation_counter.h"

namespace {

void BM_TweenAdvance(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  engine::testing::Harness h;
  h.tweens().SetCapacity(count, 0);
  std::vector<engine::GameObject*> nodes;
  for (int i = 0; i < count / 3; ++i)
    nodes.push_back(&h.CreateObject("node"));
  h.Start();
  // Position, rotation and fade tweens long enough to outlast the measurement.
  for (engine::GameObject* node : nodes) {
    h.tweens().Move(node->transform(), {500, 500, 0}, 1e6f);
    h.tweens().Rotate(node->transform(), {0, 0, 350}, 1e6f);
    h.tweens().Scale(node->transform(), {2, 2, 2}, 1e6f);
  }
  h.tweens().Advance(1.0f / 60);
  for (auto _ : state)
    h.tweens().Advance(1.0f / 60);
  // items per second: tweens advanced; its inverse is the cost of one tween.
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(h.tweens().ActiveCount()));
}
BENCHMARK(BM_TweenAdvance)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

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
