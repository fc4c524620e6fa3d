#pragma once
#include <string>

#include "config/record_fields.h"

/// One achievement. The columns after DESCRIPTION hold decimal integers as text, except WIN_WORLD.
/// Fields are the file's columns, in order.
struct AchivementRow {
  int ID = 0;
  std::string NAME;                ///< shown in the achievements list
  std::string DESCRIPTION;         ///< not read
  std::string SKIN_ID_UNLOCK;      ///< shop item id awarded
  std::string SPECIAL;             ///< above 0: the sharing achievement
  std::string STAR_REQ;            ///< above 0: stars needed
  std::string WIN_WORLD;           ///< "count,world": count wins in a row in world (from 1)
  std::string WIN_WITHOUT_REVIVE;  ///< above 0: wins in a row

  static const RecordFields<AchivementRow>& Fields();
  /// True when WIN_WORLD is a world-run goal: split at ',' into two or more parts, the first the number of
  /// wins in a row and the second the world counted from 1. Parts that are not integers make it false.
  bool TryGetWinWorld(int& count, int& world) const;
};
