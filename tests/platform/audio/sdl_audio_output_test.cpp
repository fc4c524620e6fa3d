#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <memory>
#include <thread>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/backend/sdl_audio_output.h"
#include "platform/core/log_capture.h"

namespace {

// Waits (up to a generous limit: CI machines stall) until the device thread has pulled some audio.
bool WaitForFrames(const vn::AudioMixer& mixer, int64_t atLeast) {
  for (int i = 0; i < 500 && mixer.RenderedFrames() < atLeast; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return mixer.RenderedFrames() >= atLeast;
}

TEST(SdlAudioOutput, WithoutADeviceFallsBackToTheDummyDriverAndStillPulls) {
  vn::LogCapture log;
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "no-such-driver", SDL_HINT_OVERRIDE);
  vn::AudioMixer mixer;
  auto clip = std::make_shared<vn::AudioClip>("tone", std::vector<float>(96000, 0.25f));
  vn::AudioVoice voice = mixer.Play(clip, 1, true);
  mixer.CommitFrame();
  {
    vn::SdlAudioOutput output;
    ASSERT_TRUE(output.Start(mixer));
    EXPECT_TRUE(output.usingDummyDriver());
    EXPECT_EQ(output.Name(), "SDL dummy");
    EXPECT_TRUE(log.Contains("using SDL's dummy driver"));
    ASSERT_TRUE(WaitForFrames(mixer, 2048));
    EXPECT_GT(mixer.Position(voice), 0);
    output.Stop();
    const int64_t stopped = mixer.RenderedFrames();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(mixer.RenderedFrames(), stopped);  // nothing touches the mixer after Stop
  }
  // A second output on the same mixer starts cleanly after the first has gone.
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  vn::SdlAudioOutput again;
  ASSERT_TRUE(again.Start(mixer));
  EXPECT_FALSE(again.usingDummyDriver());  // asked for by name, so not a fallback
  const int64_t before = mixer.RenderedFrames();
  EXPECT_TRUE(WaitForFrames(mixer, before + 1024));
  again.Stop();
  SDL_ResetHint(SDL_HINT_AUDIODRIVER);
}

}  // namespace
