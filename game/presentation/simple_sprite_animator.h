// Plays named frame sequences on the image of its own object, looking each frame up by name in
// a sprite atlas.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/presentation/sprite_animation.h"
#include "platform/engine/core/component.h"
#include "platform/engine/core/object_ref.h"
#include "platform/engine/media/sprite_atlas.h"
#include "platform/engine/ui/image.h"

namespace Korvel {

class SimpleSpriteAnimator : public engine::Component {
 public:
  static constexpr float kFrameSeconds = 0.042f;

  std::shared_ptr<const engine::SpriteAtlas> spriteAtlas;
  std::vector<SpriteAnimation> animations;

  void AddAnimation(SpriteAnimation _animations);
  // Stops playback, then replaces the first record named `animName` by `newAnimation` (or adds
  // it). Nothing plays until PlayAnimation.
  void ChangeAnimation(const std::string& animName, SpriteAnimation newAnimation);
  // Plays the last record named `animName`; the second frame shows one frame time later.
  void PlayAnimation(const std::string& animName);
  void PausAnimation();
  void ResumeAnimation();
  void StopAnimation();

  bool isPlaying() const { return IsRoutineRunning("ChangeFrames"); }
  int currentFrame() const { return frameCount; }
  const std::optional<SpriteAnimation>& current() const { return currAnimation; }

 private:
  engine::Routine ChangeFrames();
  void FetchImage();
  void Show(const std::string& frame_name);

  engine::Ref<engine::Image> image;
  int frameCount = 0;
  std::optional<SpriteAnimation> currAnimation;
};

}  // namespace Korvel
