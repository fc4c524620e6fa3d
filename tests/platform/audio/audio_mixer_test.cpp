#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/clip_prefetch.h"

namespace {

// A clip whose channels each hold one impulse at frame `at` (or constant `level` when at < 0).
std::shared_ptr<vn::AudioClip> MakeClip(int64_t frames, float left, float right, int64_t at = -1) {
  std::vector<float> s(static_cast<size_t>(frames) * 2, 0.0f);
  for (int64_t i = 0; i < frames; ++i)
    if (at < 0 || i == at) {
      s[2 * i] = left;
      s[2 * i + 1] = right;
    }
  return std::make_shared<vn::AudioClip>("test", std::move(s));
}

// A 16-bit stereo WAV at the mixer rate, long enough to be kept compressed, with one full-scale impulse on
// the left channel at frame 0.
std::vector<uint8_t> LongWav(uint32_t frames) {
  std::vector<uint8_t> w;
  auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) w.push_back(static_cast<uint8_t>(v >> (8 * i))); };
  auto u16 = [&](uint16_t v) { for (int i = 0; i < 2; ++i) w.push_back(static_cast<uint8_t>(v >> (8 * i))); };
  auto tag = [&](const char* t) { w.insert(w.end(), t, t + 4); };
  const uint32_t data = frames * 4;
  tag("RIFF"), u32(36 + data), tag("WAVE"), tag("fmt "), u32(16), u16(1), u16(2), u32(48000), u32(48000 * 4), u16(4),
      u16(16), tag("data"), u32(data);
  const size_t start = w.size();
  w.resize(start + data, 0);
  w[start] = 0xFF, w[start + 1] = 0x7F;
  return w;
}

std::vector<float> Render(vn::AudioMixer& mixer, int frames) {
  std::vector<float> out(static_cast<size_t>(frames) * 2, 123.0f);  // Render must overwrite, not add
  mixer.Render(out.data(), frames);
  return out;
}

TEST(AudioMixer, LoopsStayOnTheSameSampleAndALateStartIsOffsetExactly) {
  // Left: impulse at frame 0 of a 997-frame loop; right: the same from another clip of the same length.
  // Blocks of 256 never line up with 997, so every wrap falls inside a block.
  vn::AudioMixer mixer;
  auto a = MakeClip(997, 1, 0, 0), b = MakeClip(997, 0, 1, 0);
  vn::AudioVoice va = mixer.Play(a, 1, true);
  vn::AudioVoice vb = mixer.Play(b, 1, true);
  mixer.CommitFrame();
  std::vector<float> out;
  for (int block = 0; block < 400; ++block) {  // ~100 loops
    auto part = Render(mixer, 256);
    out.insert(out.end(), part.begin(), part.end());
  }
  std::vector<int64_t> left, right;
  for (size_t i = 0; i < out.size() / 2; ++i) {
    if (out[2 * i] != 0) left.push_back(static_cast<int64_t>(i));
    if (out[2 * i + 1] != 0) right.push_back(static_cast<int64_t>(i));
  }
  ASSERT_EQ(left.size(), (400 * 256 + 996) / 997);
  EXPECT_EQ(left, right);
  for (size_t k = 0; k < left.size(); ++k) ASSERT_EQ(left[k], static_cast<int64_t>(k) * 997);
  EXPECT_EQ(mixer.Position(va), (400 * 256) % 997);
  EXPECT_EQ(mixer.Position(vb), mixer.Position(va));

  // Started 300 frames (one block) after the first: exactly 300 frames behind, however long they run.
  vn::AudioMixer late;
  va = late.Play(a, 1, true);
  late.CommitFrame();
  Render(late, 300);
  vn::AudioVoice vc = late.Play(b, 1, true);
  late.CommitFrame();
  for (int block = 0; block < 300; ++block) Render(late, 333);
  EXPECT_EQ((late.Position(va) - late.Position(vc) + 997) % 997, 300);
}

