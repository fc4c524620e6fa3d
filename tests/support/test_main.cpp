#include <gtest/gtest.h>

#include "platform/core/log.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Tests assert on log lines through LogCapture; keep the console to real problems.
  vn::Log::SetConsoleLevel(vn::LogLevel::Warning);
  return RUN_ALL_TESTS();
}
