#pragma once
#include <string>
#include <unordered_map>

#include "config/g_config_data_table.h"
#include "config/localization_data.h"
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

  /// Files each row's texts under its KEY, in file order. Throws an ARGUMENT ConfigError at the first key
  /// filed already (keys must be unique); the rows before it stay filed.
  void FileTextsByKey(std::unordered_map<std::string, LocalizationData>& into) const;

 protected:
  void OnDataLoaded() override;
};
