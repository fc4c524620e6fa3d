#pragma once
#include <string>

#include "config/g_config_data_table.h"
#include "config/localization_data_config.h"

/// Texts, from "Datas/localization". Key: ID.
class LocalizationConfig : public GConfigDataTable<LocalizationDataConfig> {
 public:
  static constexpr const char* KEY_FIELD = "ID";

  LocalizationConfig();
  explicit LocalizationConfig(std::string tableName);

  /// The first row with that ID, or null (logged when the table has no index, e.g. after a failed load).
  RecordPtr GetItem(int id) const;
  /// The table's own row list, in file order.
  const RecordList& GetAllItem() const { return records(); }

 protected:
  void OnDataLoaded() override;
};
