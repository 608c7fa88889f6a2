// Every game test starts and ends with the process-wide state of a new program, whatever the
// test before it left behind.
#include <gtest/gtest.h>

#include <memory>

#include "game/scene/process_state.h"

namespace {

class ProcessStateReset : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { ResetProcessState(); }
  void OnTestEnd(const ::testing::TestInfo&) override { ResetProcessState(); }
};

// gtest takes ownership of the listener it is given.
const bool kRegistered = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(
      std::make_unique<ProcessStateReset>().release());
  return true;
}();

}  // namespace
