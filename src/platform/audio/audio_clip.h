#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/audio_mixer.h"
#include "platform/audio/decoded_audio.h"

namespace vn {

/// The one rate everything is mixed at; clips are converted to it when they load.
inline constexpr int MIXER_SAMPLE_RATE = 48000;


/// Immutable sound: a name, a length and its samples. Short sounds hold their samples; long ones (songs) hold
/// the file's bytes and are decoded again when played, the samples living only while a voice holds them.
/// Shared between threads: nothing observable changes after construction.
class AudioClip {
 public:
  /// `stereoSamples` must already be interleaved stereo at MIXER_SAMPLE_RATE (an odd last value is dropped).
  AudioClip(std::string name, std::vector<float> stereoSamples);

  /// Sound files larger than this are refused unread; what the game ships stays under a megabyte each.
  static constexpr uint64_t MAX_FILE_BYTES = 32ull << 20;
  /// Bytes. Clips that decode to more than this keep their file bytes instead (about 2.7 s of stereo).
  static constexpr uint64_t KEEP_DECODED_BYTES = 1ull << 19;

  /// Converts decoded PCM of any supported rate to the mixer format. Null when its rate, channels or length
  /// are outside what the decoders accept (see decoded_audio.h).
  static std::shared_ptr<AudioClip> FromDecoded(std::string name, const DecodedAudio& pcm);
  /// WAV or Ogg Vorbis, told apart by content, decoded whole once to check it. Null with `error` set when
  /// the bytes cannot be read.
  static std::shared_ptr<AudioClip> LoadMemory(std::span<const uint8_t> bytes, std::string name,
                                               std::string* error = nullptr);
  /// Memory the clip takes once decoded (`Samples()` bytes), from the file's headers alone, so that a set
  /// of files can be refused before any of them is decoded.
  static bool MeasureMemory(std::span<const uint8_t> bytes, uint64_t& clipBytes, std::string* error = nullptr);
  /// The clip's name is the file name without folder and extension. Files over MAX_FILE_BYTES are refused.
  static std::shared_ptr<AudioClip> LoadFile(const std::string& path, std::string* error = nullptr);

  /// How prefabs and the resource store name this clip ("Sounds/SFX/Win"); set by the loader before the
  /// clip is shared, empty for clips made in code.
  std::string resourcePath;

  const std::string& name() const { return name_; }
  int sampleRate() const { return MIXER_SAMPLE_RATE; }
  int channels() const { return 2; }
  int64_t frames() const { return frames_; }
  /// Seconds.
  double length() const { return static_cast<double>(frames_) / MIXER_SAMPLE_RATE; }
  /// The 16-bit samples, decoded now when no one holds them (any thread); frames() long. Silence, with a
  /// warning, should bytes that decoded when loaded not decode again.
  std::shared_ptr<const ClipSamples> Samples() const;
  /// The samples when someone holds them decoded already, else null; never decodes.
  std::shared_ptr<const ClipSamples> HeldSamples() const;
  /// True when the clip keeps only its file bytes between plays.
  bool IsCompressed() const { return !file_.empty(); }
  /// Rate and channel count of the file before conversion (for log lines and tools).
  int sourceSampleRate() const { return sourceSampleRate_; }
  int sourceChannels() const { return sourceChannels_; }

 private:
  static std::shared_ptr<AudioClip> FromFileBytes(std::vector<uint8_t> bytes, std::string name, std::string* error);
  /// Float samples in [-1, 1] to the stored 16-bit form (clamped, rounded).
  static std::shared_ptr<const ClipSamples> Quantise(const std::vector<float>& stereo);

  std::string name_;
  int64_t frames_ = 0;
  int sourceSampleRate_ = MIXER_SAMPLE_RATE;
  int sourceChannels_ = 2;
  std::shared_ptr<const ClipSamples> resident_;  // short clips
  std::vector<uint8_t> file_;                     // long clips
  mutable std::mutex decodeLock_;
  mutable std::weak_ptr<const ClipSamples> decoded_;
};

}  // namespace vn
