#pragma once
#include <cstdint>
#include <vector>

namespace vn {

/// Interleaved float PCM as a decoder produced it, before conversion to the mixer's format.
struct DecodedAudio {
  int sampleRate = 0;
  int channels = 0;
  std::vector<float> samples;  ///< interleaved, nominally in [-1, 1]

  int64_t Frames() const { return channels > 0 ? static_cast<int64_t>(samples.size()) / channels : 0; }
};

}  // namespace vn
