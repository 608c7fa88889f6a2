// One named sound of the audio manager's list.
#pragma once

#include <string>

#include "platform/engine/audio_clip.h"
#include "platform/engine/audio_source.h"
#include "platform/engine/object_ref.h"

struct Sound {
  std::string name;
  engine::AudioClipRef clip;
  engine::Ref<engine::AudioSource> source;
};
