#pragma once
#include <string>

#include "config/g_config_data_table.h"
#include "config/music_level_row.h"

/// Level turns, from "Datas/music_levels_config". Key: ID_LEVEL.
class MusicLevelsConfig : public GConfigDataTable<MusicLevelRow> {
 public:
  static constexpr const char* KEY_FIELD = "ID_LEVEL";

  MusicLevelsConfig();
  explicit MusicLevelsConfig(std::string tableName);

  /// The first row with that ID_LEVEL, or null (logged when the table has no index, e.g. after a failed load).
  RecordPtr GetItem(int id) const;
  /// The table's own row list, in file order.
  const RecordList& GetAllItem() const { return records(); }

 protected:
  void OnDataLoaded() override;
};