TEST(AudioMixer, CompressedSongsDecodeOnPlayLoopInStepAndAreLetGoWhenTheirVoicesEnd) {
  // A song kept compressed, decoded when played, against a decoded clip of the same length: every wrap of
  // both lands on the same output sample.
  const uint32_t frames = 48000 * 3 + 7;
  const std::vector<uint8_t> wav = LongWav(frames);
  std::string error;
  auto song = vn::AudioClip::LoadMemory(wav, "song", &error);
  ASSERT_TRUE(song) << error;
  ASSERT_TRUE(song->IsCompressed());
  ASSERT_EQ(song->frames(), frames);
  auto twin = MakeClip(frames, 0, 1, 0);

  vn::AudioMixer mixer;
  vn::AudioVoice vs = mixer.Play(song, 1, true);
  mixer.Play(twin, 1, true);
  mixer.CommitFrame();
  const std::weak_ptr<const vn::ClipSamples> decoded = song->Samples();
  ASSERT_FALSE(decoded.expired()) << "playing holds the decoded song";
  EXPECT_EQ(song->Samples(), decoded.lock()) << "a second player shares the one decoding";
  std::vector<int64_t> left, right;
  int64_t at = 0;
  for (int block = 0; block < 110; ++block, at += 4099) {
    const auto out = Render(mixer, 4099);
    for (int64_t i = 0; i < 4099; ++i) {
      if (out[2 * i] != 0) left.push_back(at + i);
      if (out[2 * i + 1] != 0) right.push_back(at + i);
    }
  }
  ASSERT_EQ(left.size(), 4u);
  EXPECT_EQ(left, right);
  for (size_t k = 0; k < left.size(); ++k) EXPECT_EQ(left[k], static_cast<int64_t>(k * frames));

  // Once its voices are done the decoded song goes; the clip is back to its file bytes.
  mixer.StopAll();
  mixer.CommitFrame();
  Render(mixer, 512);
  EXPECT_FALSE(decoded.expired()) << "held until the mixing side has let go";
  mixer.CommitFrame();
  EXPECT_EQ(mixer.VoiceCount(), 0);
  EXPECT_TRUE(decoded.expired());
  EXPECT_EQ(mixer.Position(vs), 0) << "the old handle reads as gone";
}

TEST(AudioMixer, CallsWaitForTheCommitAndLandOnOneSample) {
  vn::AudioMixer mixer;
  auto clip = MakeClip(1000, 0.5f, 0.5f);
  vn::AudioVoice v = mixer.Play(clip, 1, false);
  EXPECT_TRUE(mixer.IsPlaying(v));  // reads answer as if the call had been applied
  auto silent = Render(mixer, 64);
  for (float s : silent) ASSERT_EQ(s, 0.0f);
  EXPECT_EQ(mixer.Position(v), 0);
  mixer.CommitFrame();
  auto loud = Render(mixer, 64);
  EXPECT_EQ(loud[0], 0.5f);
  EXPECT_EQ(mixer.Position(v), 64);
}

