// Per-thread nice values: on Linux setpriority on a thread id changes that thread alone. A build
// without thread ids (the browser's, which has no threads) leaves the priority as it is.
#include "platform/engine/core/thread_priority.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace engine {

void LowerThisThreadsPriority() {
#ifdef SYS_gettid
  const auto thread = static_cast<id_t>(syscall(SYS_gettid));
  setpriority(PRIO_PROCESS, thread, 19);
#endif
}

}  // namespace engine
