#pragma once
#include <cstdint>
#include <string>
#include <vector>

/// One row of the music-levels table: which beat tracks of the song each turn makes audible.
class MusicLevelsData {
 public:
  int32_t id = 0;       ///< level number
  int32_t idMusic = 0;  ///< song of the level
  std::vector<std::vector<int32_t>> turns;  ///< turns[k]: 1-based track ids unmuted by turn k

  /// Replaces `turns` with the parse of `str`; throws std::invalid_argument on a format error and then
  /// leaves `turns` as it was.
  void ConverToTurns(const std::string& str);
};
