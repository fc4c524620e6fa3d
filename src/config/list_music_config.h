#pragma once
#include <string>

#include "config/g_config_data_table.h"
#include "config/music_config.h"

/// The music list, from "Datas/list_music". Key: ID.
class ListMusicConfig : public GConfigDataTable<MusicConfig> {
 public:
  static constexpr const char* KEY_FIELD = "ID";

  ListMusicConfig();
  explicit ListMusicConfig(std::string tableName);

  /// The first row with that ID, or null (logged when the table has no index, e.g. after a failed load).
  RecordPtr GetItem(int id) const;
  /// The table's own row list, in file order.
  const RecordList& GetAllItem() const { return records(); }

 protected:
  void OnDataLoaded() override;
};
