/*
 * Ties the column names of the user table to the members of UserDataConfig, so that generic table
 * code can fill a record.
 */
#include "config/user_data_config.h"

const RecordFields<UserDataConfig>& UserDataConfig::Fields() {
  // Built on the first call and shared by reference afterwards; a new column needs both a member
  // and a Field entry here.
  static const RecordFields<UserDataConfig> fields =
      RecordFields<UserDataConfig>("UserDataConfig")
          .Field("ID", &UserDataConfig::ID)
          .Field("ID_SKIN_SELECTED", &UserDataConfig::ID_SKIN_SELECTED)
          .Field("ID_SKINS", &UserDataConfig::ID_SKINS)
          .Field("ID_LEVEL_UNLOCKED", &UserDataConfig::ID_LEVEL_UNLOCKED)
          .Field("ID_LEVEL_COMPLETE", &UserDataConfig::ID_LEVEL_COMPLETE)
          .Field("STAR_NUMBER", &UserDataConfig::STAR_NUMBER)
          .Field("HINT_SKILL_NUMBER", &UserDataConfig::HINT_SKILL_NUMBER)
          .Field("SHADOW_BALL_SKILL_NUMBER", &UserDataConfig::SHADOW_BALL_SKILL_NUMBER)
          .Field("SKIP_SKILL_NUMBER", &UserDataConfig::SKIP_SKILL_NUMBER);
  return fields;
}
