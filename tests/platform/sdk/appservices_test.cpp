// The app-services SDK: status names, the check's worker thread, the default app and the
// online-services answer through the main-thread queue.
#include <gtest/gtest.h>

#include <thread>

#include "platform/sdk/appservices/app.h"
#include "platform/sdk/appservices/dependency_check.h"
#include "platform/sdk/appservices/online_services.h"

namespace {

using appservices::DependencyStatus;

// Checks the round trip between statuses and their names, the callback of the dependency check and
// the answer of the online services. The status test walks the enum by number from 0 to
// kUnavailableOther, so it relies on the values having no gaps. The two asynchronous calls get
// callbacks that write to locals by reference, so a test has to wait for the check or drain the
// queue before it reads them.
TEST(AppServices, StatusNamesReadBack) {
  for (int i = 0; i <= static_cast<int>(DependencyStatus::kUnavailableOther); ++i) {
    const auto status = static_cast<DependencyStatus>(i);
    EXPECT_EQ(appservices::ParseDependencyStatus(appservices::DependencyStatusName(status)),
              status);
  }
  EXPECT_EQ(appservices::DependencyStatusName(DependencyStatus::kAvailable), "Available");
  EXPECT_FALSE(appservices::ParseDependencyStatus("available"));
}

TEST(AppServices, TheCheckReportsItsOutcomeOnAWorkerThread) {
  std::thread::id reported_on;
  DependencyStatus reported = DependencyStatus::kAvailable;
  auto check = appservices::CheckAndFixDependenciesAsync(DependencyStatus::kUnavailableUpdating,
                                                         [&](DependencyStatus s) {
                                                           reported = s;
                                                           reported_on = std::this_thread::get_id();
                                                         });
  // The worker writes both locals, so reading them before Wait() would be a data race.
  check.Wait();
  EXPECT_EQ(reported, DependencyStatus::kUnavailableUpdating);
  EXPECT_NE(reported_on, std::this_thread::get_id());
  EXPECT_EQ(&appservices::App::DefaultInstance(), &appservices::App::DefaultInstance());
}

TEST(AppServices, OnlineServicesAnswerOnlyWhenTheQueueDrains) {
  for (const char* name : {"production", ""}) {
    engine::MainThreadQueue queue;
    std::optional<appservices::InitializationResult> result;
    appservices::InitializationOptions options;
    options.SetEnvironmentName(name);
    appservices::InitializeOnlineServicesAsync(options, queue, [&](auto r) { result = r; });
    // The optional is still empty here, which shows that the call itself did not run the callback;
    // Drain() on this thread does.
    EXPECT_FALSE(result);
    queue.Drain();
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, *name ? appservices::InitializationResult::kSucceeded
                             : appservices::InitializationResult::kFailed);
  }
}

}  // namespace
