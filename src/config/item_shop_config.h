#pragma once
#include <string>

#include "config/g_config_data_table.h"
#include "config/item_shop_row.h"

/// Shop items, from "Datas/items_shop". Key: ID.
class ItemShopConfig : public GConfigDataTable<ItemShopRow> {
 public:
  static constexpr const char* KEY_FIELD = "ID";

  ItemShopConfig();
  explicit ItemShopConfig(std::string tableName);

  /// The first row with that ID, or null (logged when the table has no index, e.g. after a failed load).
  RecordPtr GetItem(int id) const;
  /// The table's own row list, in file order.
  const RecordList& GetAllItem() const { return records(); }

 protected:
  void OnDataLoaded() override;
};
