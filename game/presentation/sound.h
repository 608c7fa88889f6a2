// One named sound of the audio manager's list.
#pragma once

#include <string>

#include "platform/engine/core/object_ref.h"
#include "platform/engine/media/audio_clip.h"
#include "platform/engine/media/audio_source.h"

struct Sound {
  std::string name;
  engine::AudioClipRef clip;
  engine::Ref<engine::AudioSource> source;
};
