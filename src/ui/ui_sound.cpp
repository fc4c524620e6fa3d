/*
 * Passes an effect to the sound controller, if one exists, with -1 as its time.
 */
#include "ui/ui_sound.h"

#include "audio/sound_controller.h"

void UISound::Play(EIDSoundEffect effect, float volume) {
  if (SoundController* sound = SoundController::Instance()) sound->PlayEffect(effect, -1.0f, volume);
}
