#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"

namespace {

constexpr int BLOCK_FRAMES = 512;

// Sixteen looping one-second clips (a level's beat tracks plus effects), mixed one device block at a time.
void BM_AudioMix16Sources(benchmark::State& state) {
  const bool ramping = state.range(0) != 0;
  vn::AudioMixer mixer;
  std::vector<vn::AudioVoice> voices;
  for (int v = 0; v < 16; ++v) {
    std::vector<float> s(vn::MIXER_SAMPLE_RATE * 2);
    for (size_t i = 0; i < s.size(); ++i) s[i] = 0.1f * std::sin(0.001f * static_cast<float>(i * (v + 1)));
    voices.push_back(mixer.Play(std::make_shared<vn::AudioClip>("track", std::move(s)), 0.5f, true));
  }
  mixer.CommitFrame();
  std::vector<float> out(BLOCK_FRAMES * 2);
  float volume = 0.5f;
  for (auto _ : state) {
    if (ramping) {  // every voice gliding to a new volume, as during the fade-in of a turn's tracks
      volume = volume > 0.7f ? 0.3f : volume + 0.05f;
      for (auto voice : voices) mixer.SetVolume(voice, volume);
      mixer.CommitFrame();
    }
    mixer.Render(out.data(), BLOCK_FRAMES);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * BLOCK_FRAMES * 16);
}
BENCHMARK(BM_AudioMix16Sources)->Arg(0)->Arg(1)->ArgNames({"ramping"});

}  // namespace
