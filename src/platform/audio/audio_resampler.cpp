/*
 * Turns decoded mono or stereo PCM into interleaved stereo at the requested rate. ToStereo copies
 * samples when the rates match; otherwise it takes the length from OutputFrames and evaluates a
 * cubic over four neighbouring source frames for each output sample. No state is kept between
 * calls.
 */
#include "platform/audio/audio_resampler.h"

#include <algorithm>

namespace vn {

int64_t AudioResampler::OutputFrames(int64_t inFrames, int inRate, int outRate) {
  if (inRate <= 0 || outRate <= 0 || inFrames <= 0) return 0;
  int64_t scaled = 0;
  // Adding half the divisor rounds to nearest: 100 frames from 44100 to 48000 Hz give 4822050 /
  // 44100 = 109, where plain division would give 108.
  if (__builtin_mul_overflow(inFrames, static_cast<int64_t>(outRate), &scaled) ||
      __builtin_add_overflow(scaled, static_cast<int64_t>(inRate / 2), &scaled))
    return -1;
  return scaled / inRate;
}

std::vector<float> AudioResampler::ToStereo(const DecodedAudio& in, int outRate) {
  const int64_t inFrames = in.Frames();
  const int ch = in.channels;
  std::vector<float> out;
  if (inFrames <= 0 || (ch != 1 && ch != 2)) return out;
  const float* src = in.samples.data();
  if (in.sampleRate == outRate) {
    out.resize(static_cast<size_t>(inFrames) * 2);
    for (int64_t i = 0; i < inFrames; ++i) {
      out[2 * i] = src[i * ch];
      // For mono, ch - 1 is 0, so both outputs read the same sample.
      out[2 * i + 1] = src[i * ch + ch - 1];
    }
    return out;
  }
  const int64_t outFrames = OutputFrames(inFrames, in.sampleRate, outRate);
  // Checked before the resize, because a negative length cast to size_t would become huge.
  if (outFrames < 0 || static_cast<uint64_t>(outFrames) > out.max_size() / 2) return out;
  out.resize(static_cast<size_t>(outFrames) * 2);
  const int64_t last = inFrames - 1;
  // The window reaches from k - 1 to k + 2, so the clamp repeats the first or last frame at the
  // clip's ends.
  auto at = [&](int64_t frame, int c) { return src[std::clamp<int64_t>(frame, 0, last) * ch + c]; };
  for (int64_t i = 0; i < outFrames; ++i) {
    // Exact rational position, so no drift builds up over a long clip.
    const int64_t num = i * in.sampleRate;
    const int64_t k = num / outRate;
    // From 44100 to 48000 Hz, output frame 2 has num 88200, so k = 1 and t = 40200 / 48000 =
    // 0.8375.
    const float t = static_cast<float>(num % outRate) / static_cast<float>(outRate);
    for (int c = 0; c < 2; ++c) {
      const int sc = c < ch ? c : 0;
      const float p0 = at(k - 1, sc), p1 = at(k, sc), p2 = at(k + 1, sc), p3 = at(k + 2, sc);
      // Catmull-Rom form of the cubic Hermite spline through p1..p2.
      const float a = -0.5f * p0 + 1.5f * p1 - 1.5f * p2 + 0.5f * p3;
      const float b = p0 - 2.5f * p1 + 2.0f * p2 - 0.5f * p3;
      const float cc = -0.5f * p0 + 0.5f * p2;
      out[2 * i + c] = ((a * t + b) * t + cc) * t + p1;
    }
  }
  return out;
}

}  // namespace vn
