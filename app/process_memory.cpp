// Reading the resident set size from /proc/self/status, and the live heap from the allocator.
#include "app/process_memory.h"

#include <malloc.h>

#include <charconv>
#include <fstream>
#include <iterator>
#include <string>

#ifdef __SANITIZE_ADDRESS__
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace app {

namespace {

// The number of a line "Name:   1234 kB"; nullopt when the line is absent or has no number.
std::optional<long long> FieldKb(std::string_view status, std::string_view name) {
  std::size_t at = 0;
  while (at < status.size()) {
    std::size_t end = status.find('\n', at);
    if (end == std::string_view::npos)
      end = status.size();
    std::string_view line = status.substr(at, end - at);
    at = end + 1;
    if (!line.starts_with(name) || line.size() <= name.size() || line[name.size()] != ':')
      continue;
    line.remove_prefix(name.size() + 1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
      line.remove_prefix(1);
    long long value = 0;
    const auto [rest, error] = std::from_chars(line.data(), line.data() + line.size(), value);
    if (error != std::errc() || rest == line.data() || value < 0)
      return std::nullopt;
    return value;
  }
  return std::nullopt;
}

}  // namespace

std::optional<ProcessMemory> ParseProcessStatus(std::string_view status) {
  const std::optional<long long> resident = FieldKb(status, "VmRSS");
  const std::optional<long long> peak = FieldKb(status, "VmHWM");
  if (!resident || !peak)
    return std::nullopt;
  return ProcessMemory{*resident, *peak};
}

std::optional<ProcessMemory> ReadProcessMemory() {
  std::ifstream in("/proc/self/status");
  if (!in)
    return std::nullopt;
  const std::string text{std::istreambuf_iterator<char>(in), {}};
  return ParseProcessStatus(text);
}

long long LiveHeapKb() {
#ifdef __SANITIZE_ADDRESS__
  // The sanitiser replaces malloc; glibc's figures would not see its heap.
  return static_cast<long long>(__sanitizer_get_current_allocated_bytes() / 1024);
#elif defined(__EMSCRIPTEN__)
  // The browser build's allocator has only the older form.
  const struct mallinfo info = ::mallinfo();
  return static_cast<long long>(info.uordblks / 1024);
#else
  const struct mallinfo2 info = ::mallinfo2();
  return static_cast<long long>((info.uordblks + info.hblkhd) / 1024);
#endif
}

}  // namespace app
