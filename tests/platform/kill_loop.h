// Kills a writer process with SIGKILL at seeded pseudo-random moments and collects every value
// it reported as saved before it died, so a test can check that those values survived.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace killtest {

// QUIBZY_KILL_LOOPS when set to a positive number, else `fallback` (the short form for CI).
inline int KillLoops(int fallback) {
  const char* text = std::getenv("QUIBZY_KILL_LOOPS");
  if (text == nullptr)
    return fallback;
  const int loops = std::atoi(text);
  return loops > 0 ? loops : fallback;
}

// The child's side: reports that the save of `value` has returned. One 8-byte write is atomic
// on a pipe, so the parent never reads half a value.
inline void Acknowledge(int fd, long long value) {
  if (::write(fd, &value, sizeof value) != static_cast<ssize_t>(sizeof value))
    ::_exit(3);
}

struct KillResult {
  std::vector<long long> acknowledged;  // in the order the child sent them
  bool killed = false;                  // the child died of the SIGKILL, not of its own failure
};

// Where the delay before the kill is counted from.
enum class KillAfter {
  kFirstSave,  // the first acknowledgement: the kill lands in the writer's saving loop
  kStart,      // the fork: the kill may also land while the writer opens or creates its file
};

// Forks a child that runs `writer(fd)` (it must loop until killed, acknowledging on fd), lets
// it run for `delay` counted as `after` says, kills it and reaps it. Returns nullopt when the
// child could not be started.
inline std::optional<KillResult> RunAndKill(const std::function<void(int fd)>& writer,
                                            std::chrono::microseconds delay, KillAfter after) {
  int fds[2];
  if (::pipe(fds) != 0)
    return std::nullopt;
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return std::nullopt;
  }
  if (child == 0) {
    ::close(fds[0]);
    writer(fds[1]);
    ::_exit(4);
  }
  ::close(fds[1]);

  KillResult result;
  const auto read_one = [&] {
    long long value = 0;
    std::size_t got = 0;
    while (got < sizeof value) {
      const ssize_t n = ::read(fds[0], reinterpret_cast<char*>(&value) + got, sizeof value - got);
      if (n < 0 && errno == EINTR)
        continue;
      if (n <= 0)
        return false;
      got += static_cast<std::size_t>(n);
    }
    result.acknowledged.push_back(value);
    return true;
  };
  if (after == KillAfter::kStart || read_one())
    std::this_thread::sleep_for(delay);
  ::kill(child, SIGKILL);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  result.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  while (read_one()) {
  }
  ::close(fds[0]);
  return result;
}

}  // namespace killtest
