#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "platform/audio/decoded_audio.h"

namespace vn {

/// RIFF/WAVE reader: PCM 8/16/24/32-bit and IEEE float 32/64-bit, mono or stereo (plain or extensible
/// format chunk), at MIN_SOURCE_SAMPLE_RATE..MAX_SOURCE_SAMPLE_RATE and at most MAX_TRACK_SECONDS long.
/// Every size is checked against the buffer; nothing past its end is read.
class WavDecoder {
 public:
  /// True when `bytes` start like a WAV file ("RIFF....WAVE").
  static bool Sniff(std::span<const uint8_t> bytes);
  /// Rate, channels and length from the headers alone, checked against the limits above; nothing is decoded.
  static bool Probe(std::span<const uint8_t> bytes, DecodedAudio::Shape& shape, std::string& error);
  /// On failure returns false with `error` saying what is wrong with the file; `out` is then left empty.
  static bool Decode(std::span<const uint8_t> bytes, DecodedAudio& out, std::string& error);
};

}  // namespace vn
