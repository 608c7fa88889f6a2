// How many processors this process may run on: the affinity mask's count, so a program pinned
// to one core (taskset, a container's cpuset) sizes its thread pools for that one core.
#pragma once

namespace engine {

// At least 1.
int UsableCores();

}  // namespace engine
