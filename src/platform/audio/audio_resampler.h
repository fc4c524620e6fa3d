#pragma once
#include <cstdint>
#include <vector>

#include "platform/audio/decoded_audio.h"

namespace vn {

/// Converts decoded PCM to interleaved stereo at another rate (4-point cubic Hermite interpolation).
class AudioResampler {
 public:
  /// Output length is round(frames * outRate / inRate), so equal-length inputs stay equal-length outputs
  /// (tracks of one song keep looping in step). Mono is copied to both channels. Callers check the input's
  /// shape first (DecodedAudio::Shape::Problem); an output too large to address comes back empty.
  static std::vector<float> ToStereo(const DecodedAudio& in, int outRate);
  /// -1 when the product overflows (only for lengths far past MAX_TRACK_SECONDS).
  static int64_t OutputFrames(int64_t inFrames, int inRate, int outRate);
};

}  // namespace vn
