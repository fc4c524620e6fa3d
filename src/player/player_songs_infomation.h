#pragma once
#include <cstdint>

/// Per-song status kept in the profile record. The game never fills it; it is carried so that records
/// holding it read and write back unchanged.
class PlayerSongsInfomation {
 public:
  int32_t Order = 0;
  bool isUnLock = false;
  int32_t star = 0;

  PlayerSongsInfomation() = default;
  /// Takes the order only; `star` and `isUnLock` keep their defaults.
  PlayerSongsInfomation(int32_t value, int32_t star, bool isUnlock);

  bool operator==(const PlayerSongsInfomation&) const = default;
};
