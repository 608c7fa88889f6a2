// The priority of the background workers (art rasterising, sound making).
#pragma once

namespace engine {

// Lowers the calling thread to the lowest normal priority (nice 19): it runs on the time the
// game's own thread leaves unused, yet, unlike an idle-class thread, it is never starved on a
// busy machine, so waiting for it (at quit) always ends soon.
void LowerThisThreadsPriority();

}  // namespace engine
