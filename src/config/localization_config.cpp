/*
 * Serves text rows by numeric ID through an index, and copies them into a caller's map under their
 * text key. Only the map enforces uniqueness; the index accepts repeated IDs and GetItem returns
 * the first.
 */
#include "config/localization_config.h"

#include "config/config_error.h"

LocalizationConfig::LocalizationConfig() : GConfigDataTable("LocalizationConfig") {}

LocalizationConfig::LocalizationConfig(std::string tableName) : GConfigDataTable(std::move(tableName)) {}

LocalizationConfig::RecordPtr LocalizationConfig::GetItem(int id) const {
  return FindRecordByIndex<int>(KEY_FIELD, id);
}

void LocalizationConfig::FileTextsByKey(std::unordered_map<std::string, LocalizationData>& into) const {
  for (const auto& row : GetAllItem()) {
    LocalizationData data;
    data.id = row->ID;
    data.key = row->KEY;
    data.vn = row->VN;
    data.us = row->US;
    data.japan = row->JAPAN;
    data.chines = row->CHINESE;
    // The key comes from the row because data is moved into the map. On a clash, it points to the
    // earlier entry: if rows 3 and 7 share a key, the error names 7, then 3.
    auto [it, added] = into.emplace(row->KEY, std::move(data));
    if (!added)
      throw ConfigError(EConfigErrorKind::ARGUMENT, "Localization key \"" + row->KEY + "\" of row " +
                                                        std::to_string(row->ID) + " is already used by row " +
                                                        std::to_string(it->second.id) + "; keys must be unique");
  }
}

void LocalizationConfig::OnDataLoaded() { RebuildIndexField<int>(KEY_FIELD); }
