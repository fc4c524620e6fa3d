/*
 * Looks up user records by ID through an index that is rebuilt when the table's data has loaded.
 */
#include "config/user_config.h"

UserConfig::UserConfig() : GConfigDataTable("UserConfig") {}

UserConfig::UserConfig(std::string tableName) : GConfigDataTable(std::move(tableName)) {}

UserConfig::RecordPtr UserConfig::GetItem(int id) const { return FindRecordByIndex<int>(KEY_FIELD, id); }

void UserConfig::OnDataLoaded() { RebuildIndexField<int>(KEY_FIELD); }
