#include "platform/audio/ogg_decoder.h"

#include <climits>
#include <cstring>

// The decoder's implementation lives in this one translation unit. It comes in through the system include
// path, so its own warnings stay out of our build.
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb_vorbis.h>

namespace vn {

namespace {

// A tiny hostile file can describe hours of silence; nothing the game plays comes near this.
constexpr int64_t MAX_SECONDS = 15 * 60;

const char* DescribeError(int code) {
  switch (code) {
    case VORBIS_outofmem:
      return "out of memory";
    case VORBIS_unexpected_eof:
      return "the file is truncated";
    case VORBIS_invalid_setup:
    case VORBIS_invalid_first_page:
    case VORBIS_invalid_stream:
    case VORBIS_invalid_stream_structure_version:
    case VORBIS_incorrect_stream_serial_number:
    case VORBIS_bad_packet_type:
    case VORBIS_missing_capture_pattern:
    case VORBIS_continued_packet_flag_invalid:
      return "not a valid Ogg Vorbis stream";
    case VORBIS_invalid_api_mixing:
    case VORBIS_feature_not_supported:
      return "uses a Vorbis feature the decoder does not support";
    case VORBIS_cant_find_last_page:
    case VORBIS_seek_failed:
      return "the stream's pages are damaged";
    default:
      return "decoder error";
  }
}

}  // namespace

bool OggDecoder::Sniff(std::span<const uint8_t> bytes) {
  return bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0;
}

bool OggDecoder::Decode(std::span<const uint8_t> bytes, DecodedAudio& out, std::string& error) {
  out = {};
  if (!Sniff(bytes)) {
    error = "not an Ogg file (no OggS page)";
    return false;
  }
  if (bytes.size() > static_cast<size_t>(INT_MAX)) {
    error = "file too large";
    return false;
  }
  int code = 0;
  stb_vorbis* vorbis = stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &code, nullptr);
  if (!vorbis) {
    error = std::string("cannot open Ogg Vorbis: ") + DescribeError(code);
    return false;
  }
  stb_vorbis_info info = stb_vorbis_get_info(vorbis);
  if (info.channels != 1 && info.channels != 2) {
    stb_vorbis_close(vorbis);
    error = std::to_string(info.channels) + " channels; only mono and stereo are supported";
    return false;
  }
  if (info.sample_rate == 0 || info.sample_rate > 768000) {
    stb_vorbis_close(vorbis);
    error = "sample rate " + std::to_string(info.sample_rate) + " Hz is out of range";
    return false;
  }
  const int channels = info.channels;
  const int64_t maxFrames = MAX_SECONDS * info.sample_rate;
  DecodedAudio result;
  result.sampleRate = static_cast<int>(info.sample_rate);
  result.channels = channels;
  // The length comes from the last page. A stream cut short (an interrupted download) has none, and is
  // refused rather than played short: tracks of one song must keep their common length.
  int64_t hinted = stb_vorbis_stream_length_in_samples(vorbis);
  code = stb_vorbis_get_error(vorbis);
  if (code != VORBIS__no_error) {
    stb_vorbis_close(vorbis);
    error = std::string("Ogg Vorbis stream is cut short or damaged: ") + DescribeError(code);
    return false;
  }
  if (hinted > 0 && hinted <= maxFrames) result.samples.reserve(static_cast<size_t>(hinted * channels));

  float chunk[4096];
  const int chunkFrames = static_cast<int>(sizeof chunk / sizeof chunk[0]) / channels;
  for (;;) {
    int got = stb_vorbis_get_samples_float_interleaved(vorbis, channels, chunk, chunkFrames * channels);
    if (got <= 0) break;
    result.samples.insert(result.samples.end(), chunk, chunk + got * channels);
    if (result.Frames() > maxFrames) {
      stb_vorbis_close(vorbis);
      error = "longer than " + std::to_string(MAX_SECONDS / 60) + " minutes";
      return false;
    }
  }
  code = stb_vorbis_get_error(vorbis);
  stb_vorbis_close(vorbis);
  if (code != VORBIS__no_error) {
    error = std::string("Ogg Vorbis decode failed: ") + DescribeError(code);
    return false;
  }
  out = std::move(result);
  return true;
}

}  // namespace vn
