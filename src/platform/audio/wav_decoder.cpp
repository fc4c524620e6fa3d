/*
 * Reads a WAV buffer in two stages: a walk over the chunks finds the format and the sample bytes,
 * then the samples are converted to float. Probe and Decode share the first stage and the limits
 * check in Shape::Problem, so they accept the same files, and Decode allocates only after both
 * have passed. The located samples are a view into the caller's buffer, and no state is kept
 * between calls.
 */
#include "platform/audio/wav_decoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

namespace vn {

namespace {

constexpr uint16_t FORMAT_PCM = 1;
constexpr uint16_t FORMAT_FLOAT = 3;
constexpr uint16_t FORMAT_EXTENSIBLE = 0xFFFE;

uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t ReadU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

struct Format {
  uint16_t tag = 0;
  int channels = 0;
  int sampleRate = 0;
  int blockAlign = 0;
  int bits = 0;
};

// The caller must have checked that `size` bytes are readable at `p`. On failure `f` may be half
// filled; Locate parses into a local, so a refused format never gets out.
bool ParseFormat(const uint8_t* p, uint64_t size, Format& f, std::string& error) {
  if (size < 16) {
    error = "format chunk is " + std::to_string(size) + " bytes, at least 16 are needed";
    return false;
  }
  f.tag = ReadU16(p);
  f.channels = ReadU16(p + 2);
  uint32_t rate = ReadU32(p + 4);
  f.blockAlign = ReadU16(p + 12);
  f.bits = ReadU16(p + 14);
  if (f.tag == FORMAT_EXTENSIBLE) {
    // cbSize(2) validBits(2) channelMask(4) then the sub-format GUID, whose first two bytes are the real tag.
    if (size < 40) {
      error = "extensible format chunk is " + std::to_string(size) + " bytes, 40 are needed";
      return false;
    }
    f.tag = ReadU16(p + 24);
  }
  if (f.tag != FORMAT_PCM && f.tag != FORMAT_FLOAT) {
    error = "unsupported sample format " + std::to_string(f.tag) + " (only PCM and IEEE float are read)";
    return false;
  }
  if (f.channels != 1 && f.channels != 2) {
    error = std::to_string(f.channels) + " channels; only mono and stereo are supported";
    return false;
  }
  // The rate's limits are DecodedAudio::Shape::Problem's; saturate so that a huge value cannot wrap into them.
  f.sampleRate = static_cast<int>(std::min<uint32_t>(rate, std::numeric_limits<int>::max()));
  bool bitsOk = f.tag == FORMAT_PCM ? (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32)
                                    : (f.bits == 32 || f.bits == 64);
  if (!bitsOk) {
    error = std::to_string(f.bits) + "-bit " + (f.tag == FORMAT_PCM ? "PCM" : "float") + " samples are not supported";
    return false;
  }
  // Stereo 16-bit needs 2 * 2 = 4. This also guarantees a nonzero blockAlign, which Locate and
  // ShapeOf divide by, and rules out padded layouts such as 24-bit samples stored in 4 bytes.
  if (f.blockAlign != f.channels * (f.bits / 8)) {
    error = "block align " + std::to_string(f.blockAlign) + " does not match " + std::to_string(f.channels) +
            " channels of " + std::to_string(f.bits) + " bits";
    return false;
  }
  return true;
}

// Converts one little-endian sample. Integer formats are divided by their negative full scale, so
// the lowest value gives exactly -1; float samples are not clamped and may lie outside [-1, 1].
float Sample(const uint8_t* p, const Format& f) {
  if (f.tag == FORMAT_FLOAT) {
    if (f.bits == 32) {
      uint32_t bitsValue = ReadU32(p);
      float v;
      std::memcpy(&v, &bitsValue, sizeof v);
      return std::isfinite(v) ? v : 0.0f;  // a NaN or infinity would poison the whole mix
    }
    uint64_t bitsValue = ReadU32(p) | (static_cast<uint64_t>(ReadU32(p + 4)) << 32);
    double v;
    std::memcpy(&v, &bitsValue, sizeof v);
    return std::isfinite(v) ? static_cast<float>(v) : 0.0f;
  }
  switch (f.bits) {
    case 8:
      return (static_cast<int>(p[0]) - 128) / 128.0f;  // 8-bit WAV is unsigned
    case 16:
      return static_cast<int16_t>(ReadU16(p)) / 32768.0f;
    case 24: {
      // The three bytes go into the top of the word so that the shift back down by 8 carries the
      // sign: 00 00 80 becomes 0x80000000, then -8388608, which gives -1.0.
      int32_t v = static_cast<int32_t>((static_cast<uint32_t>(p[0]) << 8) | (static_cast<uint32_t>(p[1]) << 16) |
                                       (static_cast<uint32_t>(p[2]) << 24)) >>
                  8;
      return v / 8388608.0f;
    }
    default:
      // Divides in double because a float cannot hold every 32-bit integer exactly; the result is
      // rounded once, at the end.
      return static_cast<float>(static_cast<int32_t>(ReadU32(p)) / 2147483648.0);
  }
}

}  // namespace

bool WavDecoder::Sniff(std::span<const uint8_t> bytes) {
  return bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 && std::memcmp(bytes.data() + 8, "WAVE", 4) == 0;
}

namespace {

// Finds the format and the samples; sizes are checked against the buffer, nothing is decoded.
bool Locate(std::span<const uint8_t> bytes, Format& format, std::span<const uint8_t>& samples, std::string& error) {
  if (!WavDecoder::Sniff(bytes)) {
    error = "not a WAV file (no RIFF/WAVE header)";
    return false;
  }
  // The RIFF size field is often wrong in files written by streaming tools, so the chunk walk is bounded by
  // the buffer itself; each chunk's own size is what gets checked.
  const uint8_t* base = bytes.data();
  const uint64_t total = bytes.size();
  // Skips the RIFF header. Sniff has ensured at least 12 bytes, so the unsigned `total - at` below
  // cannot wrap.
  uint64_t at = 12;
  std::optional<Format> found;
  const uint8_t* data = nullptr;
  uint64_t dataSize = 0;
  while (total - at >= 8) {
    const uint8_t* header = base + at;
    // Held in 64 bits so that adding a chunk size near 4 GB to an offset cannot overflow.
    uint64_t size = ReadU32(header + 4);
    uint64_t bodyAt = at + 8;
    uint64_t left = total - bodyAt;
    if (std::memcmp(header, "fmt ", 4) == 0) {
      if (size > left) {
        error = "format chunk claims " + std::to_string(size) + " bytes but only " + std::to_string(left) + " remain";
        return false;
      }
      Format f;
      if (!ParseFormat(base + bodyAt, size, f, error)) return false;
      // A later format chunk replaces an earlier one, whereas for data the first chunk wins. The
      // two may come in either order, since they are matched up only after the walk.
      found = f;
    } else if (std::memcmp(header, "data", 4) == 0) {
      if (size > left) {
        error = "data chunk claims " + std::to_string(size) + " bytes but only " + std::to_string(left) +
                " remain (the file is truncated)";
        return false;
      }
      if (!data) {
        data = base + bodyAt;
        dataSize = size;
      }
    }
    if (size > left) break;  // an unknown trailing chunk cut short; what came before is usable
    // A 5-byte body at offset 20 puts the next header at 26, not 25.
    at = bodyAt + size + (size & 1);  // chunks are padded to an even size
    // A missing pad byte at the very end puts `at` one past the buffer; stopping here keeps the
    // loop's subtraction from wrapping.
    if (at > total) break;
  }
  if (!found) {
    error = "no format chunk";
    return false;
  }
  if (!data) {
    error = "no data chunk";
    return false;
  }
  // An empty data chunk passes this test with zero frames, which leaves the verdict to
  // Shape::Problem.
  if (dataSize % found->blockAlign != 0) {
    error = "data chunk of " + std::to_string(dataSize) + " bytes is not a whole number of " +
            std::to_string(found->blockAlign) + "-byte frames";
    return false;
  }
  format = *found;
  samples = {data, static_cast<size_t>(dataSize)};
  return true;
}

DecodedAudio::Shape ShapeOf(const Format& format, std::span<const uint8_t> samples) {
  return {format.sampleRate, format.channels, static_cast<int64_t>(samples.size() / format.blockAlign)};
}

}  // namespace

bool WavDecoder::Probe(std::span<const uint8_t> bytes, DecodedAudio::Shape& shape, std::string& error) {
  shape = {};
  Format format;
  std::span<const uint8_t> samples;
  if (!Locate(bytes, format, samples, error)) return false;
  const DecodedAudio::Shape found = ShapeOf(format, samples);
  // Problem's text replaces whatever the caller had in `error`, so it ends up empty on success.
  error = found.Problem();
  if (!error.empty()) return false;
  shape = found;
  return true;
}

bool WavDecoder::Decode(std::span<const uint8_t> bytes, DecodedAudio& out, std::string& error) {
  out = {};
  Format format;
  std::span<const uint8_t> data;
  if (!Locate(bytes, format, data, error)) return false;
  const DecodedAudio::Shape shape = ShapeOf(format, data);
  error = shape.Problem();
  if (!error.empty()) return false;
  // Since blockAlign is channels * bytesPerSample, the loop below covers the data exactly: 400
  // bytes of stereo 16-bit are 100 frames and 200 samples, the last one starting at byte 398.
  const size_t count = shape.SampleCount();
  const int bytesPerSample = format.bits / 8;
  out.sampleRate = format.sampleRate;
  out.channels = format.channels;
  out.samples.resize(count);
  for (size_t i = 0; i < count; ++i) out.samples[i] = Sample(data.data() + i * bytesPerSample, format);
  return true;
}

}  // namespace vn
