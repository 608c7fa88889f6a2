// Reading the resident set size and its peak from a status file, and the live heap.
#include "app/process_memory.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace app {
namespace {

// Checks ParseProcessStatus on made-up status texts, ReadProcessMemory on the running test process
// and LiveHeapKb around one large allocation. Parsing yields a value only when both the resident
// and the peak line hold a usable number.
struct StatusCase {
  const char* name;
  std::string text;
  std::optional<ProcessMemory> expected;
};

TEST(ProcessMemoryTest, ParsesTheTwoLines) {
  // ProcessMemory takes the resident size first and the peak second, whichever line comes first in
  // the text. The VmRSSX case expects 2, not 1, so a matching prefix is not enough.
  const std::vector<StatusCase> cases = {
      {"kernel layout",
       "Name:\tquibzy\nVmPeak:\t  912 kB\nVmHWM:\t   20480 kB\nVmRSS:\t   18432 kB\n",
       ProcessMemory{18432, 20480}},
      {"last line without newline", "VmRSS:  7 kB\nVmHWM:  9 kB", ProcessMemory{7, 9}},
      {"a longer name sharing the prefix", "VmRSSX: 1 kB\nVmRSS: 2 kB\nVmHWM: 3 kB\n",
       ProcessMemory{2, 3}},
      {"no peak line", "VmRSS:  7 kB\n", std::nullopt},
      {"no resident line", "VmHWM:  9 kB\n", std::nullopt},
      {"no number", "VmRSS:  kB\nVmHWM:  9 kB\n", std::nullopt},
      {"negative", "VmRSS: -4 kB\nVmHWM:  9 kB\n", std::nullopt},
      {"empty", "", std::nullopt},
  };
  for (const StatusCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<ProcessMemory> got = ParseProcessStatus(c.text);
    ASSERT_EQ(got.has_value(), c.expected.has_value());
    if (got) {
      EXPECT_EQ(got->residentKb, c.expected->residentKb);
      EXPECT_EQ(got->peakResidentKb, c.expected->peakResidentKb);
    }
  }
}

TEST(ProcessMemoryTest, ThisProcessHoldsMemoryAndItsPeakIsNoLower) {
  const std::optional<ProcessMemory> memory = ReadProcessMemory();
  ASSERT_TRUE(memory.has_value());
  EXPECT_GT(memory->residentKb, 0);
  EXPECT_GE(memory->peakResidentKb, memory->residentKb);
}

TEST(ProcessMemoryTest, LiveHeapCountsABlockWhileItIsHeld) {
  const long long before = LiveHeapKb();
  // 64 << 20 bytes are 65536 kB; the checks ask for 61440 kB, leaving 4096 kB for other heap
  // changes.
  std::vector<char> block(64 << 20, 1);
  const long long held = LiveHeapKb();
  block = {};
  // Assigning an empty list may keep the vector's capacity, so the block is given back only by
  // this call.
  block.shrink_to_fit();
  EXPECT_GE(held - before, 60 << 10);
  EXPECT_LE(LiveHeapKb(), held - (60 << 10));
}

}  // namespace
}  // namespace app
