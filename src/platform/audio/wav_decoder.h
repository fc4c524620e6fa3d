#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "platform/audio/decoded_audio.h"

namespace vn {

/// RIFF/WAVE reader: PCM 8/16/24/32-bit and IEEE float 32/64-bit, mono or stereo (plain or extensible
/// format chunk). Every size is checked against the buffer; nothing past its end is read.
class WavDecoder {
 public:
  /// True when `bytes` start like a WAV file ("RIFF....WAVE").
  static bool Sniff(std::span<const uint8_t> bytes);
  /// On failure returns false with `error` saying what is wrong with the file; `out` is then left empty.
  static bool Decode(std::span<const uint8_t> bytes, DecodedAudio& out, std::string& error);
};

}  // namespace vn
