#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "config/g_config_data_table.h"
#include "config/music_level_row.h"
#include "config/music_levels_data.h"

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

  /// Files each row's parsed turns under its level id, in file order. Throws
  /// std::invalid_argument at the first row whose TURNS do not parse or whose level is filed already (level
  /// ids must be unique); the rows before it stay filed. The start-up and the table checker both use it.
  void FileTurnsByLevel(std::map<int32_t, MusicLevelsData>& into) const;

 protected:
  void OnDataLoaded() override;
};
