#include "platform/audio/audio_clip.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/audio/audio_resampler.h"
#include "platform/audio/ogg_decoder.h"
#include "platform/audio/wav_decoder.h"

namespace vn {

namespace {

bool DecodeAny(std::span<const uint8_t> bytes, DecodedAudio& pcm, std::string& why) {
  if (WavDecoder::Sniff(bytes)) return WavDecoder::Decode(bytes, pcm, why);
  if (OggDecoder::Sniff(bytes)) return OggDecoder::Decode(bytes, pcm, why);
  why = "neither WAV nor Ogg Vorbis data";
  return false;
}

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<float> stereoSamples)
    : name_(std::move(name)), samples_(std::move(stereoSamples)) {
  if (samples_.size() % 2) samples_.pop_back();
  frames_ = static_cast<int64_t>(samples_.size() / 2);
}

std::shared_ptr<AudioClip> AudioClip::FromDecoded(std::string name, const DecodedAudio& pcm) {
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
    if (error) *error = "audio '" + name + "': " + why;
    return nullptr;
  }
  return FromDecoded(std::move(name), pcm);
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot open '" + path + "'";
    return nullptr;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    if (error) *error = "cannot read '" + path + "'";
    return nullptr;
  }
  DecodedAudio pcm;
  std::string why;
  if (!DecodeAny(bytes, pcm, why)) {
    if (error) *error = "'" + path + "': " + why;
    return nullptr;
  }
  return FromDecoded(std::filesystem::path(path).stem().string(), pcm);
}

}  // namespace vn
