#include "platform/audio/audio_clip.h"

#include <filesystem>

#include "platform/audio/audio_resampler.h"
#include "platform/audio/ogg_decoder.h"
#include "platform/audio/wav_decoder.h"
#include "platform/core/outside_text.h"
#include "platform/storage/atomic_file.h"

namespace vn {

namespace {

constexpr const char* UNKNOWN_FORMAT = "neither WAV nor Ogg Vorbis data";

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

AudioClip::AudioClip(std::string name, std::vector<float> stereoSamples)
    : name_(std::move(name)), samples_(std::move(stereoSamples)) {
  if (samples_.size() % 2) samples_.pop_back();
  frames_ = static_cast<int64_t>(samples_.size() / 2);
}

std::shared_ptr<AudioClip> AudioClip::FromDecoded(std::string name, const DecodedAudio& pcm) {
  const DecodedAudio::Shape shape{pcm.sampleRate, pcm.channels, pcm.Frames()};
  if (!shape.Problem().empty()) return nullptr;
  auto clip = std::make_shared<AudioClip>(std::move(name), AudioResampler::ToStereo(pcm, MIXER_SAMPLE_RATE));
  clip->sourceSampleRate_ = pcm.sampleRate;
  clip->sourceChannels_ = pcm.channels;
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadMemory(std::span<const uint8_t> bytes, std::string name,
                                                 std::string* error) {
  DecodedAudio pcm;
  std::string why;
  if (!DecodeAny(bytes, pcm, why)) {
    if (error) *error = "audio " + QuoteForLog(name) + ": " + why;
    return nullptr;
  }
  return FromDecoded(std::move(name), pcm);
}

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
              2 * sizeof(float);
  return true;
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::string& path, std::string* error) {
  std::string text;
  std::string why;
  if (!AtomicFile::ReadFile(path, text, &why, MAX_FILE_BYTES)) {
    if (error) *error = why;
    return nullptr;
  }
  const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  DecodedAudio pcm;
  if (!DecodeAny(bytes, pcm, why)) {
    if (error) *error = "'" + path + "': " + why;
    return nullptr;
  }
  return FromDecoded(std::filesystem::path(path).stem().string(), pcm);
}

}  // namespace vn
