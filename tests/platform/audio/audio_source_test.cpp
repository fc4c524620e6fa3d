/*
 * Drives audio sources through whole engine frames and checks what they make audible. Calls and
 * field writes on a source reach the mixer when a frame commits them, and the mix is then pulled
 * into an output that records it instead of playing it. Tests compare that recording with the
 * position the source reports, at 800 sample frames per 1/60 s engine frame. The last test covers
 * loading a source from prefab text, copying it and saving it again.
 */
#include <gtest/gtest.h>

#include <memory>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/null_audio_output.h"
#include "platform/core/log_capture.h"
#include "platform/scene/prefab.h"
#include "support/engine_fixture.h"

namespace {

// Impulse at frame 0 of the given channel, so the mix shows where each loop begins.
std::shared_ptr<vn::AudioClip> PulseClip(int64_t frames, int channel, float level = 1) {
  std::vector<float> s(static_cast<size_t>(frames) * 2, 0.0f);
  s[channel] = level;
  return std::make_shared<vn::AudioClip>("pulse", std::move(s));
}

// Constant on both channels, so the last captured sample alone tells whether the sound is at full
// level, faded or silent.
std::shared_ptr<vn::AudioClip> LevelClip(int64_t frames, float level) {
  return std::make_shared<vn::AudioClip>("level", std::vector<float>(static_cast<size_t>(frames) * 2, level));
}

class AudioSourceTest : public vntest::EngineTest {
 protected:
  void SetUp() override {
    auto owned = std::make_unique<vn::NullAudioOutput>();
    // The raw pointer is taken before ownership moves into the audio system, since the unique_ptr
    // is empty afterwards.
    output = owned.get();
    output->SetCapture(true);
    audio = std::make_unique<vn::AudioSystem>(loop, std::move(owned));
  }
  void TearDown() override {
    // Objects waiting for destruction go first, while the audio system their sources play through
    // still exists.
    scene.FlushDestroyed();
    audio.reset();
  }

  // The returned pointer is borrowed: the component belongs to its game object, and tests must not
  // use it once that object is destroyed.
  vn::AudioSource* MakeSource(const std::string& name, std::shared_ptr<vn::AudioClip> clip, bool looping) {
    vn::GameObject* go = scene.CreateObject(name);
    auto* s = go->AddComponent<vn::AudioSource>();
    s->clip = std::move(clip);
    s->loop = looping;
    return s;
  }

  // Frames (from the start of capture) where a channel of the mix is not silent.
  std::vector<int64_t> Hits(int channel) const {
    std::vector<int64_t> at;
    const auto& c = output->Captured();
    // Samples are interleaved in pairs, so half the sample count is the number of frames.
    for (size_t i = 0; i < c.size() / 2; ++i)
      if (c[2 * i + channel] != 0) at.push_back(static_cast<int64_t>(i));
    return at;
  }

  // Owned by the audio system, so it dangles once audio is reset.
  vn::NullAudioOutput* output = nullptr;
  std::unique_ptr<vn::AudioSystem> audio;
};

TEST_F(AudioSourceTest, TracksStartedInOneFrameStayAlignedAndALaterOneIsOffsetByThatFrame) {
  const int64_t length = 1601;  // not a multiple of the 800 frames pulled per 1/60 s frame
  auto* left = MakeSource("track1", PulseClip(length, 0), true);
  auto* right = MakeSource("track2", PulseClip(length, 1), true);
  Frame();
  // Dropping what was captured so far makes index 0 of the recording the first frame pulled after
  // both Play calls.
  output->ClearCaptured();
  left->Play();
  right->Play();
  Frame();
  ASSERT_EQ(output->LastPulled(), 800);
  auto* late = MakeSource("track3", PulseClip(length, 0), true);
  late->Play();
  RunFor(20.0);  // about 600 loops

  EXPECT_TRUE(left->isPlaying());
  EXPECT_EQ(left->timeSamples(), right->timeSamples());
  // Adding the length keeps the remainder from going negative when the late track has not wrapped
  // yet: with left at 100 and late at 901, (100 - 901 + 1601) % 1601 = 800.
  EXPECT_EQ((left->timeSamples() - late->timeSamples() + length) % length, 800);
  // In the mix itself: every loop of both tracks lands on the same output sample.
  std::vector<int64_t> l = Hits(0), r = Hits(1);
  ASSERT_GT(r.size(), 500u);
  for (size_t k = 0; k < r.size(); ++k) ASSERT_EQ(r[k], static_cast<int64_t>(k) * length) << "loop " << k;
  // The left channel carries track 1 and the late track 3, 800 frames after it.
  ASSERT_GE(l.size(), 2 * r.size() - 1);
  // Two impulse trains are merged here, 0, 1601, 3202 and 800, 2401, 4002, so the first three hits
  // are 0, 800 and 1601.
  EXPECT_EQ(l[0], 0);
  EXPECT_EQ(l[1], 800);
  EXPECT_EQ(l[2], length);
}

TEST_F(AudioSourceTest, StopsWhenItsObjectIsDisabledOrDestroyed) {
  auto* source = MakeSource("effect", LevelClip(48000, 0.5f), true);
  source->Play();
  Frame();
  ASSERT_TRUE(source->isPlaying());
  ASSERT_EQ(output->Captured().back(), 0.5f);

  source->gameObject()->SetActive(false);
  // The source reports the stop at once, before any frame has carried it to the mixer.
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->timeSamples(), 0);
  // Two frames are needed: the first commits the stop and renders the fade, and the second commit
  // frees the voice.
  Frame();
  Frame();
  EXPECT_EQ(output->Captured().back(), 0.0f);
  EXPECT_EQ(audio->mixer().VoiceCount(), 0);

