#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "platform/audio/decoded_audio.h"

namespace vn {

/// Ogg Vorbis reader (the reference libvorbisfile), mono or stereo, from a memory buffer. Strict: a stream
/// with lost or damaged pages, or cut short before its end-of-stream page, is refused, not played short.
class OggDecoder {
 public:
  /// True when `bytes` start with an Ogg page ("OggS").
  static bool Sniff(std::span<const uint8_t> bytes);
  /// Rate, channels and length from the stream's headers and last page, checked against the limits of
  /// decoded_audio.h; nothing is decoded.
  static bool Probe(std::span<const uint8_t> bytes, DecodedAudio::Shape& shape, std::string& error);
  /// On failure returns false with `error` set; `out` is then left empty.
  static bool Decode(std::span<const uint8_t> bytes, DecodedAudio& out, std::string& error);
};

}  // namespace vn
