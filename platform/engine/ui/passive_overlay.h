// A canvas of its own over the scene for notes that must never take a press meant for the game
// beneath them (the saving note, the share toast).
#pragma once

#include <string>

#include "platform/engine/core/scene.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/fade_group.h"

namespace engine {

// The new root object, with its canvas and a fade group that neither blocks nor takes input.
inline GameObject& CreatePassiveOverlay(Scene& scene, const std::string& name) {
  GameObject& root = scene.CreateObject(name);
  root.AddComponent<Canvas>();
  auto& group = root.AddComponent<FadeGroup>();
  group.blocksInput = false;
  group.interactable = false;
  return root;
}

}  // namespace engine
