/*
 * Maps the file's columns to the row's members and splits the win-streak goal into its two numbers
 * on request.
 */
#include "config/achivement_row.h"

#include "config/comma_pair.h"

const RecordFields<AchivementRow>& AchivementRow::Fields() {
  static const RecordFields<AchivementRow> fields =
      RecordFields<AchivementRow>("AchivementRow")
          .Field("ID", &AchivementRow::ID)
          .Field("NAME", &AchivementRow::NAME)
          .Field("DESCRIPTION", &AchivementRow::DESCRIPTION)
          .Field("SKIN_ID_UNLOCK", &AchivementRow::SKIN_ID_UNLOCK)
          .Field("SPECIAL", &AchivementRow::SPECIAL)
          .Field("STAR_REQ", &AchivementRow::STAR_REQ)
          .Field("WIN_WORLD", &AchivementRow::WIN_WORLD)
          .Field("WIN_WITHOUT_REVIVE", &AchivementRow::WIN_WITHOUT_REVIVE);
  return fields;
}

bool AchivementRow::TryGetWinWorld(int& count, int& world) const {
  // Parsed into locals first, so a goal that does not parse leaves the caller's values as they
  // were; "3,2" gives count 3 and world 2.
  int32_t parsedCount = 0, parsedWorld = 0;
  if (!CommaPair::TryParse(WIN_WORLD, parsedCount, parsedWorld)) return false;
  count = parsedCount;
  world = parsedWorld;
  return true;
}
