#pragma once
#include <string>

namespace vn {

class AudioMixer;
struct TimeState;

/// Where the mix goes: a sound device pulling from its own thread, or nothing at all.
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  /// Begins pulling `mixer`. False when no device can be used; the game then runs silent.
  virtual bool Start(AudioMixer& mixer) = 0;
  /// After it returns the mixer is not touched again.
  virtual void Stop() = 0;
  /// Main thread, once per frame right after the frame's audio calls were committed.
  virtual void Update(const TimeState& /*time*/) {}
  /// For log lines ("none", "SDL pulseaudio", ...).
  virtual std::string Name() const = 0;
};

}  // namespace vn