  // playOnAwake starts it again on enable; destroying it ends the sound.
  source->gameObject()->SetActive(true);
  EXPECT_TRUE(source->isPlaying());
  Frame();
  EXPECT_EQ(output->Captured().back(), 0.5f);
  vn::Destroy(source->gameObject());
  Frame();  // destroyed at the end of this frame: the stop goes out with the next commit
  Frame();
  EXPECT_EQ(output->Captured().back(), 0.0f);
  Frame();
  EXPECT_EQ(audio->mixer().VoiceCount(), 0);
}

TEST_F(AudioSourceTest, FieldWritesReachTheMixerWithoutMovingThePosition) {
  auto* source = MakeSource("beat", LevelClip(48000, 0.5f), true);
  source->volume = 0;
  source->Play();
  Frame();
  EXPECT_EQ(output->Captured().back(), 0.0f);
  // Silence does not hold the sound back; a muted source advances 800 frames like an audible one.
  EXPECT_EQ(source->timeSamples(), 800);

  source->volume = 1;  // as a fade tween writes it, frame by frame
  Frame();
  // The volume change is ramped, but the ramp is shorter than the 800 frames of one pull, so the
  // last sample is already at the new level.
  EXPECT_EQ(output->Captured().back(), 0.5f);
  source->mute = true;
  Frame();
  EXPECT_EQ(output->Captured().back(), 0.0f);
  // Three engine frames of 800 each, regardless of volume and mute; 2400 / 48000 = 0.05 s.
  EXPECT_EQ(source->timeSamples(), 2400);
  EXPECT_NEAR(source->time(), 0.05f, 1e-6f);
}

TEST_F(AudioSourceTest, AOneShotEndsAndPauseHoldsItsPlace) {
  auto* shot = MakeSource("shot", LevelClip(4000, 0.5f), false);  // 5 frames of sound
  shot->Play();
  Frame();
  Frame();
  shot->Pause();
  Frame();
  Frame();
  EXPECT_FALSE(shot->isPlaying());
  // Two frames played before the pause, and the two after it add nothing.
  EXPECT_EQ(shot->timeSamples(), 1600);
  shot->UnPause();
  // The remaining 2400 frames need three engine frames, and 0.2 s gives twelve, enough for the
  // voice to end and be freed.
  RunFor(0.2);
  EXPECT_FALSE(shot->isPlaying());
  EXPECT_EQ(shot->timeSamples(), 0);
  EXPECT_EQ(audio->mixer().VoiceCount(), 0);
}

TEST_F(AudioSourceTest, PlayNeedsAnEnabledSourceAndAClip) {
  vn::LogCapture log;
  auto* noClip = MakeSource("empty", nullptr, false);
  noClip->Play();
  EXPECT_FALSE(noClip->isPlaying());
  auto* off = MakeSource("off", LevelClip(100, 1), false);
  off->SetEnabled(false);
  off->Play();
  EXPECT_FALSE(off->isPlaying());
  EXPECT_TRUE(log.Contains("Play without a clip"));
  EXPECT_TRUE(log.Contains("cannot play a disabled audio source"));
}

// Serves a single in-memory clip by kind and path and records each request, so a test can check
// both what was loaded and how often. Anything else gets null.
class ClipAssets : public vn::PrefabAssets {
 public:
  std::shared_ptr<vn::AudioClip> clip = LevelClip(100, 0.5f);
  std::vector<std::string> asked;
  std::shared_ptr<void> Load(std::string_view kind, const std::string& path) override {
    asked.push_back(std::string(kind) + ":" + path);
    return kind == "audio" && path == "Sounds/SFX/Win" ? clip : nullptr;
  }
};

TEST_F(AudioSourceTest, PrefabLoadsTheClipByPathAndCopiesNeverShareTheSound) {
  ClipAssets assets;
  const char* text = R"({"name": "root", "components": [{"type": "AudioSource", "fields":
      {"clip": "Sounds/SFX/Win", "volume": 0.25, "loop": true, "playOnAwake": false, "mute": false}}]})";
  std::string error;
  auto root = vn::Prefab::FromText(text, &assets, "test", &error);
  ASSERT_TRUE(root) << error;
  auto* templ = root->GetComponent<vn::AudioSource>();
  ASSERT_TRUE(templ);
  EXPECT_EQ(templ->clip, assets.clip);
  // Comparing the whole list also proves that the clip was asked for only once.
  EXPECT_EQ(assets.asked, std::vector<std::string>{"audio:Sounds/SFX/Win"});
  EXPECT_FLOAT_EQ(templ->volume, 0.25f);
  EXPECT_TRUE(templ->loop);

  vn::GameObject* first = scene.Instantiate(*root);
  auto* a = first->GetComponent<vn::AudioSource>();
  EXPECT_FALSE(a->isPlaying());  // playOnAwake off
  a->Play();
  // Copies an object whose source is playing: the copy shares the clip but starts without a voice,
  // so stopping it must leave the first one sounding.
  vn::GameObject* second = scene.Instantiate(*first);
  auto* b = second->GetComponent<vn::AudioSource>();
  EXPECT_FALSE(b->isPlaying());
  EXPECT_EQ(b->clip, assets.clip);
  b->Stop();
  EXPECT_TRUE(a->isPlaying());

  // The clip was built in memory, so it is given its path here; saving writes the clip field as
  // that path.
  assets.clip->resourcePath = "Sounds/SFX/Win";
  nlohmann::json saved = vn::Prefab::ToJson(*first);
  EXPECT_NE(saved.dump().find("\"clip\":\"Sounds/SFX/Win\""), std::string::npos) << saved.dump();
}

}  // namespace
