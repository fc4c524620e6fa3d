/*
 * Indexes the sound effect rows by KEY_FIELD after loading, which is what GetItem searches.
 */
#include "config/sfx_config.h"

SfxConfig::SfxConfig() : GConfigDataTable("SfxConfig") {}

SfxConfig::SfxConfig(std::string tableName) : GConfigDataTable(std::move(tableName)) {}

SfxConfig::RecordPtr SfxConfig::GetItem(int id) const { return FindRecordByIndex<int>(KEY_FIELD, id); }

void SfxConfig::OnDataLoaded() { RebuildIndexField<int>(KEY_FIELD); }
