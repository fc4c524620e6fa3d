// Feeds arbitrary bytes to the WAV reader: what the headers promise (Probe) must be exactly what decoding
// yields, and the clip must take the memory measured beforehand; anything else, or a crash or sanitizer
// report, is a finding.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "fuzz_check.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/wav_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using vnfuzz::Check;
  const std::span<const uint8_t> bytes(data, size);
  vn::DecodedAudio::Shape shape;
  std::string probeError;
  const bool probed = vn::WavDecoder::Probe(bytes, shape, probeError);
  vn::DecodedAudio pcm;
  std::string decodeError;
  const bool decoded = vn::WavDecoder::Decode(bytes, pcm, decodeError);
  Check(probed == decoded);
  if (!decoded) {
    Check(!decodeError.empty() && pcm.samples.empty());
    return 0;
  }
  Check(pcm.sampleRate == shape.sampleRate && pcm.channels == shape.channels && pcm.Frames() == shape.frames);
  uint64_t measured = 0;
  Check(vn::AudioClip::MeasureMemory(bytes, measured));
  auto clip = vn::AudioClip::LoadMemory(bytes, "fuzz");
  Check(clip && clip->Samples()->size() * sizeof(vn::ClipSamples::value_type) == measured);
  return 0;
}
