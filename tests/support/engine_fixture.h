#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "platform/engine/game_systems.h"
#include "platform/scene/scene.h"
#include "platform/time/frame_loop.h"

namespace vntest {

/// A scene and its frame loop, driven by the virtual clock. A test of one system builds that system itself; a
/// fixture of game code asks for every system through the protected constructor.
class EngineTest : public ::testing::Test {
 protected:
  EngineTest() : EngineTest(nullptr, vn::GameSystems::EParts::SCENE_AND_LOOP) {}
  /// `audioOutput` null: silent.
  EngineTest(std::unique_ptr<vn::AudioOutput> audioOutput, vn::GameSystems::EParts parts)
      : systems(std::move(audioOutput), parts) {}

  vn::GameSystems systems;
  vn::Scene& scene = systems.scene();
  vn::FrameLoop& loop = systems.loop();

  /// Frames of 1/60 s until `seconds` have passed.
  void RunFor(double seconds) { loop.RunFor(seconds); }
  void Frame(double seconds = 1.0 / 60.0) { loop.Advance(seconds); }
  /// Frames with a millisecond of real time after each, until `done` holds or `seconds` of real time have
  /// passed: worker threads and loopback servers answer on the wall clock, and a loaded machine may need
  /// many frames. Whether `done` holds at the end.
  template <class Done>
  bool FramesUntil(Done done, double seconds = 10) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done() && std::chrono::steady_clock::now() < end) {
      Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
};

}  // namespace vntest
