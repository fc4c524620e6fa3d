#include "config/localization_config.h"

LocalizationConfig::LocalizationConfig() : GConfigDataTable("LocalizationConfig") {}

LocalizationConfig::LocalizationConfig(std::string tableName) : GConfigDataTable(std::move(tableName)) {}

LocalizationConfig::RecordPtr LocalizationConfig::GetItem(int id) const {
  return FindRecordByIndex<int>(KEY_FIELD, id);
}

void LocalizationConfig::OnDataLoaded() { RebuildIndexField<int>(KEY_FIELD); }
