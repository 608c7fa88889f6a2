// Frame-by-frame playback.
#include "game/presentation/simple_sprite_animator.h"

#include "platform/engine/core/engine.h"
#include "platform/engine/core/game_object.h"

namespace Korvel {

// Steps through a named list of frames on the object's image, one timed routine per frame.
// PlayAnimation copies the chosen record and starts ChangeFrames, which waits one frame time,
// shows the next frame and starts itself again under the same name. Pausing and isPlaying find the
// routine by that name. The frame counter and the copied record carry the state from step to step
// and survive a pause.
void SimpleSpriteAnimator::AddAnimation(SpriteAnimation _animations) {
  animations.push_back(std::move(_animations));
}

void SimpleSpriteAnimator::FetchImage() {
  if (!image)
    image = engine::Ref<engine::Image>(gameObject().GetComponent<engine::Image>());
}

void SimpleSpriteAnimator::ChangeAnimation(const std::string& animName,
                                           SpriteAnimation newAnimation) {
  StopAllRoutines();
  frameCount = 0;
  currAnimation.reset();
  FetchImage();
  for (auto it = animations.begin(); it != animations.end(); ++it) {
    if (it->name == animName) {
      animations.erase(it);
      break;
    }
  }
  animations.push_back(std::move(newAnimation));
}

void SimpleSpriteAnimator::PlayAnimation(const std::string& animName) {
  StopAllRoutines();
  frameCount = 0;
  currAnimation.reset();
  FetchImage();
  const SpriteAnimation* found = nullptr;
  for (const SpriteAnimation& a : animations) {
    if (a.name == animName)
      found = &a;
  }
  // A record without frames or with no pace could never show anything: treat it as missing.
  if (found == nullptr || found->frameTotal() == 0 || !(found->speed > 0.0f)) {
    engine::Engine::Current().log().Warning(gameObject().name() + " : " + animName + " Not Found!");
    return;
  }
  // A copy, so later changes to the list of animations cannot pull the record from under the
  // routine; the frame names stay shared.
  currAnimation = *found;
  StartRoutine("ChangeFrames", ChangeFrames());
}

void SimpleSpriteAnimator::PausAnimation() {
  StopRoutine("ChangeFrames");
}

// Continues from the kept counter after a full new wait. After StopAnimation there is no record,
// and the routine ends without showing anything.
void SimpleSpriteAnimator::ResumeAnimation() {
  StartRoutine("ChangeFrames", ChangeFrames());
}

void SimpleSpriteAnimator::StopAnimation() {
  StopAllRoutines();
  currAnimation.reset();
  frameCount = 0;
}

void SimpleSpriteAnimator::Show(const std::string& frame_name) {
  if (engine::Image* img = image.get()) {
    img->sprite = spriteAtlas ? spriteAtlas->Get(frame_name) : nullptr;
  }
}

engine::Routine SimpleSpriteAnimator::ChangeFrames() {
  if (!currAnimation) {
    co_await engine::WaitEndOfFrame{};
    co_return;
  }
  // At speed 0.5 this waits 0.042 / 0.5 = 0.084 seconds. PlayAnimation has already refused speeds
  // that are not above zero.
  co_await engine::WaitSeconds{kFrameSeconds / currAnimation->speed};
  ++frameCount;
  const std::vector<std::string>& frames = *currAnimation->frames;
  if (frameCount < static_cast<int>(frames.size())) {
    Show(frames[static_cast<std::size_t>(frameCount)]);
  } else if (currAnimation->loop) {
    frameCount = 0;
    Show(frames[0]);
  } else {
    // A sequence that does not loop ends here, with its last frame left on the image.
    co_return;
  }
  StartRoutine("ChangeFrames", ChangeFrames());
}

}  // namespace Korvel
