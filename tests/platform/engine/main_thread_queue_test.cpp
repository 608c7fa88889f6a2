// Tests for the queue that hands jobs from worker threads to the main thread.
#include "platform/engine/core/main_thread_queue.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

namespace engine {
namespace {

// Posts small jobs that append numbers to a list, then checks that nothing runs until Drain is
// called and that Drain runs jobs in posted order on the calling thread. Pending tells how many
// jobs wait, and Drain returns how many it ran.
TEST(MainThreadQueueTest, RunsJobsInPostedOrderOnlyWhenDrained) {
  MainThreadQueue queue;
  std::vector<int> ran;
  for (int i = 0; i < 3; ++i)
    queue.Post([&ran, i] { ran.push_back(i); });
  EXPECT_TRUE(ran.empty());
  EXPECT_EQ(queue.Pending(), 3u);

  EXPECT_EQ(queue.Drain(), 3u);
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(queue.Pending(), 0u);
  EXPECT_EQ(queue.Drain(), 0u);
}

TEST(MainThreadQueueTest, JobsPostedWhileDrainingWaitForTheNextDrain) {
  MainThreadQueue queue;
  std::vector<int> ran;
  queue.Post([&] {
    ran.push_back(1);
    // Posted in the middle of a drain, this job stays out of the current batch, so a job that
    // posts itself again cannot keep Drain from returning.
    queue.Post([&] { ran.push_back(3); });
  });
  queue.Post([&] { ran.push_back(2); });

  EXPECT_EQ(queue.Drain(), 2u);
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
  EXPECT_EQ(queue.Pending(), 1u);
  EXPECT_EQ(queue.Drain(), 1u);
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

TEST(MainThreadQueueTest, EmptyJobsAreIgnored) {
  MainThreadQueue queue;
  queue.Post({});
  EXPECT_EQ(queue.Pending(), 0u);
  EXPECT_EQ(queue.Drain(), 0u);
}

TEST(MainThreadQueueTest, ThrowingJobLeavesTheRestQueuedInOrder) {
  MainThreadQueue queue;
  std::vector<int> ran;
  queue.Post([&] { ran.push_back(1); });
  queue.Post([] { throw std::runtime_error("boom"); });
  queue.Post([&] { ran.push_back(2); });
  queue.Post([&] { ran.push_back(3); });
  // The exception leaves Drain and the throwing job is gone, but the jobs behind it stay queued.
  EXPECT_THROW(queue.Drain(), std::runtime_error);
  EXPECT_EQ(ran, (std::vector<int>{1}));

  queue.Post([&] { ran.push_back(4); });
  // Jobs 2 and 3 were left over and 4 joined behind them.
  EXPECT_EQ(queue.Pending(), 3u);
  EXPECT_EQ(queue.Drain(), 3u);
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3, 4}));
}

TEST(MainThreadQueueTest, CollectsJobsFromManyThreadsKeepingEachThreadsOrder) {
  constexpr int kThreads = 4;
  constexpr int kJobsEach = 1000;
  MainThreadQueue queue;
  std::vector<std::pair<int, int>> ran;  // only touched by Drain on this thread
  std::vector<std::thread> posters;
  for (int t = 0; t < kThreads; ++t) {
    posters.emplace_back([&queue, &ran, t] {
      for (int i = 0; i < kJobsEach; ++i)
        queue.Post([&ran, t, i] { ran.emplace_back(t, i); });
    });
  }
  // Joining first makes the count below exact: 4 threads with 1000 jobs each give 4000.
  for (auto& poster : posters)
    poster.join();

  EXPECT_EQ(queue.Pending(), std::size_t{kThreads * kJobsEach});
  EXPECT_EQ(queue.Drain(), std::size_t{kThreads * kJobsEach});
  ASSERT_EQ(ran.size(), std::size_t{kThreads * kJobsEach});
  std::vector<int> next(kThreads, 0);
  for (const auto& [thread, index] : ran) {
    // Jobs of different threads may interleave, but each thread's indexes must rise from 0 without
    // a gap.
    ASSERT_EQ(index, next[thread]) << "thread " << thread;
    ++next[thread];
  }
}

}  // namespace
}  // namespace engine
