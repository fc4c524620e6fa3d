/*
 * Plays the mixer through an SDL device whose callback runs on SDL's own thread, falling back to
 * the dummy driver if the first open fails. The callback reads mixer_ without a lock, so the
 * pointer is set before the device starts and cleared only after it has closed.
 */
#include "platform/backend/sdl_audio_output.h"

#include <SDL.h>

#include <algorithm>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/core/log.h"

namespace vn {

// Both limits fit the 16-bit field that Open passes to SDL.
SdlAudioOutput::SdlAudioOutput(int bufferFrames) : bufferFrames_(std::clamp(bufferFrames, 64, 8192)) {}

SdlAudioOutput::~SdlAudioOutput() { Stop(); }

bool SdlAudioOutput::Open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  subsystemUp_ = true;
  SDL_AudioSpec want{};
  want.freq = MIXER_SAMPLE_RATE;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = static_cast<Uint16>(bufferFrames_);
  want.callback = [](void* self, Uint8* stream, int length) { Callback(self, stream, length); };
  want.userdata = this;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts our 48 kHz float stereo to whatever the device wants.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  // SDL picks its driver when the subsystem starts, so it must be shut down here for Start's
  // second attempt to pick up the dummy hint.
  if (device_ == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystemUp_ = false;
    return false;
  }
  const char* driver = SDL_GetCurrentAudioDriver();
  driver_ = driver ? driver : "unknown";
  return true;
}

bool SdlAudioOutput::Start(AudioMixer& mixer) {
  Stop();
  mixer_ = &mixer;
  dummy_ = false;
  if (!Open()) {
    Log::Warning(std::string("Audio: no sound device (") + SDL_GetError() + "); using SDL's dummy driver");
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    const bool opened = Open();
    // Reset whether or not the open worked, so that a later Start tries the real driver again.
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!opened) {
      Log::Error(std::string("Audio: the dummy driver failed too (") + SDL_GetError() + "); no audio output");
      mixer_ = nullptr;
      return false;
    }
    dummy_ = true;
  }
  // SDL opens devices paused; callbacks begin only here, with mixer_ already set.
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlAudioOutput::Stop() {
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);  // returns once the callback has finished for good
    device_ = 0;
  }
  if (subsystemUp_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystemUp_ = false;
  }
  mixer_ = nullptr;
}

std::string SdlAudioOutput::Name() const { return driver_.empty() ? "SDL" : "SDL " + driver_; }

void SdlAudioOutput::Callback(void* self, uint8_t* stream, int length) {
  auto* out = static_cast<SdlAudioOutput*>(self);
  auto* samples = reinterpret_cast<float*>(stream);
  // `length` is in bytes and a stereo frame takes 8, so 4096 bytes are 512 frames.
  const int frames = length / static_cast<int>(2 * sizeof(float));
  if (!out->mixer_) {
    std::fill(samples, samples + 2 * frames, 0.0f);
    return;
  }
  out->mixer_->Render(samples, frames);
  // The mix may sum past full scale; clip here rather than let the conversion wrap.
  for (int i = 0; i < 2 * frames; ++i) samples[i] = std::clamp(samples[i], -1.0f, 1.0f);
}

}  // namespace vn
