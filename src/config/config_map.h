#pragma once
#include <string>

#include "config/config_map_items.h"
#include "config/g_config_data_table.h"

/// Note map; no data path is loaded into it. Key: NoteID.
class ConfigMap : public GConfigDataTable<ConfigMapItems> {
 public:
  static constexpr const char* KEY_FIELD = "NoteID";

  ConfigMap();
  explicit ConfigMap(std::string tableName);

  /// The first row with that NoteID, or null (logged when the table has no index, e.g. after a failed load).
  RecordPtr GetItem(int id) const;
  /// The table's own row list, in file order.
  const RecordList& GetAllItem() const { return records(); }

 protected:
  void OnDataLoaded() override;
};
