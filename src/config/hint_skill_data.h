#pragma once
#include <cstdint>
#include <string>
#include <vector>

/// One row of the hint table: pause values in seconds, one list per turn.
class HintSkillData {
 public:
  int32_t id = 0;  ///< level number
  std::vector<std::vector<float>> turns;

  /// Replaces `turns` with the parse of `str`; throws std::invalid_argument on a format error and then
  /// leaves `turns` as it was.
  void ConverToTurns(const std::string& str);
};
