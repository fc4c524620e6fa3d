#pragma once
#include <string>

#include "config/record_fields.h"

/// The starting player record (no part of the game reads it; new players start from the default profile).
/// Fields are the file's columns, in order.
struct UserDataConfig {
  int ID = 0;
  int ID_SKIN_SELECTED = 0;
  std::string ID_SKINS;
  std::string ID_LEVEL_UNLOCKED;
  std::string ID_LEVEL_COMPLETE;
  int STAR_NUMBER = 0;
  int HINT_SKILL_NUMBER = 0;
  int SHADOW_BALL_SKILL_NUMBER = 0;
  int SKIP_SKILL_NUMBER = 0;

  static const RecordFields<UserDataConfig>& Fields();
};
