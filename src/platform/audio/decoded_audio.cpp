/*
 * Validates the shape of decoded audio, returning a message for the first limit broken, or an
 * empty string when channels, rate and length are all acceptable.
 */
#include "platform/audio/decoded_audio.h"

namespace vn {

std::string DecodedAudio::Shape::Problem() const {
  if (channels != 1 && channels != 2) return std::to_string(channels) + " channels; only mono and stereo are supported";
  if (sampleRate < MIN_SOURCE_SAMPLE_RATE || sampleRate > MAX_SOURCE_SAMPLE_RATE)
    return "sample rate " + std::to_string(sampleRate) + " Hz is outside " + std::to_string(MIN_SOURCE_SAMPLE_RATE) +
           ".." + std::to_string(MAX_SOURCE_SAMPLE_RATE) + " Hz";
  // Only a negative count is refused; zero frames pass, and ToStereo returns an empty result for
  // them.
  if (frames < 0) return "the length is unknown";
  // Rate and seconds are both bounded, so this product cannot overflow.
  if (frames > MAX_TRACK_SECONDS * sampleRate)
    return "longer than " + std::to_string(MAX_TRACK_SECONDS / 60) + " minutes";
  return {};
}

}  // namespace vn
