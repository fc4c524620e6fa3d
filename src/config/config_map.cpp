/*
 * Indexes the note rows by their integer key once loading has finished, and looks them up by it.
 */
#include "config/config_map.h"

ConfigMap::ConfigMap() : GConfigDataTable("ConfigMap") {}

ConfigMap::ConfigMap(std::string tableName) : GConfigDataTable(std::move(tableName)) {}

ConfigMap::RecordPtr ConfigMap::GetItem(int id) const { return FindRecordByIndex<int>(KEY_FIELD, id); }

void ConfigMap::OnDataLoaded() { RebuildIndexField<int>(KEY_FIELD); }
