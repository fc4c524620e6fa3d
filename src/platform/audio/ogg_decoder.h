#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "platform/audio/decoded_audio.h"

namespace vn {

/// Ogg Vorbis reader (stb_vorbis), mono or stereo, from a memory buffer.
class OggDecoder {
 public:
  /// True when `bytes` start with an Ogg page ("OggS").
  static bool Sniff(std::span<const uint8_t> bytes);
  /// On failure returns false with `error` set; `out` is then left empty.
  static bool Decode(std::span<const uint8_t> bytes, DecodedAudio& out, std::string& error);
};

}  // namespace vn
