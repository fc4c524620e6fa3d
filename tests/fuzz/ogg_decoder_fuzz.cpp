// Feeds arbitrary bytes to the Ogg Vorbis reader. A stream that decodes must have passed Probe with the same
// rate and channels and no more frames than its pages promise; failures leave nothing behind (the run is
// LeakSanitizer-checked). Anything else, or a crash or sanitizer report, is a finding.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "fuzz_check.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/ogg_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using vnfuzz::Check;
  const std::span<const uint8_t> bytes(data, size);
  vn::DecodedAudio::Shape shape;
  std::string probeError;
  const bool probed = vn::OggDecoder::Probe(bytes, shape, probeError);
  Check(probed == probeError.empty());
  vn::DecodedAudio pcm;
  std::string decodeError;
  const bool decoded = vn::OggDecoder::Decode(bytes, pcm, decodeError);
  if (!decoded) {
    Check(!decodeError.empty() && pcm.samples.empty());
    return 0;
  }
  Check(probed);
  Check(pcm.sampleRate == shape.sampleRate && pcm.channels == shape.channels && pcm.Frames() <= shape.frames);
  uint64_t measured = 0;
  Check(vn::AudioClip::MeasureMemory(bytes, measured));
  auto clip = vn::AudioClip::LoadMemory(bytes, "fuzz");
  Check(clip && clip->Samples()->size() * sizeof(vn::ClipSamples::value_type) <= measured);
  return 0;
}
