#include "platform/audio/ogg_decoder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

namespace vn {

namespace {

struct MemoryStream {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
};

size_t Read(void* ptr, size_t size, size_t count, void* source) {
  auto* s = static_cast<MemoryStream*>(source);
  if (size == 0) return 0;
  const size_t n = std::min(count, (s->size - s->at) / size);
  std::memcpy(ptr, s->data + s->at, n * size);
  s->at += n * size;
  return n;
}

int Seek(void* source, ogg_int64_t offset, int whence) {
  auto* s = static_cast<MemoryStream*>(source);
  int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<int64_t>(s->at) : static_cast<int64_t>(s->size);
  int64_t to = base + offset;
  if (to < 0 || to > static_cast<int64_t>(s->size)) return -1;
  s->at = static_cast<size_t>(to);
  return 0;
}

long Tell(void* source) { return static_cast<long>(static_cast<MemoryStream*>(source)->at); }

const char* DescribeError(long code) {
  switch (code) {
    case OV_ENOTVORBIS:
      return "not a Vorbis stream";
    case OV_EBADHEADER:
      return "damaged Vorbis header";
    case OV_EVERSION:
      return "unsupported Vorbis version";
    case OV_HOLE:
      return "pages are missing or damaged";
    case OV_EBADLINK:
      return "a chained stream is damaged";
    case OV_EREAD:
    case OV_EFAULT:
      return "read failure";
    default:
      return "not a valid Ogg Vorbis stream";
  }
}

// Walks the pages: the stream must end in a complete end-of-stream page. libvorbisfile would otherwise play a
// download cut short as a shorter sound, and the tracks of a song must keep their common length.
bool EndsCleanly(std::span<const uint8_t> bytes) {
  size_t at = 0;
  bool sawEnd = false;
  while (bytes.size() - at >= 27 && std::memcmp(bytes.data() + at, "OggS", 4) == 0) {
    const uint8_t flags = bytes[at + 5];
    const size_t segments = bytes[at + 26];
    if (bytes.size() - at < 27 + segments) return false;
    size_t body = 0;
    for (size_t i = 0; i < segments; ++i) body += bytes[at + 27 + i];
    if (bytes.size() - at - 27 - segments < body) return false;  // the last page is cut
    at += 27 + segments + body;
    sawEnd = (flags & 0x04) != 0;
  }
  return sawEnd;
}

// One opened stream with its checked shape; the library's state is cleared on every way out.
struct OpenStream {
  MemoryStream source{};
  OggVorbis_File file{};
  bool opened = false;
  DecodedAudio::Shape shape;

  OpenStream() = default;
  OpenStream(const OpenStream&) = delete;
  OpenStream& operator=(const OpenStream&) = delete;
  ~OpenStream() {
    if (opened) ov_clear(&file);
  }

  bool Open(std::span<const uint8_t> bytes, std::string& error) {
    if (!OggDecoder::Sniff(bytes)) {
      error = "not an Ogg file (no OggS page)";
      return false;
    }
    if (!EndsCleanly(bytes)) {
      error = "Ogg stream is cut short or damaged (no complete end-of-stream page)";
      return false;
    }
    source = {bytes.data(), bytes.size()};
    // No close callback: the bytes belong to the caller. A failed open has already been cleared by the
    // library, so ov_clear is only owed once it succeeds.
    const ov_callbacks callbacks{Read, Seek, nullptr, Tell};
    const int status = ov_open_callbacks(&source, &file, nullptr, 0, callbacks);
    if (status != 0) {
      error = std::string("cannot open Ogg Vorbis: ") + DescribeError(status);
      return false;
    }
    opened = true;
    const vorbis_info* info = ov_info(&file, -1);
    if (!info) {
      error = "Ogg Vorbis stream has no header";
      return false;
    }
    // Every link of a chained stream must match the first; the mix has one rate and channel layout.
    for (long link = 1; link < ov_streams(&file); ++link) {
      const vorbis_info* other = ov_info(&file, static_cast<int>(link));
      if (!other || other->channels != info->channels || other->rate != info->rate) {
        error = "chained Ogg streams change channels or rate midway; not supported";
        return false;
      }
    }
    const ogg_int64_t total = ov_pcm_total(&file, -1);
    shape.channels = info->channels;
    shape.sampleRate = static_cast<int>(std::clamp<long>(info->rate, -1, std::numeric_limits<int>::max()));
    shape.frames = total < 0 ? -1 : static_cast<int64_t>(total);
    error = shape.Problem();
    return error.empty();
  }
};

}  // namespace

bool OggDecoder::Sniff(std::span<const uint8_t> bytes) {
  return bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0;
}

bool OggDecoder::Probe(std::span<const uint8_t> bytes, DecodedAudio::Shape& shape, std::string& error) {
  shape = {};
  OpenStream stream;
  if (!stream.Open(bytes, error)) return false;
  shape = stream.shape;
  return true;
}

bool OggDecoder::Decode(std::span<const uint8_t> bytes, DecodedAudio& out, std::string& error) {
  out = {};
  OpenStream stream;
  if (!stream.Open(bytes, error)) return false;
  const DecodedAudio::Shape& shape = stream.shape;
  DecodedAudio result;
  result.sampleRate = shape.sampleRate;
  result.channels = shape.channels;
  result.samples.reserve(shape.SampleCount());

  int section = 0;
  for (;;) {
    float** pcm = nullptr;
    long got = ov_read_float(&stream.file, &pcm, 4096, &section);
    if (got == 0) break;
    if (got < 0) {
      error = std::string("Ogg Vorbis decode failed: ") + DescribeError(got);
      return false;
    }
    // The headers' length was checked against the limits; a stream that decodes to more is lying about it.
    if (got > shape.frames - result.Frames()) {
      error = "Ogg stream decodes to more than the " + std::to_string(shape.frames) + " frames its pages promise";
      return false;
    }
    for (long i = 0; i < got; ++i)
      for (int c = 0; c < shape.channels; ++c) {
        const float v = pcm[c][i];
        result.samples.push_back(std::isfinite(v) ? v : 0.0f);  // one NaN would poison the whole mix
      }
  }
  out = std::move(result);
  return true;
}

}  // namespace vn
