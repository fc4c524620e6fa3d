#pragma once
#include <cstdint>
#include <memory>

#include "platform/audio/audio_mixer.h"
#include "platform/scene/behaviour.h"

namespace vn {

class AudioClip;
class AudioSystem;

/// Plays a clip through the current AudioSystem. Fields may be written at any time during a frame; the
/// mixer picks them up when the frame commits. The sound stops when the object is disabled or destroyed.
class AudioSource : public Behaviour {
  VN_COMPONENT(AudioSource, Behaviour)

 public:
  std::shared_ptr<AudioClip> clip;
  float volume = 1;  ///< 0..1
  bool loop = false;
  bool playOnAwake = true;  ///< plays `clip` whenever the source becomes enabled
  bool mute = false;        ///< silent, but the position keeps moving

  AudioSource() = default;
  /// Copies the settings, never the sound playing on the original.
  AudioSource(const AudioSource& other);
  ~AudioSource() override;

  /// Starts `clip` from the beginning (or from a time set while stopped); a sound already playing restarts.
  void Play();
  void Stop();
  void Pause();
  void UnPause();
  bool isPlaying() const;
  /// Seconds into the clip.
  float time() const;
  void SetTime(float seconds);
  /// Frames into the clip, at the mixer's rate.
  int64_t timeSamples() const;
  void SetTimeSamples(int64_t frame);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  /// Pushes changed settings to the mixer; false once there is nothing left to follow. Called by the
  /// audio system before each commit.
  bool SyncToMixer(AudioSystem& system);

 private:
  /// The mixer that holds this source's voice, or null when there is no voice (or its system is gone).
  AudioSystem* System() const;  // its game's
  AudioMixer* VoiceMixer() const;
  void Release();
  float EffectiveVolume() const;

  AudioVoice voice_;
  uint64_t systemSerial_ = 0;
  float sentVolume_ = 0;
  bool sentLoop_ = false;
  int64_t startFrame_ = 0;  // set while stopped, used by the next Play
};

}  // namespace vn
