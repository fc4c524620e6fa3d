#pragma once
#include <cstdint>
#include <string>

#include "platform/audio/audio_output.h"

namespace vn {

/// The sound device through SDL2: its callback thread pulls the mixer. When no device opens (no sound
/// hardware, no sound server) it falls back to SDL's "dummy" driver, which consumes the mix in real time,
/// so the game runs the same with or without sound.
class SdlAudioOutput : public AudioOutput {
 public:
  /// `bufferFrames`: device buffer, a power of two (512 frames is about 11 ms at 48 kHz).
  explicit SdlAudioOutput(int bufferFrames = 512);
  ~SdlAudioOutput() override;
  SdlAudioOutput(const SdlAudioOutput&) = delete;
  SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

  bool Start(AudioMixer& mixer) override;
  void Stop() override;
  std::string Name() const override;
  /// True when the real device could not be opened and the dummy driver stands in.
  bool usingDummyDriver() const { return dummy_; }

 private:
  bool Open();
  static void Callback(void* self, uint8_t* stream, int length);

  int bufferFrames_;
  AudioMixer* mixer_ = nullptr;
  uint32_t device_ = 0;
  bool subsystemUp_ = false;
  bool dummy_ = false;
  std::string driver_;
};

}  // namespace vn
