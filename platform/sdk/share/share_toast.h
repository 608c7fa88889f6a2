// The short note the share sheet shows: a text label on its own overlay canvas that holds for
// a moment, fades out and removes itself.
#pragma once

#include <string>

#include "platform/engine/core/component.h"
#include "platform/engine/core/object_ref.h"

namespace engine {
class GameObject;
}

namespace share {

class ShareToast : public engine::Component {
 public:
  float holdSeconds = 2.0f;
  float fadeSeconds = 0.4f;

  // A new root object above everything drawn so far; none when no engine runs.
  static engine::Ref<engine::GameObject> Show(const std::string& message, float holdSeconds,
                                              float fadeSeconds);

  void OnFrame() override;

 private:
  double elapsed_ = 0.0;
  bool leaving_ = false;
};

}  // namespace share
