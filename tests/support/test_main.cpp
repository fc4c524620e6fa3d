#include <gtest/gtest.h>

#include "app/app_components.h"
#include "flow/game_components.h"
#include "platform/core/log.h"
#include "platform/engine/platform_components.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Tests assert on log lines through LogCapture; keep the console to real problems.
  vn::Log::SetConsoleLevel(vn::LogLevel::Warning);
  vn::RegisterPlatformComponents();
  RegisterGameComponents();
  app::RegisterAppComponents();
  return RUN_ALL_TESTS();
}
