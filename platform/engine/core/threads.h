// Whether this build can start threads. The browser build has none: work that would run on a
// thread of its own runs in place, on the caller's.
#pragma once

namespace engine {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kHasThreads = false;
#else
inline constexpr bool kHasThreads = true;
#endif

}  // namespace engine
