#include "config/achivement_row.h"

#include <string_view>

#include "config/delimited_record_parser.h"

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
  std::string_view text = WIN_WORLD;
  size_t comma = text.find(',');
  if (comma == std::string_view::npos) return false;
  std::string_view first = text.substr(0, comma);
  std::string_view second = text.substr(comma + 1);
  second = second.substr(0, second.find(','));  // a third part is not read
  int parsedCount = 0;
  int parsedWorld = 0;
  if (!DelimitedRecordParser::TryParseInt(first, parsedCount) ||
      !DelimitedRecordParser::TryParseInt(second, parsedWorld))
    return false;
  count = parsedCount;
  world = parsedWorld;
  return true;
}
