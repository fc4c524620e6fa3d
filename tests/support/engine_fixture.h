#pragma once
#include <gtest/gtest.h>

#include "platform/scene/scene.h"
#include "platform/time/frame_loop.h"

namespace vntest {

/// A scene and its frame loop, driven by the virtual clock.
class EngineTest : public ::testing::Test {
 protected:
  vn::Scene scene;
  vn::FrameLoop loop{scene};

  /// Frames of 1/60 s until `seconds` have passed.
  void RunFor(double seconds) { loop.RunFor(seconds); }
  void Frame(double seconds = 1.0 / 60.0) { loop.Advance(seconds); }
};

}  // namespace vntest