TEST(AudioMixer, VolumeZeroAddsNothingAndVolumeGlidesWithoutMovingThePosition) {
  vn::AudioMixer mixer;
  auto loud = MakeClip(48000, 0.9f, -0.9f);
  auto quiet = MakeClip(48000, 0.25f, 0.25f);
  vn::AudioVoice muted = mixer.Play(loud, 0, true);
  vn::AudioVoice heard = mixer.Play(quiet, 1, true);
  mixer.CommitFrame();
  auto out = Render(mixer, 512);
  for (size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], 0.25f) << i;
  EXPECT_EQ(mixer.Position(muted), 512);  // silent, yet in step

  mixer.SetVolume(muted, 1);
  mixer.CommitFrame();
  out = Render(mixer, 512);
  // Rises monotonically over the ramp, then holds: no step, so no click.
  float previous = 0.25f;
  for (int i = 0; i < vn::AudioMixer::RAMP_FRAMES; ++i) {
    ASSERT_GE(out[2 * i], previous);
    ASSERT_LT(out[2 * i] - previous, 0.01f);
    previous = out[2 * i];
  }
  // Clips hold 16-bit samples: within a few steps of 1/32768 of the exact mix.
  constexpr float quantum = 4.0f / 32768.0f;
  EXPECT_NEAR(out[2 * vn::AudioMixer::RAMP_FRAMES], 1.15f, quantum);
  EXPECT_NEAR(out[2 * 511 + 1], -0.65f, quantum);
  EXPECT_EQ(mixer.Position(muted), mixer.Position(heard));
  EXPECT_EQ(mixer.Position(muted), 1024);

  mixer.SetMasterVolume(0.5f);
  mixer.CommitFrame();
  out = Render(mixer, 512);
  EXPECT_NEAR(out[2 * 511], 0.575f, quantum);
}

TEST(AudioMixer, PauseKeepsThePlaceAndStopFadesThenFreesTheSlot) {
  vn::AudioMixer mixer;
  auto clip = MakeClip(10000, 0.5f, 0.5f);
  vn::AudioVoice v = mixer.Play(clip, 1, false);
  mixer.CommitFrame();
  Render(mixer, 100);
  mixer.Pause(v);
  mixer.CommitFrame();
  auto out = Render(mixer, 100);
  EXPECT_EQ(out[0], 0.0f);
  EXPECT_EQ(mixer.Position(v), 100);
  EXPECT_FALSE(mixer.IsPlaying(v));
  EXPECT_TRUE(mixer.IsPaused(v));
  mixer.Resume(v);
  mixer.CommitFrame();
  Render(mixer, 100);
  EXPECT_EQ(mixer.Position(v), 200);

  const long owners = clip.use_count();
  mixer.Stop(v);
  EXPECT_FALSE(mixer.IsPlaying(v));
  mixer.CommitFrame();
  out = Render(mixer, 512);
  EXPECT_GT(out[0], 0.0f);  // fading, not cut
  EXPECT_EQ(out[2 * vn::AudioMixer::RAMP_FRAMES + 2], 0.0f);
  EXPECT_EQ(mixer.VoiceCount(), 1);  // the mixing side may still read the clip until it reports done
  mixer.CommitFrame();
  EXPECT_EQ(mixer.VoiceCount(), 0);
  EXPECT_EQ(clip.use_count(), owners - 1);
  EXPECT_FALSE(mixer.IsAlive(v));

  // The slot is reused; the old handle must not reach the new sound.
  vn::AudioVoice w = mixer.Play(clip, 1, true);
  EXPECT_EQ(w.slot, v.slot);
  mixer.Stop(v);
  mixer.SetVolume(v, 0);
  mixer.CommitFrame();
  out = Render(mixer, 16);
  EXPECT_EQ(out[30], 0.5f);
  EXPECT_TRUE(mixer.IsPlaying(w));
}

TEST(AudioMixer, AOneShotEndsOnItsLastFrame) {
  vn::AudioMixer mixer;
  auto clip = MakeClip(300, 0.5f, 0.5f);
  vn::AudioVoice v = mixer.Play(clip, 1, false);
  mixer.CommitFrame();
  auto out = Render(mixer, 512);
  EXPECT_EQ(out[2 * 299], 0.5f);
  EXPECT_EQ(out[2 * 300], 0.0f);
  EXPECT_FALSE(mixer.IsPlaying(v));
  mixer.CommitFrame();
  EXPECT_EQ(mixer.VoiceCount(), 0);

  // A seek that was still on its way when the sound ended must not keep the slot busy.
  v = mixer.Play(clip, 1, false);
  mixer.CommitFrame();
  Render(mixer, 512);
  mixer.Seek(v, 10);
  mixer.CommitFrame();
  Render(mixer, 16);
  mixer.CommitFrame();
  EXPECT_EQ(mixer.VoiceCount(), 0);
}

