#pragma once
#include <cstdint>
#include <vector>

#include "player/user_data.h"

namespace vntest {

/// A player far into the game: every level won, every skin and achievement owned, so a save writes a record
/// of full size. Header-only, so the benchmarks can use it too.
inline void FillFullRecord(UserData& data) {
  std::vector<int32_t> levels, skins, achievements;
  for (int i = 1; i <= 200; ++i) levels.push_back(i);
  for (int i = 1; i <= 45; ++i) skins.push_back(i);
  for (int i = 0; i < 30; ++i) achievements.push_back(i);
  data.SetIdLevelsComplete(levels);
  data.SetPlayerUnlockLevel(levels);
  data.SetIdSkinsUnlock(skins);
  data.SetIdAchiementDoned(achievements);
}

}  // namespace vntest
