#pragma once
#include <cstdint>
#include <vector>

#include "platform/audio/audio_output.h"

namespace vn {

/// Headless output: each frame it mixes as many samples as the virtual clock's unscaled time moved on, on the
/// main thread, so play positions follow the clock exactly and tests can check them.
class NullAudioOutput : public AudioOutput {
 public:
  bool Start(AudioMixer& mixer) override;
  void Stop() override;
  void Update(const TimeState& time) override;
  std::string Name() const override { return "none"; }

  /// Mixes `frames` more frames at once (independent of the clock).
  void Pull(int64_t frames);
  /// Keeps every mixed frame (interleaved stereo) for inspection.
  void SetCapture(bool on) { capture_ = on; }
  const std::vector<float>& Captured() const { return captured_; }
  void ClearCaptured() { captured_.clear(); }
  /// Frames pulled by the last Update.
  int64_t LastPulled() const { return lastPulled_; }

 private:
  AudioMixer* mixer_ = nullptr;
  bool clockSeen_ = false;
  double startTime_ = 0;  // unscaled clock time when pulling began
  int64_t pulled_ = 0;    // frames pulled by Update since startTime_
  int64_t lastPulled_ = 0;
  bool capture_ = false;
  std::vector<float> buffer_;
  std::vector<float> captured_;
};

}  // namespace vn