TEST(AudioMixer, RunsOutOfVoicesWithAWarningNotACrash) {
  vn::AudioMixer mixer;
  auto clip = MakeClip(10, 0.1f, 0.1f);
  for (int i = 0; i < vn::AudioMixer::MAX_VOICES; ++i) ASSERT_FALSE(mixer.Play(clip, 1, true).IsNull());
  EXPECT_TRUE(mixer.Play(clip, 1, true).IsNull());
  EXPECT_TRUE(mixer.Play(nullptr, 1, true).IsNull());
  mixer.CommitFrame();
  Render(mixer, 64);
}

}  // namespace

TEST(AudioMixer, APrefetchedSongIsDecodedBeforeItPlaysAndLetGoWithThePrefetch) {
  const std::vector<uint8_t> wav = LongWav(48000 * 3);
  std::string error;
  auto song = vn::AudioClip::LoadMemory(wav, "song", &error);
  ASSERT_TRUE(song) << error;
  ASSERT_TRUE(song->IsCompressed());
  ASSERT_FALSE(song->HeldSamples()) << "nothing decoded before it is asked for";
  vn::ClipPrefetch ahead;
  ahead.Hold({song, nullptr});
  ASSERT_EQ(ahead.Count(), 1u);
  for (int i = 0; i < 20000 && !song->HeldSamples(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  std::weak_ptr<const vn::ClipSamples> held = song->HeldSamples();
  ASSERT_FALSE(held.expired()) << "decoded on a worker, ahead of any voice";
  EXPECT_EQ(song->Samples(), held.lock()) << "a player then takes the samples decoded ahead";
  ahead.Clear();
  EXPECT_TRUE(held.expired()) << "let go once nothing plays it";
}

// The headless output only counts silence: a mixer that skips what it can must stay sample for sample with
// one that renders every block - starts after silence, a master fade with nothing playing, a voice ending.
TEST(AudioMixer, SkippingSilenceKeepsVoicesInStepWithRendering) {
  vn::AudioMixer skipping, rendering;
  auto clip = MakeClip(300, 0.25f, 0.5f);
  int skipped = 0;
  auto block = [&](int frames) {
    std::vector<float> a(static_cast<size_t>(frames) * 2, 0.0f);
    if (skipping.SkipSilent(frames))
      ++skipped;
    else
      skipping.Render(a.data(), frames);
    EXPECT_EQ(a, Render(rendering, frames));
    EXPECT_EQ(skipping.RenderedFrames(), rendering.RenderedFrames());
  };
  auto both = [&](auto&& call) {
    call(skipping);
    call(rendering);
    skipping.CommitFrame();
    rendering.CommitFrame();
  };
  block(100);
  EXPECT_EQ(skipped, 1) << "nothing plays: nothing to mix";
  vn::AudioVoice a{}, b{};
  both([&](vn::AudioMixer& m) { (&m == &skipping ? a : b) = m.Play(clip, 1, false, 10); });
  for (int i = 0; i < 4; ++i) {
    block(64);
    EXPECT_EQ(skipping.Position(a), rendering.Position(b));
  }
  EXPECT_EQ(skipped, 1) << "a voice plays: every block is mixed";
  both([](vn::AudioMixer& m) { m.SetMasterVolume(0.5f); });
  block(100);  // the voice runs out inside this block
  block(200);  // the master fade goes on with nothing playing
  EXPECT_FALSE(skipping.IsPlaying(a));
  const int before = skipped;
  block(100);
  EXPECT_EQ(skipped, before + 1) << "silent again once the fade is over";
  both([&](vn::AudioMixer& m) { (&m == &skipping ? a : b) = m.Play(clip, 1, true, 5); });
  block(128);
  EXPECT_EQ(skipping.Position(a), rendering.Position(b));
  EXPECT_EQ(skipping.Position(a), 133);
}
