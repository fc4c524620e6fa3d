#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vn {

/// Sample rates a sound file may have. Real recordings sit inside; a rate far below would make the
/// conversion to the mixer rate ask for gigabytes (a 1 Hz file grows 48000 times).
inline constexpr int MIN_SOURCE_SAMPLE_RATE = 8000;
inline constexpr int MAX_SOURCE_SAMPLE_RATE = 192000;
/// Seconds. A tiny hostile file can describe hours of silence; nothing the game plays comes near this.
inline constexpr int64_t MAX_TRACK_SECONDS = 15 * 60;

/// Interleaved float PCM as a decoder produced it, before conversion to the mixer's format.
struct DecodedAudio {
  /// What a file's headers promise, read before anything is decoded, so that sizes are known (and refused)
  /// before memory is asked for.
  struct Shape {
    int sampleRate = 0;
    int channels = 0;
    int64_t frames = 0;

    /// Empty when rate, channel count and length are within what the game plays; else what is wrong.
    std::string Problem() const;
    /// Interleaved samples of the source: channels * frames, known to fit once Problem() is empty.
    size_t SampleCount() const { return static_cast<size_t>(frames) * static_cast<size_t>(channels); }
  };

  int sampleRate = 0;
  int channels = 0;
  std::vector<float> samples;  ///< interleaved, nominally in [-1, 1]

  int64_t Frames() const { return channels > 0 ? static_cast<int64_t>(samples.size()) / channels : 0; }
};

}  // namespace vn
