// The affinity mask read through sched_getaffinity; the core count when it cannot be read.
#include "platform/engine/core/usable_cores.h"

#include <sched.h>

#include <algorithm>
#include <thread>

namespace engine {

int UsableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0)
    return std::max(1, CPU_COUNT(&set));
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

}  // namespace engine
