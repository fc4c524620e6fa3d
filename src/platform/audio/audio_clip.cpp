/*
 * Turns WAV or Ogg Vorbis bytes into clips of interleaved 16-bit stereo at the mixer's rate. The
 * headers are probed first: a clip whose samples fit in KEEP_DECODED_BYTES is decoded at once and
 * kept in resident_, while a longer one keeps its encoded bytes and is decoded by Samples on
 * demand. Those later samples are remembered only through a weak pointer, so they last as long as
 * some caller holds them. decodeLock_ guards that pointer; resident_ is settled before a clip is
 * handed out and is read without the lock.
 */
#include "platform/audio/audio_clip.h"

#include <cmath>

#include <filesystem>

#include "platform/audio/audio_resampler.h"
#include "platform/audio/ogg_decoder.h"
#include "platform/audio/wav_decoder.h"
#include "platform/core/log.h"
#include "platform/core/outside_text.h"
#include "platform/storage/atomic_file.h"

namespace vn {

namespace {

constexpr const char* UNKNOWN_FORMAT = "neither WAV nor Ogg Vorbis data";

// Tests the formats in the same order as ProbeAny, so the body goes to the decoder whose probe
// gave the shape. A failed decode does not try the other format.
bool DecodeAny(std::span<const uint8_t> bytes, DecodedAudio& pcm, std::string& why) {
  if (WavDecoder::Sniff(bytes)) return WavDecoder::Decode(bytes, pcm, why);
  if (OggDecoder::Sniff(bytes)) return OggDecoder::Decode(bytes, pcm, why);
  why = UNKNOWN_FORMAT;
  return false;
}

bool ProbeAny(std::span<const uint8_t> bytes, DecodedAudio::Shape& shape, std::string& why) {
  if (WavDecoder::Sniff(bytes)) return WavDecoder::Probe(bytes, shape, why);
  if (OggDecoder::Sniff(bytes)) return OggDecoder::Probe(bytes, shape, why);
  why = UNKNOWN_FORMAT;
  return false;
}

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<float> stereoSamples) : name_(std::move(name)) {
  // Samples come in left and right pairs, so an unpaired last one is dropped: 7 samples give 3
  // frames.
  if (stereoSamples.size() % 2) stereoSamples.pop_back();
  frames_ = static_cast<int64_t>(stereoSamples.size() / 2);
  resident_ = Quantise(stereoSamples);
}

std::shared_ptr<const ClipSamples> AudioClip::Quantise(const std::vector<float>& stereo) {
  auto out = std::make_shared<ClipSamples>(stereo.size());
  int16_t* o = out->data();
  for (size_t i = 0; i < stereo.size(); ++i) {
    // Full scale is 32768: 0.5 becomes 16384, while 1.0 would be one too many and is held at
    // 32767.
    const float v = std::nearbyint(stereo[i] * 32768.0f);
    // NaN has to be caught first: it fails both range comparisons and would reach the integer
    // cast, which is undefined for it.
    if (std::isnan(v)) o[i] = 0;
    else o[i] = v >= 32767.0f ? int16_t{32767} : v <= -32768.0f ? int16_t{-32768} : static_cast<int16_t>(v);
  }
  return out;
}

std::shared_ptr<AudioClip> AudioClip::FromDecoded(std::string name, const DecodedAudio& pcm) {
  const DecodedAudio::Shape shape{pcm.sampleRate, pcm.channels, pcm.Frames()};
  if (!shape.Problem().empty()) return nullptr;
  auto clip = std::make_shared<AudioClip>(std::move(name), AudioResampler::ToStereo(pcm, MIXER_SAMPLE_RATE));
  clip->sourceSampleRate_ = pcm.sampleRate;
  clip->sourceChannels_ = pcm.channels;
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromFileBytes(std::vector<uint8_t> bytes, std::string name,
                                                    std::string* error) {
  // The headers say the length and the memory the clip will take; only short clips are decoded now.
  // A long one is decoded when it plays: reading a whole song here would cost a decode per song at every
  // start-up and pack arrival. (Packs are checked whole against their index's checksum, the shipped songs
  // by the content check; a song whose body is damaged all the same plays silent with a warning.)
  DecodedAudio::Shape shape;
  std::string why;
  if (!ProbeAny(bytes, shape, why)) {
    if (error) *error = why;
    return nullptr;
  }
  if (std::string problem = shape.Problem(); !problem.empty()) {
    if (error) *error = problem;
    return nullptr;
  }
  const int64_t frames = AudioResampler::OutputFrames(shape.frames, shape.sampleRate, MIXER_SAMPLE_RATE);
  // Two channels of 2 bytes each, so 48000 frames count as 192000 bytes.
  if (static_cast<uint64_t>(frames) * 2 * sizeof(ClipSamples::value_type) <= KEEP_DECODED_BYTES) {
    DecodedAudio pcm;
    if (!DecodeAny(bytes, pcm, why)) {
      if (error) *error = why;
      return nullptr;
    }
    return FromDecoded(std::move(name), pcm);
  }
  auto clip = std::make_shared<AudioClip>(std::move(name), std::vector<float>{});
  // The constructor made an empty resident buffer. Left in place, it would be returned by Samples
  // and the file would never be decoded.
  clip->resident_.reset();
  clip->frames_ = frames;
  clip->sourceSampleRate_ = shape.sampleRate;
  clip->sourceChannels_ = shape.channels;
  clip->file_ = std::move(bytes);
  return clip;
}

// Never starts a decode: for a long clip that nobody holds at the moment the result is null.
std::shared_ptr<const ClipSamples> AudioClip::HeldSamples() const {
  if (resident_) return resident_;
  std::lock_guard lock(decodeLock_);
  return decoded_.lock();
}

std::shared_ptr<const ClipSamples> AudioClip::Samples() const {
  if (resident_) return resident_;
  // Held through the whole decode, so a second caller waits and then shares the result instead of
  // decoding again. HeldSamples waits on it too.
  std::lock_guard lock(decodeLock_);
  if (auto held = decoded_.lock()) return held;
  DecodedAudio pcm;
  std::string why;
  std::shared_ptr<const ClipSamples> samples;
  if (DecodeAny(file_, pcm, why)) {
    std::vector<float> stereo = AudioResampler::ToStereo(pcm, MIXER_SAMPLE_RATE);
    stereo.resize(static_cast<size_t>(frames_) * 2);  // voices read exactly frames(); it is that long already
    samples = Quantise(stereo);
  } else {
    // The headers read when the clip was made; the body is damaged.
    Log::Warning("Audio " + QuoteForLog(name_) + " no longer decodes (" + why + "); it plays silent");
    samples = std::make_shared<const ClipSamples>(static_cast<size_t>(frames_) * 2, int16_t{0});
  }
  // Silence is remembered the same way, so a damaged song is tried again, with another warning,
  // only after its holders have let go.
  decoded_ = samples;
  return samples;
}

std::shared_ptr<AudioClip> AudioClip::LoadMemory(std::span<const uint8_t> bytes, std::string name,
                                                 std::string* error) {
  std::string why;
  // Taken before the name is moved into the clip, because the error text below still needs it.
  const std::string quoted = QuoteForLog(name);
  auto clip = FromFileBytes(std::vector<uint8_t>(bytes.begin(), bytes.end()), std::move(name), &why);
  if (!clip && error) *error = "audio " + quoted + ": " + why;
  return clip;
}

// Works from the headers alone and gives the decoded size even for a clip that would stay encoded.
// On failure clipBytes is 0.
bool AudioClip::MeasureMemory(std::span<const uint8_t> bytes, uint64_t& clipBytes, std::string* error) {
  clipBytes = 0;
  DecodedAudio::Shape shape;
  std::string why;
  if (!ProbeAny(bytes, shape, why)) {
    if (error) *error = why;
    return false;
  }
  // Bounded rate and length keep this far inside 64 bits.
  clipBytes = static_cast<uint64_t>(AudioResampler::OutputFrames(shape.frames, shape.sampleRate, MIXER_SAMPLE_RATE)) *
              2 * sizeof(ClipSamples::value_type);
  return true;
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::string& path, std::string* error) {
  std::string text;
  std::string why;
  if (!AtomicFile::ReadFile(path, text, &why, MAX_FILE_BYTES)) {
    if (error) *error = why;
    return nullptr;
  }
  // The clip is named after the file without folder or extension: "songs/a.ogg" gives "a".
  auto clip = FromFileBytes(std::vector<uint8_t>(text.begin(), text.end()), std::filesystem::path(path).stem().string(),
                            &why);
  if (!clip && error) *error = "'" + path + "': " + why;
  return clip;
}

}  // namespace vn
