#include "platform/audio/ogg_decoder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

namespace vn {

namespace {

// A tiny hostile file can describe hours of silence; nothing the game plays comes near this.
constexpr int64_t MAX_SECONDS = 15 * 60;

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
  if (!EndsCleanly(bytes)) {
    error = "Ogg stream is cut short or damaged (no complete end-of-stream page)";
    return false;
  }
  MemoryStream stream{bytes.data(), bytes.size()};
  ov_callbacks callbacks{Read, Seek, nullptr, Tell};
  OggVorbis_File file;
  int opened = ov_open_callbacks(&stream, &file, nullptr, 0, callbacks);
  if (opened != 0) {
    error = std::string("cannot open Ogg Vorbis: ") + DescribeError(opened);
    return false;
  }
  struct Closer {
    OggVorbis_File* f;
    ~Closer() { ov_clear(f); }
  } closer{&file};

  const vorbis_info* info = ov_info(&file, -1);
  if (!info || (info->channels != 1 && info->channels != 2)) {
    error = std::to_string(info ? info->channels : 0) + " channels; only mono and stereo are supported";
    return false;
  }
  if (info->rate <= 0 || info->rate > 768000) {
    error = "sample rate " + std::to_string(info->rate) + " Hz is out of range";
    return false;
  }
  const int channels = info->channels;
  const long rate = info->rate;
  const int64_t maxFrames = MAX_SECONDS * rate;
  DecodedAudio result;
  result.sampleRate = static_cast<int>(rate);
  result.channels = channels;
  const ogg_int64_t total = ov_pcm_total(&file, -1);
  if (total > 0 && total <= maxFrames) result.samples.reserve(static_cast<size_t>(total) * channels);

  int section = 0;
  for (;;) {
    float** pcm = nullptr;
    long got = ov_read_float(&file, &pcm, 4096, &section);
    if (got == 0) break;
    if (got < 0) {
      error = std::string("Ogg Vorbis decode failed: ") + DescribeError(got);
      return false;
    }
    const vorbis_info* now = ov_info(&file, section);
    if (!now || now->channels != channels || now->rate != rate) {
      error = "chained Ogg streams change channels or rate midway; not supported";
      return false;
    }
    for (long i = 0; i < got; ++i)
      for (int c = 0; c < channels; ++c) {
        const float v = pcm[c][i];
        result.samples.push_back(std::isfinite(v) ? v : 0.0f);  // one NaN would poison the whole mix
      }
    if (result.Frames() > maxFrames) {
      error = "longer than " + std::to_string(MAX_SECONDS / 60) + " minutes";
      return false;
    }
  }
  out = std::move(result);
  return true;
}

}  // namespace vn
