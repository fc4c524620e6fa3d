#pragma once
#include <string>

#include "config/g_config_data_table.h"
#include "config/user_data_config.h"

/// Starting player record, from "Datas/user_info". Key: ID.
class UserConfig : public GConfigDataTable<UserDataConfig> {
 public:
  static constexpr const char* KEY_FIELD = "ID";

  UserConfig();
  explicit UserConfig(std::string tableName);

  /// The first row with that ID, or null (logged when the table has no index, e.g. after a failed load).
  RecordPtr GetItem(int id) const;
  /// The table's own row list, in file order.
  const RecordList& GetAllItem() const { return records(); }

 protected:
  void OnDataLoaded() override;
};
