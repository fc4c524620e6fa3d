#pragma once
#include <string>

#include "config/achivement_row.h"
#include "config/g_config_data_table.h"

/// Achievements, from "Datas/achivement_config". Key: ID.
class AchivementConfig : public GConfigDataTable<AchivementRow> {
 public:
  static constexpr const char* KEY_FIELD = "ID";

  AchivementConfig();
  explicit AchivementConfig(std::string tableName);

  /// The first row with that ID, or null (logged when the table has no index, e.g. after a failed load).
  RecordPtr GetItem(int id) const;
  /// The table's own row list, in file order.
  const RecordList& GetAllItem() const { return records(); }

 protected:
  void OnDataLoaded() override;
};
