/*
 * Finds shop rows by ID through an index built when a load completes.
 */
#include "config/item_shop_config.h"

ItemShopConfig::ItemShopConfig() : GConfigDataTable("ItemShopConfig") {}

ItemShopConfig::ItemShopConfig(std::string tableName) : GConfigDataTable(std::move(tableName)) {}

ItemShopConfig::RecordPtr ItemShopConfig::GetItem(int id) const { return FindRecordByIndex<int>(KEY_FIELD, id); }

// With no rows no index is built, so GetItem returns null.
void ItemShopConfig::OnDataLoaded() { RebuildIndexField<int>(KEY_FIELD); }
