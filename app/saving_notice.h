// The note a run that saves nothing shows at its start.
#pragma once

namespace engine {
class Engine;
}

namespace app {

// When the store saves nothing this run (another copy holds the data folder, the saved file
// cannot be read, no folder to save in), says so once: a "saving_off" event with the reason
// and a short note on screen. The warning with the details is already in the log.
void ShowSavingNotice(engine::Engine& engine);

}  // namespace app
