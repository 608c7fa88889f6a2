// The services the program host chooses for a run: the share sheet (the desktop's, on SDL's
// clipboard and the player's pictures folder, in a window; event-only headless), and the start-up
// report of every service it set up (renderer, audio output, picture encoder, games service).
#pragma once

namespace engine {
class Engine;
}

namespace app {

// After the renderer, the audio output and the games client are set, before the scene starts.
void StartDesktopServices(engine::Engine& engine, bool windowed);

}  // namespace app
