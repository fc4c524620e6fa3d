#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace vn {

class AudioClip;
/// Interleaved stereo 16-bit frames at the mixer's rate, scaled by CLIP_SAMPLE_SCALE as they are mixed: half
/// the memory of float samples, which matters for a song of twelve decoded tracks.
using ClipSamples = std::vector<int16_t>;
inline constexpr float CLIP_SAMPLE_SCALE = 1.0f / 32768.0f;

/// Handle to one sound in the mixer. It reads as stopped once the sound ran to its end or was stopped, and a
/// stale handle never reaches a sound started later in the same slot.
struct AudioVoice {
  uint32_t slot = 0;
  uint32_t generation = 0;  ///< 0: no voice
  constexpr bool IsNull() const { return generation == 0; }
  constexpr bool operator==(const AudioVoice&) const = default;
};

/// Mixes clips into interleaved stereo float at MIXER_SAMPLE_RATE.
///
/// Two sides: the main thread issues calls, which are queued and handed over together by CommitFrame; the
/// output thread calls Render, which applies every handed-over batch at the first sample of its block. So
/// everything started during one frame starts on the same output sample, and looping clips of equal length
/// stay sample-aligned for as long as they play. Render takes a lock only to swap two vectors and does not
/// allocate; clips stay alive on the main side until the mixing side has let go of them.
class AudioMixer {
 public:
  static constexpr int MAX_VOICES = 256;
  /// 5 ms: a volume change glides over this many frames instead of stepping (a step clicks).
  static constexpr int RAMP_FRAMES = 240;

  AudioMixer();
  ~AudioMixer();
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  // Main thread. Calls take effect at the next CommitFrame; reads answer as if they already had.

  /// Volume 0..1. `startFrame` is a frame of the clip (wrapped for a looping clip). Null voice (with a
  /// warning) when all MAX_VOICES are busy or the clip is empty. A compressed clip not held decoded starts
  /// decoding on a worker thread; the next CommitFrame waits for every decode of its batch, so the tracks of
  /// a song started in one frame decode side by side and still start on one sample.
  AudioVoice Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop, int64_t startFrame = 0);
  /// Fades out over RAMP_FRAMES, then frees the voice. The handle reads as stopped at once.
  void Stop(AudioVoice voice);
  void Pause(AudioVoice voice);
  void Resume(AudioVoice voice);
  /// 0..1; glides over RAMP_FRAMES without moving the play position.
  void SetVolume(AudioVoice voice, float volume);
  void SetLoop(AudioVoice voice, bool loop);
  /// Frame of the clip.
  void Seek(AudioVoice voice, int64_t frame);
  void StopAll();
  /// 0..1 over the whole mix, also glided.
  void SetMasterVolume(float volume);
  float MasterVolume() const { return masterVolume_; }

  /// The voice still holds its slot: playing, paused, or stopped and still fading out.
  bool IsAlive(AudioVoice voice) const { return Live(voice) != nullptr; }
  /// Started and neither paused, stopped nor run to its end.
  bool IsPlaying(AudioVoice voice) const;
  bool IsPaused(AudioVoice voice) const;
  /// Play position as a frame of the clip; 0 for a voice that is gone.
  int64_t Position(AudioVoice voice) const;
  /// Slots in use, counting stopped voices still fading out.
  int VoiceCount() const { return static_cast<int>(usedSlots_.size()); }

  /// Hands the calls made since the last commit to the mixing side as one batch, and frees the slots of
  /// voices that ended. The audio system calls it once per frame after LateUpdate.
  void CommitFrame();

  // Output thread (or the main thread for the headless output).

  /// Overwrites `out` with `frames` stereo frames (2 * frames floats).
  void Render(float* out, int frames);
  /// When nothing plays, nothing was handed over and the master volume holds still, counts `frames` as
  /// rendered without writing them (they would all be zero) and returns true; else does nothing and returns
  /// false. Lets an output that throws the mix away skip the work of mixing silence.
  bool SkipSilent(int frames);
  /// Frames rendered since construction.
  int64_t RenderedFrames() const { return renderedFrames_.load(std::memory_order_acquire); }

 private:
  enum class Op : uint8_t { Play, Stop, Pause, Resume, Volume, Loop, Seek, Master };
  enum class VoiceState : uint8_t { Idle, Playing, Paused, Stopping, Done };
  enum class Wanted : uint8_t { Playing, Paused, Stopped };

  struct Command {
    Op op = Op::Play;
    bool flag = false;
    uint32_t slot = 0;
    uint32_t generation = 0;
    uint32_t epoch = 0;
    float value = 0;
    int64_t frame = 0;
    const int16_t* samples = nullptr;
    int64_t frames = 0;
  };

  // Mixing side, touched only inside Render.
  struct Voice {
    const int16_t* samples = nullptr;
    int64_t frames = 0;
    int64_t pos = 0;
    float gain = 0;
    float target = 0;
    float step = 0;
    int rampLeft = 0;
    bool loop = false;
    bool listed = false;
    VoiceState state = VoiceState::Idle;
    uint32_t generation = 0;
    uint32_t epoch = 0;
  };

  // What the mixing side last reported about a slot, read by the main thread.
  struct Decodes;  // decodes in flight for plays not yet committed

  struct Published {
    std::atomic<uint64_t> status{0};  ///< generation << 32 | (epoch & 0xFFFFFF) << 8 | state
    std::atomic<int64_t> position{0};
  };

  // Main side.
  struct Slot {
    uint32_t generation = 1;
    bool inUse = false;
    Wanted wanted = Wanted::Stopped;
    uint32_t epoch = 0;
    int64_t pendingPosition = 0;
    int64_t clipFrames = 0;
    std::shared_ptr<const AudioClip> clip;
    std::shared_ptr<const ClipSamples> samples;  // what the mixing side reads
  };

  const Slot* Live(AudioVoice voice) const;
  Slot* Live(AudioVoice voice);
  void Queue(Op op, AudioVoice voice, Command command);
  void Queue(Op op, AudioVoice voice);
  /// True when the mixing side reports this use of the slot in the given state.
  bool Reported(uint32_t slot, VoiceState state) const;

  void Apply(const Command& command);
  void StartRamp(Voice& voice, float target);
  void MixVoice(Voice& voice, float* out, int frames);
  void Publish(uint32_t slot);

  // Main side.
  std::vector<Slot> slots_;
  std::vector<uint32_t> freeSlots_;
  std::vector<uint32_t> usedSlots_;  // indices of the slots in use, ascending
  float masterVolume_ = 1;
  std::vector<Command> pending_;
  std::unique_ptr<Decodes> decodes_;

  // Shared.
  std::mutex handOver_;
  std::vector<Command> committed_;
  std::atomic<bool> handedOver_{false};  // committed_ holds commands: Render takes the lock only then
  std::unique_ptr<Published[]> published_;
  std::atomic<int64_t> renderedFrames_{0};

  // Mixing side.
  std::vector<Command> applying_;
  std::vector<Voice> voices_;
  std::array<uint16_t, MAX_VOICES> listed_{};
  int listedCount_ = 0;
  float masterGain_ = 1;
  float masterTarget_ = 1;
  float masterStep_ = 0;
  int masterRampLeft_ = 0;
};

}  // namespace vn
