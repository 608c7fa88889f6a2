// How much memory the program holds as the kernel counts it: the resident set now and its peak
// so far (VmRSS and VmHWM of /proc/self/status), in kilobytes; and the heap the program holds as
// its allocator counts it. Long runs log them to show that memory stays flat from game to game.
#pragma once

#include <optional>
#include <string_view>

namespace app {

struct ProcessMemory {
  long long residentKb = 0;
  long long peakResidentKb = 0;
};

// Reads /proc/self/status; nullopt where it cannot be read or lacks either line.
std::optional<ProcessMemory> ReadProcessMemory();

// The bytes the allocator has handed out and not had back, in kilobytes: unlike the resident
// set, this leaves out freed memory the allocator keeps (the sanitiser's quarantine, glibc's
// free lists).
long long LiveHeapKb();

// The two figures from the text of a status file; nullopt when either line is missing or bad.
std::optional<ProcessMemory> ParseProcessStatus(std::string_view status);

}  // namespace app
