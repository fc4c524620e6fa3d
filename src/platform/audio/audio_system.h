#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_output.h"
#include "platform/scene/object.h"

namespace vn {

class AudioSource;
class FrameLoop;

/// Owns the mixer and the output for one frame loop, and commits each frame's audio calls in one batch after
/// LateUpdate, so that sounds started anywhere during a frame begin on the same sample.
class AudioSystem {
 public:
  /// A null `output`, or one that cannot start, is replaced by a NullAudioOutput: silent, on the clock.
  AudioSystem(FrameLoop& loop, std::unique_ptr<AudioOutput> output);
  ~AudioSystem();
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  AudioMixer& mixer() { return mixer_; }
  AudioOutput* output() const { return output_.get(); }
  /// False only when not even the silent output could start.
  bool outputStarted() const { return outputStarted_; }
  /// Unique per system for the process, so a voice started by a system that is gone is never mistaken.
  uint64_t serial() const { return serial_; }

  /// Sources with a voice, whose volume, mute and loop are pushed to the mixer before each commit.
  void Track(AudioSource* source);
  void Untrack(AudioSource* source);
  /// Runs the per-frame commit now (the frame hook does this; tests without a frame may call it).
  void CommitFrame();

 private:
  FrameLoop& loop_;
  AudioMixer mixer_;
  std::unique_ptr<AudioOutput> output_;  // declared after the mixer: stopped and freed first
  bool outputStarted_ = false;
  uint64_t serial_;
  int hookId_ = 0;
  std::vector<Ref<AudioSource>> tracked_;
};

}  // namespace vn
