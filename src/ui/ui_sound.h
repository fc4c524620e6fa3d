#pragma once
#include "audio/e_id_sound_effect.h"

/// The screens' sound effects: the default length at full volume, nothing without a sound controller.
class UISound {
 public:
  static void Play(EIDSoundEffect effect, float volume = 1.0f);
};
