#pragma once
#include <string>

/// The unit of a reminder's offset.
enum class TimeType { Second = 0, Min = 1, Hour = 2, Day = 3 };

/// One reminder: shown `time` units of `type` after the run started, while the game is in the background.
struct LocalPushData {
  float time = 0;
  TimeType type = TimeType::Second;
  std::string text;
  std::string title;
};
