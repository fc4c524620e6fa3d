#pragma once
#include <gtest/gtest.h>

#include <memory>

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
};

}  // namespace vntest
